#include <cstdio>

#include "engine/base/GxPoolManager.h"
#include "engine/base/GxString.h"

int main() {
    // Until the window and the director exist, starting means bringing up the object core and
    // tearing it down cleanly.
    gx::GxPoolManager::sharedPoolManager()->push();
    gx::GxString* banner = gx::GxString::createWithFormat("tavrel: engine core ready");
    std::puts(banner->getCString());
    gx::GxPoolManager::sharedPoolManager()->pop();
    gx::GxPoolManager::purgePoolManager();
    return 0;
}
