#include <cstdio>

int main() {
    std::puts("tavrel: engine core ready");
    return 0;
}
