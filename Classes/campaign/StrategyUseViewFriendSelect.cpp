/*
 * Builds the window in two steps, since a friend's card needs the profile: opening requests the
 * profiles, and the base window and the cards are made in the callback. Leaving the window cancels
 * a request that is still open. A chosen friend arrives as a notification, whose id is kept for
 * the confirm.
 */
#include "Classes/campaign/StrategyUseViewFriendSelect.h"

#include "Classes/battle/BattleScreenAccess.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/campaign/FriendGeneralPokerCell.h"
#include "Classes/net/CWeb.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/COtherPlayer.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/services/GxNotificationCenter.h"

void StrategyUseViewFriendSelect::initWithUI() {
    m_friendIds = NewBattleData::getInstance()->getAssistPlayerIds();
    // Only ids from 1 up are asked for, while m_friendIds keeps the whole list so that missing
    // cards can be noticed later.
    std::vector<int> usable;
    for (const int id : m_friendIds) {
        if (id >= 1) {
            usable.push_back(id);
        }
    }
    // At once when every profile is cached.
    m_profileTicket = COtherPlayer::getInstance()->requestPlayerInfo(usable, [this] {
        m_profileTicket = 0;
        onProfilesReady();
    });
}

void StrategyUseViewFriendSelect::onProfilesReady() {
    if (isBuilt()) {
        return;
    }
    PokerSelectWindow::initWithUI();
    bool unusable = false;
    for (const int id : m_friendIds) {
        if (id < 1) {
            unusable = true;
            gx::GxLog("friend assist: friend id %d skipped", id);
            continue;
        }
        FriendGeneralPokerCell* cell =
            FriendGeneralPokerCell::create(gx::GxInteger::create(id), kChoicePriority);
        if (!cell) {
            gx::GxLog("friend assist: no profile of friend %d", id);
            continue;
        }
        // Placed by the number of cards made so far and not by the place in the list, so skipped
        // friends leave no gap: ids 7, 0 and 9 put cards at x 0 and 131, and 2 cards for 3 ids
        // bring up the close button.
        cell->setPosition(gx::GxPoint(static_cast<float>(m_cells.size()) * kCardStep, 0.0f));
        m_centre->addChild(cell);
        m_cells.push_back(cell);
    }
    if (unusable) {
        WindowManager::getInstance()->showToast("好友数据异常");
    }
    centreRow(static_cast<int>(m_cells.size()), kCardStep);
    // The second test covers an empty friend list, where 0 < 0 alone would leave the window
    // without the button.
    if (m_cells.size() < m_friendIds.size() || m_cells.empty()) {
        showCloseButton();
    }
}

void StrategyUseViewFriendSelect::onEnter() {
    PokerSelectWindow::onEnter();
    gx::GxNotificationCenter::sharedNotificationCenter()->addObserver(
        this, gx::gxSelector(&StrategyUseViewFriendSelect::onFriendSelected),
        FriendGeneralPokerCell::kSelectNotice, nullptr);
}

void StrategyUseViewFriendSelect::onExit() {
    // The waiting callback captures this, so it must not outlive the window; a ticket of 0 means
    // no request is open.
    if (m_profileTicket != 0) {
        COtherPlayer::getInstance()->cancelPlayerInfo(m_profileTicket);
        m_profileTicket = 0;
    }
    PokerSelectWindow::onExit();
}

void StrategyUseViewFriendSelect::onFriendSelected(gx::GxObject* friendId) {
    if (auto* id = dynamic_cast<gx::GxInteger*>(friendId)) {
        m_chosenFriend = id->getValue();
    }
}

void StrategyUseViewFriendSelect::onConfirm() {
    if (m_chosenFriend == -1) {
        WindowManager::getInstance()->showToast("请选择出击好友");
        return;
    }
    lockForStrategyRequest();
    BattleScreenAccess* screen = BattleScreenAccess::get();
    // Without a battle screen the first target position is sent.
    const int target = screen ? screen->getTargetPosition() : BattleScreenAccess::kFirstTarget;
    CWeb::getInstance()->friendAttack(m_strategyId, target, m_chosenFriend);
    clearHandHighlights();
}
