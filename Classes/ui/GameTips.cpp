#include "Classes/ui/GameTips.h"

#include "Classes/shell/StandInCalls.h"

void GameTips::init() {
    StandInCalls::record("GameTips::init()");
}
