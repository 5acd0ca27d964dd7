#include "Classes/social/CLayerInviteSearchResult.h"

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
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

using Parts = SocialWindowParts;

const gx::GxSize kTableSize(707.0f, 500.0f);

}  // namespace

gx::GxLayer* CLayerInviteSearchResult::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerInviteSearchResult();
    return gx::gxAutoreleaseIfInit(window, window->initWithArgs(args, touchPriority));
}

bool CLayerInviteSearchResult::initWithArgs(gx::GxObject* args, int touchPriority) {
    auto* text = dynamic_cast<gx::GxString*>(args);
    if (!text || !GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    buildLayout();
    // "1" or "2" before the "%" tells how they were found, which changes nothing here.
    const std::string argument = text->getString();
    const size_t percent = argument.find('%');
    m_idsText = percent == std::string::npos ? argument : argument.substr(percent + 1);
    m_ids = splitToInts(m_idsText, ",");
    loadRows();
    Parts::popIn(this);
    return true;
}

void CLayerInviteSearchResult::buildLayout() {
    Parts::makeModal(this, m_touchPriority);
    CommonUtils::addStretched(this, "jun_tan_bian_bei_jing.png", gx::GxPoint(382.0f, 28.0f),
                              gx::GxSize(768.0f, 540.0f), gx::GxPoint(480.0f, 282.0f));
    CommonUtils::addStretched(this, "hao_you_lei_hong_chang.png", gx::GxPoint(150.0f, 10.0f),
                              gx::GxSize(697.0f, 57.0f), gx::GxPoint(480.0f, 584.0f));
    for (const auto& [picture, x] :
         {std::pair{"hao_you_lei_hua_2.png", 350.0f}, std::pair{"hao_you_lei_hua_1.png", 608.0f}}) {
        if (gx::GxSprite* flourish = gx::GxSprite::create(picture)) {
            flourish->setPosition(gx::GxPoint(x, 584.0f));
            addChild(flourish);
        }
    }
    Parts::addShadowed(this, "查找结果", Parts::kListFont, 32.0f, gx::GxSize(250.0f, 28.0f),
                       gx::kGxTextAlignmentCenter, Parts::kTitleColour, gx::GxPoint(480.0f, 584.0f),
                       gx::GxPoint(480.0f, 580.0f));
    Parts::addCloseButton(this, gx::GxPoint(864.0f, 523.5f), m_touchPriority, this,
                          gx::gxSelector(&CLayerInviteSearchResult::onClose));
    m_tableView = gx::extension::GxTableView::create(this, kTableSize);
    if (m_tableView) {
        m_tableView->setDelegate(this);
        m_tableView->setVerticalFillOrder(gx::extension::kGxTableViewFillTopDown);
        m_tableView->setPosition(gx::GxPoint(133.0f, 30.0f));
        m_tableView->setTouchPriority(CommonUtils::priorityBefore(m_touchPriority, Parts::kTablesBefore));
        addChild(m_tableView, 1);
    }
}

void CLayerInviteSearchResult::loadRows(float) {
    COtherPlayer* cache = COtherPlayer::getInstance();
    std::vector<int> known;
    for (const int id : m_ids) {
        if (!cache->isUnknown(id)) {
            known.push_back(id);
        }
    }
    std::vector<OtherPlayerInfo*> rows;
    if (!cache->requestPlayers(known, rows, 0)) {
        m_rows.clear();
        if (!m_polling) {
            m_polling = true;
            schedule(gx::gxSelector(&CLayerInviteSearchResult::loadRows), kPollSeconds);
        }
        return;
    }
    if (known.size() != m_ids.size()) {
        gx::GxLog("CLayerInviteSearchResult: the server knows not every player of %s", m_idsText.c_str());
    }
    m_rows = rows;
    if (m_polling) {
        m_polling = false;
        unschedule(gx::gxSelector(&CLayerInviteSearchResult::loadRows));
    }
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

void CLayerInviteSearchResult::onEnter() {
    GxLayer::onEnter();
    addListener(kWebEventFriendInvited, this);
}

void CLayerInviteSearchResult::onExit() {
    removeListener(kWebEventFriendInvited, this);
    GxLayer::onExit();
}

bool CLayerInviteSearchResult::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerInviteSearchResult::onEvent(int eventId, std::string body) {
    if (eventId != kWebEventFriendInvited || m_invitesSent.empty()) {
        return;
    }
    // The server names the player after the status; a reply that does not answers the oldest.
    const size_t hash = body.find('#');
    const int named = hash == std::string::npos ? 0 : stringToInt(std::string_view(body).substr(hash + 1));
    auto answered = std::find(m_invitesSent.begin(), m_invitesSent.end(), named);
    if (answered == m_invitesSent.end()) {
        answered = m_invitesSent.begin();
    }
    const int id = *answered;
    m_invitesSent.erase(answered);
    const OtherPlayerInfo* player = COtherPlayer::getInstance()->findPlayer(id);
    WindowManager::getInstance()->showToast("已向 " + (player ? player->getName() : intToString(id)) +
                                            " 发送好友邀请");
}

gx::GxSize CLayerInviteSearchResult::cellSizeForTable(gx::extension::GxTableView*) {
    return gx::GxSize(Parts::kRowWidth, Parts::kRowHeight);
}

gx::extension::GxTableViewCell* CLayerInviteSearchResult::tableCellAtIndex(gx::extension::GxTableView* table,
                                                                           unsigned int index) {
    // A recycled cell holds another player's row: a fresh one is simpler than emptying it.
    table->dequeueCell();
    gx::extension::GxTableViewCell* cell = gx::extension::GxTableViewCell::create();
    if (index < m_rows.size()) {
        cell->addChild(Parts::makePlayerRow(*m_rows[index]));
    }
    return cell;
}

unsigned int CLayerInviteSearchResult::numberOfCellsInTableView(gx::extension::GxTableView*) {
    return static_cast<unsigned int>(m_rows.size());
}

void CLayerInviteSearchResult::tableCellTouched(gx::extension::GxTableView*,
                                                gx::extension::GxTableViewCell* cell) {
    const unsigned int index = cell->getIdx();
    if (index >= m_rows.size()) {
        return;
    }
    m_selectedId = m_rows[index]->getId();
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxInteger::create(m_selectedId));
    args->addObject(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerInviteSearchResult::invite)));
    WindowManager::getInstance()->pushWindow(&CLayerOtherPlayerInfo::create, args);
}

void CLayerInviteSearchResult::invite() {
    const int id = m_selectedId;
    CWeb::getInstance()->SendFriend(intToString(id));
    CStrangerManage::getInstance()->addInvited(id);
    m_invitesSent.push_back(id);
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

void CLayerInviteSearchResult::onClose(gx::GxObject*, unsigned int) {
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}
