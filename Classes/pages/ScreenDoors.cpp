#include "Classes/shell/ScreenDoors.h"

#include "Classes/campaign/CLayerGetItemBattleGuide.h"
#include "Classes/cards/CLayerGetNewCardAnimation.h"
#include "Classes/cards/CLayerSortTrain.h"
#include "Classes/shell/WindowManager.h"
#include "engine/base/GxInteger.h"

namespace ScreenDoors {

gx::GxLayer* openItemSources(int itemId) {
    return WindowManager::getInstance()->pushWindow(&CLayerGetItemBattleGuide::create,
                                                    gx::GxInteger::create(itemId));
}

gx::GxLayer* openGeneralSortChoice(gx::GxObject* answer) {
    return WindowManager::getInstance()->pushWindow(&CLayerSortTrain::create, answer);
}

gx::GxLayer* createNewCardReveal(int generalId, int flag, gx::GxObject* completion, int touchPriority) {
    return CLayerGetNewCardAnimation::create(CLayerGetNewCardAnimation::makeArgs(generalId, flag, completion),
                                             touchPriority);
}

}  // namespace ScreenDoors
