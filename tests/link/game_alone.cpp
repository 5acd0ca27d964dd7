// A program of the game library alone, without the local server: it links only while no file of the game
// calls into the server, which the application and the tests start beside the game.
#include "Classes/base/TextUtils.h"

int main() {
    // One call into the game keeps the library in the link even where the linker drops unused ones.
    return intToString(0) == "0" ? 0 : 1;
}
