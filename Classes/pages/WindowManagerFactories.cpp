// The one place that knows the screens other areas open (GameWindow): they reach each other's screens
// through these factories instead of including them.
#include <functional>
#include <utility>

#include "Classes/battle/CLayerLegion.h"
#include "Classes/campaign/BattleLegionSelectView.h"
#include "Classes/campaign/BattleMapSelectView.h"
#include "Classes/campaign/BattleSelectView.h"
#include "Classes/campaign/CBossLayer.h"
#include "Classes/campaign/CLayerBattleEndGameOver.h"
#include "Classes/campaign/CLayerBattleEndLevelUp.h"
#include "Classes/campaign/CLayerBattleEndRewardShow.h"
#include "Classes/campaign/CLayerBattleStrategySelect.h"
#include "Classes/campaign/CLayerChallenge.h"
#include "Classes/campaign/WeekBattleSelectView.h"
#include "Classes/cards/CLayerGeneralHandbook.h"
#include "Classes/cards/CLayerStrategySecPage.h"
#include "Classes/cards/CLayerTrainSecPage.h"
#include "Classes/quests/CLayerEventMainPageAndSelector.h"
#include "Classes/quests/CLayerEverydaySignIn.h"
#include "Classes/quests/CLayerGameEvents.h"
#include "Classes/quests/CLayerGoldMint.h"
#include "Classes/quests/CLayerQuest.h"
#include "Classes/quests/CLayerTask.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ScreenDoors.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerFriends.h"
#include "Classes/social/CLayerMailbox.h"
#include "Classes/ui/CLayerAccountInfo.h"
#include "Classes/ui/CLayerRetry.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/nodes/GxLayer.h"
#include "engine/nodes/GxScene.h"

namespace {

// Adapts CLayerRetry to the WindowFactory signature by narrowing the general argument to an array.
// The dynamic_cast gives null both for a null args and for an object of another type, so
// CLayerRetry::create sees the same null in either case.
gx::GxLayer* createRetry(gx::GxObject* args, int touchPriority) {
    return CLayerRetry::create(dynamic_cast<gx::GxArray*>(args), touchPriority);
}

// The finish call is its own target, so the window runs it as its finish operation.
gx::GxLayer* createBattleEndRewardShow(gx::GxObject* args, int) {
    // The slots are fixed: 0 the reply text, 1 the finish call, 2 the annotation, 3 the credit
    // mark. Only slot 0 is required; the others are tested for null below, so a caller that fills
    // one must keep its position.
    auto* list = dynamic_cast<gx::GxArray*>(args);
    gx::GxString* reward = list ? CommonUtils::argumentAt<gx::GxString>(list, 0) : nullptr;
    if (!reward) {
        // Returning null here makes showPopup() return null too, so the caller can tell that no
        // victory window came up.
        gx::GxLog("WindowManager: the victory window needs the end reply's text");
        return nullptr;
    }
    auto* finish = CommonUtils::argumentAt<gx::GxCallFunc>(list, 1);
    gx::GxString* annotation = CommonUtils::argumentAt<gx::GxString>(list, 2);
    gx::GxInteger* credit = CommonUtils::argumentAt<gx::GxInteger>(list, 3);
    // The selector goes along only when there is a finish call, so target and selector are either
    // both set or both null. The credit flag is true only for an integer of exactly 1: a missing
    // entry, 0 or 2 all pass false.
    return CLayerBattleEndRewardShow::create(
        reward->getString(), finish, finish ? gxSelector(&gx::GxCallFunc::execute) : nullptr,
        annotation ? annotation->getString() : "", credit && credit->getValue() == 1);
}

// Takes the two parameters only to fit the WindowFactory signature; neither reaches the window.
gx::GxLayer* createBattleEndLevelUp(gx::GxObject*, int) {
    return CLayerBattleEndLevelUp::create();
}

}  // namespace

// Maps a window id to the function that builds it, without building anything. Classes whose
// create() already takes the argument object and the touch priority are returned directly; the
// wrappers above serve those with another signature. The switch has no default label, so an id
// without a case drops out of it to the log line and gives null, which showPopup() checks before
// calling.
WindowFactory WindowManager::factoryOf(GameWindow window) {
    switch (window) {
        case GameWindow::BattleMapSelect:
            return &BattleMapSelectView::create;
        case GameWindow::WeekBattleSelect:
            return &WeekBattleSelectView::create;
        case GameWindow::Challenge:
            return &CLayerChallenge::create;
        case GameWindow::BattleEndRewardShow:
            return &createBattleEndRewardShow;
        case GameWindow::BattleStrategySelect:
            return &CLayerBattleStrategySelect::create;
        case GameWindow::BattleSelect:
            return &BattleSelectView::create;
        case GameWindow::BattleEndLevelUp:
            return &createBattleEndLevelUp;
        case GameWindow::BattleLegionSelect:
            return &BattleLegionSelectView::create;
        case GameWindow::Quest:
            return &CLayerQuest::create;
        case GameWindow::EventMainPageAndSelector:
            return &CLayerEventMainPageAndSelector::create;
        case GameWindow::EverydaySignIn:
            return &CLayerEverydaySignIn::create;
        case GameWindow::GameEvents:
            return &CLayerGameEvents::create;
        case GameWindow::Task:
            return &CLayerTask::create;
        case GameWindow::GoldMint:
            return &CLayerGoldMint::create;
        case GameWindow::GeneralHandbook:
            return &CLayerGeneralHandbook::create;
        case GameWindow::StrategySecPage:
            return &CLayerStrategySecPage::create;
        case GameWindow::TrainSecPage:
            return &CLayerTrainSecPage::create;
        case GameWindow::Friends:
            return &CLayerFriends::create;
        case GameWindow::Mailbox:
            return &CLayerMailbox::create;
        case GameWindow::Legion:
            return &CLayerLegion::create;
        case GameWindow::AccountInfo:
            return &CLayerAccountInfo::create;
        case GameWindow::Retry:
            return &createRetry;
    }
    gx::GxLog("WindowManager: no factory for window %d", static_cast<int>(window));
    return nullptr;
}

// Builds the window by id and hands it to the overload below. Null comes back when the id has no
// factory, when the factory refuses the arguments, or when no scene is running; in these cases
// dismiss is dropped without being called, so the caller must go by the returned pointer.
gx::GxLayer* WindowManager::showPopup(GameWindow window, gx::GxObject* args, int touchPriority,
                                      std::function<void()> dismiss) {
    const WindowFactory factory = factoryOf(window);
    gx::GxLayer* popup = factory ? factory(args, touchPriority) : nullptr;
    // The scene is tested here although the overload tests it again: that one returns nothing, so
    // without this check the caller would get a pointer to a pop-up that was never put on screen.
    if (!popup || !gx::GxDirector::sharedDirector()->getRunningScene()) {
        return nullptr;
    }
    showPopup(popup, std::move(dismiss));
    return popup;
}

// Shows a layer the caller has already built. A null layer or the absence of a running scene makes
// the call do nothing, and dismiss is then not run.
void WindowManager::showPopup(gx::GxLayer* popup, std::function<void()> dismiss) {
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (!popup || !scene) {
        return;
    }
    // On the game scene a page switch takes the pop-ups down, and the owner hears of it through dismiss.
    if (auto* game = dynamic_cast<GameScene*>(scene)) {
        game->addPopup(popup, GameScene::kPopupZOrder, std::move(dismiss));
    } else {
        // Any other scene takes the pop-up as a plain child at the same z order. dismiss is not
        // stored on this path, so the owner gets no call through it.
        scene->addChild(popup, GameScene::kPopupZOrder);
    }
}

// The finish call serves as its own target, as in the victory window. Without one, target and
// selector are both null, so the banner never gets a selector with no object to run it on.
gx::GxLayer* BattleOverlays::createBossBanner(int bossId, gx::GxCallFunc* done) {
    return CBossLayer::create(bossId, done, done ? gxSelector(&gx::GxCallFunc::execute) : nullptr);
}

gx::GxLayer* BattleOverlays::createDefeat(gx::GxCallFunc* close) {
    return CLayerBattleEndGameOver::create(close);
}
