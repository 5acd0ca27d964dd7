#include "Classes/battle/NewBattleLayer.h"

namespace {

NewBattleLayer* s_instance = nullptr;

}  // namespace

NewBattleLayer* NewBattleLayer::getInstance() {
    if (!s_instance) {
        s_instance = new NewBattleLayer();
        s_instance->init();
    }
    return s_instance;
}

void NewBattleLayer::destroyInstance() {
    if (s_instance) {
        s_instance->release();
        s_instance = nullptr;
    }
}
