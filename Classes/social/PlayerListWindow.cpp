/*
 * Feeds a table of player rows from the profile cache and handles taps and invitations. pollRows
 * asks for the profiles of listedIds and repeats on a timer until the cache can deliver them;
 * setRows then replaces m_rows and reloads the table, whose callbacks read that vector. A tap
 * stores the player's id in m_selectedId before openProfile, and the profile's action comes back
 * to invite, which relies on that id. Each invitation sent waits in m_invitesSent until onEvent
 * matches a reply to it.
 */
#include "Classes/social/PlayerListWindow.h"

#include <algorithm>
#include <string_view>

#include "Classes/base/TextUtils.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerOtherPlayerInfo.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/CStrangerManage.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

using Parts = SocialWindowParts;

// The tag of a table cell's row.
constexpr int kRowTag = 1;

}  // namespace

bool PlayerListWindow::initList(int touchPriority, const gx::GxSize& tableSize, int tablePriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    Parts::makeModal(this, touchPriority);
    m_tableView = gx::extension::GxTableView::create(this, tableSize);
    // A window without a table still counts as initialised, so later uses of m_tableView test for
    // null.
    if (m_tableView) {
        m_tableView->setDelegate(this);
        m_tableView->setVerticalFillOrder(gx::extension::kGxTableViewFillTopDown);
        m_tableView->setPosition(gx::GxPoint(133.0f, 30.0f));
        m_tableView->setTouchPriority(tablePriority);
        addChild(m_tableView, 1);
    }
    return true;
}

void PlayerListWindow::pollRows(float) {
    COtherPlayer* cache = COtherPlayer::getInstance();
    const std::vector<int> ids = listedIds();
    std::vector<int> known;
    for (const int id : ids) {
        // Ids the cache marks unknown are left out so that they don't hold back the rest: of 4, 7
        // and 9 with 7 unknown, only 4 and 9 are requested.
        if (!cache->isUnknown(id)) {
            known.push_back(id);
        }
    }
    std::vector<OtherPlayerInfo*> rows;
    if (!cache->requestPlayers(known, rows, 0)) {
        // pollRows is also its own timer callback, so the flag keeps each unsuccessful tick from
        // scheduling it again.
        if (!m_polling) {
            m_polling = true;
            schedule(gx::gxSelector(&PlayerListWindow::pollRows), kPollSeconds);
        }
        // The table stays empty while profiles are awaited, so rows of an earlier list don't
        // linger.
        setRows({});
        return;
    }
    if (known.size() != ids.size()) {
        gx::GxLog("PlayerListWindow: the server knows not every player of %s", joinInts(ids).c_str());
    }
    // A first call that succeeds at once has started no timer, and this then does nothing.
    stopPolling();
    setRows(rows);
}

void PlayerListWindow::stopPolling() {
    if (m_polling) {
        m_polling = false;
        unschedule(gx::gxSelector(&PlayerListWindow::pollRows));
    }
}

void PlayerListWindow::setRows(const std::vector<OtherPlayerInfo*>& rows) {
    // The rows must be stored before the reload, because the table reads its count and contents
    // from m_rows.
    m_rows = rows;
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

void PlayerListWindow::onEnter() {
    GxLayer::onEnter();
    // Replies reach this window only between onEnter and onExit; invitations still unanswered at
    // onExit stay in the list.
    addListener(kWebEventFriendInvited, this);
}

void PlayerListWindow::onExit() {
    removeListener(kWebEventFriendInvited, this);
    GxLayer::onExit();
}

bool PlayerListWindow::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void PlayerListWindow::onEvent(int eventId, std::string body) {
    // With no invitation of its own outstanding, the window ignores the event.
    if (eventId != kWebEventFriendInvited || m_invitesSent.empty()) {
        return;
    }
    // The server names the player after the status; a reply that does not answers the oldest.
    const size_t hash = body.find('#');
    // With 205 and 310 waiting, "ok#310" settles 310. A body without "#" gives 0, which matches
    // neither, so the oldest, 205, is taken.
    const int named = hash == std::string::npos ? 0 : stringToInt(std::string_view(body).substr(hash + 1));
    auto answered = std::find(m_invitesSent.begin(), m_invitesSent.end(), named);
    if (answered == m_invitesSent.end()) {
        answered = m_invitesSent.begin();
    }
    // The id is copied first because erase invalidates the iterator.
    const int id = *answered;
    m_invitesSent.erase(answered);
    // A player missing from the cache is named by his id in the message.
    const OtherPlayerInfo* player = COtherPlayer::getInstance()->findPlayer(id);
    WindowManager::getInstance()->showToast("已向 " + (player ? player->getName() : intToString(id)) +
                                            " 发送好友邀请");
}

gx::GxSize PlayerListWindow::cellSizeForTable(gx::extension::GxTableView*) {
    return gx::GxSize(Parts::kRowWidth, Parts::kRowHeight);
}

gx::extension::GxTableViewCell* PlayerListWindow::tableCellAtIndex(gx::extension::GxTableView* table,
                                                                   unsigned int index) {
    gx::extension::GxTableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = gx::extension::GxTableViewCell::create();
    }
    auto* row = static_cast<PlayerListCell*>(cell->getChildByTag(kRowTag));
    // An index past the rows returns a blank cell. Its row is hidden and not removed, so a later
    // use of the cell can fill it again.
    if (index >= m_rows.size()) {
        if (row) {
            row->setVisible(false);
        }
        return cell;
    }
    // A table cell gets its row once and keeps it when reused, so rowLayout is consulted only at
    // that moment.
    if (!row) {
        row = PlayerListCell::create(rowLayout());
        cell->addChild(row, 0, kRowTag);
    }
    row->setPlayer(*m_rows[index]);
    // Undoes the hiding that an earlier out-of-range use of this cell may have left.
    row->setVisible(true);
    return cell;
}

unsigned int PlayerListWindow::numberOfCellsInTableView(gx::extension::GxTableView*) {
    return static_cast<unsigned int>(m_rows.size());
}

void PlayerListWindow::tableCellTouched(gx::extension::GxTableView*, gx::extension::GxTableViewCell* cell) {
    const unsigned int index = cell->getIdx();
    if (index >= m_rows.size()) {
        return;
    }
    // Keeps the id and not the index, so a reload behind the open profile can't change who is
    // invited.
    m_selectedId = m_rows[index]->getId();
    openProfile();
}

void PlayerListWindow::openProfile() {
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxInteger::create(m_selectedId));
    // The callback carries no player, which is why invite reads m_selectedId.
    args->addObject(gx::GxCallFunc::create(this, gx::gxSelector(&PlayerListWindow::invite)));
    WindowManager::getInstance()->pushWindow(&CLayerOtherPlayerInfo::create, args);
}

void PlayerListWindow::invite() {
    const int id = m_selectedId;
    CWeb::getInstance()->SendFriend(intToString(id));
    CStrangerManage::getInstance()->addInvited(id);
    m_invitesSent.push_back(id);
    if (m_tableView) {
        // Redraws the rows already in m_rows; the list of players itself changes only through
        // setRows.
        m_tableView->reloadData();
    }
}

void PlayerListWindow::onClose(gx::GxObject*, unsigned int) {
    // Closing may release the window while its own method is running, so a reference is held to
    // the end.
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}
