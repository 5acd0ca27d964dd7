/*
 * Builds windows, overlays and battle figures for callers that get back just a layer or sprite
 * pointer. The open functions pack their typed arguments into one engine object and hand it, with
 * the window's create function, to the window manager, which puts the window up. The create
 * functions only build the layer or figure, so placing it is left to the caller. No state is kept
 * between calls.
 */
#include "Classes/shell/ScreenDoors.h"

#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/campaign/CLayerGetItemBattleGuide.h"
#include "Classes/cards/CLayerGetNewCardAnimation.h"
#include "Classes/cards/CLayerSortTrain.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CDialogueFrame.h"
#include "Classes/ui/CLayerReceiveItemWindow.h"
#include "Classes/ui/GameGuideLayer.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"

namespace ScreenDoors {

gx::GxLayer* openItemSources(int itemId) {
    return WindowManager::getInstance()->pushWindow(&CLayerGetItemBattleGuide::create,
                                                    gx::GxInteger::create(itemId));
}

gx::GxLayer* openGeneralSortChoice(gx::GxObject* answer) {
    return WindowManager::getInstance()->pushWindow(&CLayerSortTrain::create, answer);
}

// Not pushed as a window: the caller adds the returned layer itself and picks its touch priority.
gx::GxLayer* createNewCardReveal(int generalId, int flag, gx::GxObject* completion, int touchPriority) {
    return CLayerGetNewCardAnimation::create(CLayerGetNewCardAnimation::makeArgs(generalId, flag, completion),
                                             touchPriority);
}

// The order in the array is the contract with the window: title first, loot second.
gx::GxLayer* openReceivedItems(const std::string& title, const std::string& loot) {
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxString::create(title));
    args->addObject(gx::GxString::create(loot));
    return WindowManager::getInstance()->pushWindow(&CLayerReceiveItemWindow::create, args);
}

gx::GxLayer* openDialogue(const std::string& dialogueIds, int speakerGeneral, gx::GxCallFunc* done) {
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxString::create(dialogueIds));
    args->addObject(gx::GxInteger::create(speakerGeneral));
    // Without a callback the array has two entries instead of three, so no null is put into it.
    if (done) {
        args->addObject(done);
    }
    return WindowManager::getInstance()->pushWindow(&CDialogueFrame::create, args);
}

gx::GxLayer* createGuideOverlay(const GuideStep& step) {
    return GameGuideLayer::create(step);
}

}  // namespace ScreenDoors

namespace BattleFigures {

namespace {

// A figure outside battle stands on no place of a battlefield.
constexpr int kOutsideBattle = 9999;

}  // namespace

NewSKPlayerSprite* createGeneralFigure(int generalId) {
    return BattleSKPlayerSprite::create(generalId, kOutsideBattle, true);
}

}  // namespace BattleFigures
