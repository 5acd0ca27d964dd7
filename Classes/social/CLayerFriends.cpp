/*
 * Shows the friends as rows and runs the actions for the chosen one. Ids come from FriendsManage
 * and profiles from COtherPlayer; rebuildRows joins the two and runs again when an event reports a
 * change in either. openProfile hands writeLetter and confirmDeletion to the profile window as
 * callbacks, and confirmDeletion hands deleteFriend to the dialog in the same way; they share
 * m_selectedId. deleteFriend records its request in m_deletions, and onEvent takes it out when the
 * server confirms.
 */
#include "Classes/social/CLayerFriends.h"

#include <algorithm>

#include "Classes/base/TextUtils.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerOtherPlayerInfo.h"
#include "Classes/social/CLayerStranger.h"
#include "Classes/social/CLayerWriteMail.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/FriendsManage.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = SocialWindowParts;

constexpr gx::gxColor3B kYellow{255, 204, 17};
// The buttons and the table are served one step before the window.
constexpr int kInnerBefore = 1;

void addPicture(gx::GxNode* parent, const char* picture, const gx::GxPoint& position) {
    gx::GxSprite* sprite = gx::GxSprite::create(picture);
    sprite->setPosition(position);
    parent->addChild(sprite);
}

// The name as the confirmation's message may hold it: a "#" there would start the dialog's title.
std::string inMessage(std::string name) {
    for (size_t hash = name.find('#'); hash != std::string::npos; hash = name.find('#', hash)) {
        // The full-width sign holds no '#' byte in UTF-8, so searching again from the same
        // position moves on to the next one: "a#b#c" becomes "a＃b＃c".
        name.replace(hash, 1, "＃");
    }
    return name;
}

}  // namespace

gx::GxLayer* CLayerFriends::create(gx::GxObject*, int touchPriority) {
    auto* window = new CLayerFriends();
    return gx::gxAutoreleaseIfInit(window, window->initWithTouchPriority(touchPriority));
}

bool CLayerFriends::initWithTouchPriority(int touchPriority) {
    if (!initList(touchPriority, gx::GxSize(706.0f, 465.0f),
                  CommonUtils::priorityBefore(touchPriority, kInnerBefore))) {
        return false;
    }
    FriendsManage* friends = FriendsManage::getInstance();
    // The window does not wait for the answer: the rows below come from the list held now, and
    // kEventFriendListChanged rebuilds them later.
    if (friends->isUpdateDue()) {
        friends->requestFriendList();
    }
    rebuildRows();
    buildLayout();
    return true;
}

void CLayerFriends::buildLayout() {
    gx::GxSprite* background = gx::GxSprite::create("zhu_jie_mian_bei_jing.png");
    background->setAnchorPoint(gx::GxPointZero);
    // The list is set up before this picture is added, so the order of -1 is what puts the picture
    // behind it.
    addChild(background, -1);
    CommonUtils::addStretched(this, "jun_tan_bian_bei_jing.png", gx::GxPoint(382.0f, 28.0f),
                              gx::GxSize(768.0f, 540.0f), gx::GxPoint(480.0f, 282.0f));
    const int inner = CommonUtils::priorityBefore(m_touchPriority, kInnerBefore);
    // The back button hangs from the top of the visible area while the other parts have fixed
    // places: a visible height of 640 puts it at y 592.
    const float top = gx::GxDirector::sharedDirector()->getVisibleSize().height;
    m_backButton = DialogParts::addButton(
        this, "zhu_jie_mian_fan_hui_an.png", "zhu_jie_mian_fan_hui_an_down.png", gx::GxSize(74.0f, 74.0f),
        gx::GxPoint(82.0f, top - 48.0f), inner, this, gx::gxSelector(&CLayerFriends::onClose));
    addPicture(this, "ji_ci_biao_ti_tu.png", gx::GxPoint(395.5f, 543.0f));
    addPicture(this, "hao_you_lei_biao_zi.png", gx::GxPoint(395.5f, 557.0f));
    m_addButton = DialogParts::addButton(
        this, "jun_tan_bian_hui_an_niu_up.png", "jun_tan_bian_hui_an_niu_down.png", gx::GxSize(163.0f, 64.0f),
        gx::GxPoint(758.5f, 540.0f), inner, this, gx::gxSelector(&CLayerFriends::onAdd));
    // The caption belongs to the window and not to the button, so the two share their coordinates
    // and must be moved together.
    Parts::addShadowed(this, "添加好友", Parts::kListFont, 28.0f, gx::GxSize(120.0f, 35.0f),
                       gx::kGxTextAlignmentCenter, kYellow, gx::GxPoint(758.5f, 540.0f),
                       gx::GxPoint(758.5f, 538.0f));
}

std::vector<int> CLayerFriends::listedIds() const {
    return FriendsManage::getInstance()->getFriendList();
}

void CLayerFriends::rebuildRows() {
    const std::vector<int> ids = listedIds();
    COtherPlayer* cache = COtherPlayer::getInstance();
    std::vector<OtherPlayerInfo*> unused;
    // Asks for the profiles the cache lacks; their arrival rebuilds the list.
    cache->requestPlayers(ids, unused, 0);
    std::vector<OtherPlayerInfo*> rows;
    // Walking the ids, not the cache, keeps the friends' order. With ids 7, 9 and 4 and no profile
    // for 9, the rows are 7 and 4.
    for (const int id : ids) {
        if (OtherPlayerInfo* player = cache->findPlayer(id)) {
            rows.push_back(player);
        }
    }
    setRows(rows);
}

void CLayerFriends::onEnter() {
    PlayerListWindow::onEnter();
    // The same three events are listed in onExit; one added here must be added there too, or its
    // listener would stay registered.
    for (const int event : {FriendsManage::kEventFriendListChanged, COtherPlayer::kEventPlayersArrived,
                            static_cast<int>(kWebEventFriendRemoved)}) {
        addListener(event, this);
    }
}

void CLayerFriends::onExit() {
    for (const int event : {FriendsManage::kEventFriendListChanged, COtherPlayer::kEventPlayersArrived,
                            static_cast<int>(kWebEventFriendRemoved)}) {
        removeListener(event, this);
    }
    PlayerListWindow::onExit();
}

void CLayerFriends::onEvent(int eventId, std::string payload) {
    if (eventId == FriendsManage::kEventFriendListChanged || eventId == COtherPlayer::kEventPlayersArrived) {
        rebuildRows();
    } else if (eventId == kWebEventFriendRemoved) {
        // The friend's id follows the first '#': "x#123" gives 123. A payload without one gives 0.
        const size_t hash = payload.find('#');
        const int id =
            hash == std::string::npos ? 0 : stringToInt(std::string_view(payload).substr(hash + 1));
        // Matches the answer to a deletion sent from this window; an id not recorded here shows no
        // message. If the same id was sent twice, each answer uses up one entry.
        auto deleted =
            std::find_if(m_deletions.begin(), m_deletions.end(),
                         [id](const std::pair<int, std::string>& sent) { return sent.first == id; });
        if (deleted != m_deletions.end()) {
            // The message reads the name through the iterator, so it has to come before the erase
            // that invalidates it.
            WindowManager::getInstance()->showToast("已经删除好友" + deleted->second);
            m_deletions.erase(deleted);
        }
    } else {
        PlayerListWindow::onEvent(eventId, payload);
    }
}

// The order of the arguments matters: the player's id, then the action for writing, then the one
// for deleting. The two actions run later and hold this window as their target, so it must still
// make sense to call it once the profile is open.
void CLayerFriends::openProfile() {
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxInteger::create(m_selectedId));
    args->addObject(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerFriends::writeLetter)));
    args->addObject(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerFriends::confirmDeletion)));
    WindowManager::getInstance()->pushWindow(&CLayerOtherPlayerInfo::create, args);
}

void CLayerFriends::writeLetter() {
    // Reads m_selectedId when the action runs, not when the profile was opened.
    WindowManager::getInstance()->pushWindow(&CLayerWriteMail::create, gx::GxInteger::create(m_selectedId));
}

void CLayerFriends::confirmDeletion() {
    CAudio::getInstance()->playEffect("click_normal");
    const OtherPlayerInfo* player = COtherPlayer::getInstance()->findPlayer(m_selectedId);
    // Without a cached profile the id itself stands in for the name, so player 123 is shown as
    // "123".
    const std::string name = player ? player->getName() : intToString(m_selectedId);
    gx::GxArray* args = gx::GxArray::create();
    // The single '#' left in the text parts the message from the title "删除好友", which is why the
    // name goes through inMessage first.
    args->addObject(gx::GxString::create("确定要删除好友 " + inMessage(name) + " 吗？#删除好友"));
    args->addObject(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerFriends::deleteFriend)));
    WindowManager::getInstance()->pushWindow(&CLayerConfirmationDialog::create, args);
}

void CLayerFriends::deleteFriend() {
    const OtherPlayerInfo* player = COtherPlayer::getInstance()->findPlayer(m_selectedId);
    // Recorded before the request goes out, so that the answer finds its entry. The name is stored
    // now because the answer is read for its id alone and the profile may have left the cache by
    // then. It is the raw name, as the toast does not split at '#'.
    m_deletions.emplace_back(m_selectedId, player ? player->getName() : intToString(m_selectedId));
    CWeb::getInstance()->deleteFriend(intToString(m_selectedId));
    // Posted at once, without waiting for the server; just the success message waits for the
    // answer.
    postEmptyEvent(CLayerOtherPlayerInfo::kEventFriendDeleted);
}

void CLayerFriends::onAdd(gx::GxObject*, unsigned int) {
    FriendsManage* friends = FriendsManage::getInstance();
    // Reaching the limit is enough to refuse: with a limit of 50, the 50th friend closes the way
    // to the strangers' window.
    if (friends->getFriendCount() >= friends->getMaxFriendCount()) {
        WindowManager::getInstance()->showToast(kLimitText);
        return;
    }
    WindowManager::getInstance()->pushWindow(&CLayerStranger::create, nullptr);
}
