/*
 * Asks the player to accept or refuse a friend invitation and sees an acceptance through to the
 * server's answer. onAccept() clears m_actionsEnabled and sends the request; from then on the
 * cleared flag means an answer is awaited, and both buttons do nothing. onEvent() ends the wait: a
 * failure sets the flag again for another try, a new friend deletes the mail and closes the
 * window. Both outcomes arrive as events, which are heard between onEnter() and onExit().
 */
#include "Classes/social/CLayerMailInvite.h"

#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CMail.h"
#include "Classes/social/CMailboxs.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/FriendsManage.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"

namespace {

using Parts = SocialWindowParts;

const gx::GxSize kFrameSize(510.0f, 300.0f);
const gx::GxSize kButtonSize(144.0f, 54.0f);
constexpr gx::gxColor3B kMessageColour{252, 195, 132};

}  // namespace

gx::GxLayer* CLayerMailInvite::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerMailInvite();
    return gx::gxAutoreleaseIfInit(window, window->initWithArgs(args, touchPriority));
}

bool CLayerMailInvite::initWithArgs(gx::GxObject* args, int touchPriority) {
    auto* id = dynamic_cast<gx::GxInteger*>(args);
    // An argument of another type and an id the mailbox does not hold both end as a null mail, and
    // the creation fails before the window is set up.
    const CMail* mail = id ? CMailboxs::getInstance()->getMail(id->getValue()) : nullptr;
    if (!mail || !GxLayer::init()) {
        return false;
    }
    // The friend list's manager hears the acceptance and announces the new friend.
    FriendsManage::getInstance();
    m_touchPriority = touchPriority;
    m_mailId = mail->getId();
    m_actionsEnabled = true;
    // The name is copied, so the later toast does not need the cache. Without a profile it stays
    // empty and the message is just "邀请您成为好友".
    if (const OtherPlayerInfo* sender = COtherPlayer::getInstance()->findPlayer(mail->getSenderId())) {
        m_senderName = sender->getName();
    }
    CAudio::getInstance()->playEffect("popup_window");
    buildLayout();
    return true;
}

void CLayerMailInvite::buildLayout() {
    Parts::makeModal(this, m_touchPriority);
    gx::GxNode* panel = gx::GxNode::create();
    panel->setPosition(gx::GxPoint(475.0f, 320.0f));
    addChild(panel);
    CommonUtils::addStretched(panel, "wu_jiang_xin_zhong_bei_1.png", gx::GxPoint(22.0f, 22.0f), kFrameSize,
                              gx::GxPoint(0.0f, 23.0f));
    for (const auto& [picture, x] : {std::pair{"wu_jiang_xin_zhong_bei_2.png", 5.5f},
                                     std::pair{"wu_jiang_xin_xiao_hua_wen.png", -104.5f},
                                     std::pair{"wu_jiang_xin_xiao_hua_wen_1.png", 115.5f}}) {
        if (gx::GxSprite* sprite = gx::GxSprite::create(picture)) {
            sprite->setPosition(gx::GxPoint(x, 117.5f));
            panel->addChild(sprite);
        }
    }
    Parts::addText(panel, "好友邀请", Parts::kDialogFont, 30.0f, gx::GxSize(150.0f, 40.0f),
                   gx::kGxTextAlignmentCenter, Parts::kTitleColour, gx::GxPoint(5.5f, 117.5f));
    // The box is 510 - 50 = 460 wide, so that it stays narrower than the frame.
    Parts::addText(panel, m_senderName + "邀请您成为好友", Parts::kDialogFont, 28.0f,
                   gx::GxSize(kFrameSize.width - 50.0f, 40.0f), gx::kGxTextAlignmentCenter, kMessageColour,
                   gx::GxPoint(5.5f, 37.5f));
    // The click actions are given on entering the stage: held before, they would keep the window alive.
    m_acceptButton = CommonControls::ButtonNormal::addTo(
        panel, "同意", kButtonSize, 25, Parts::buttonPriority(m_touchPriority), gx::GxPoint(-125.0f, -66.0f));
    m_refuseButton = CommonControls::ButtonNormal::addTo(
        panel, "拒绝", kButtonSize, 25, Parts::buttonPriority(m_touchPriority), gx::GxPoint(125.0f, -66.0f));
    if (auto* close = Parts::addCloseButton(panel, gx::GxPoint(255.0f, 144.5f), m_touchPriority, this,
                                            gx::gxSelector(&CLayerMailInvite::onClose))) {
        panel->reorderChild(close, 10);
    }
}

void CLayerMailInvite::onEnter() {
    GxLayer::onEnter();
    addListener(kWebEventFriendAcceptFailed, this);
    addListener(FriendsManage::kEventFriendAdded, this);
    if (m_acceptButton) {
        m_acceptButton->setClickAction(
            gx::GxCallFunc::create(this, gx::gxSelector(&CLayerMailInvite::onAccept)));
    }
    if (m_refuseButton) {
        m_refuseButton->setClickAction(
            gx::GxCallFunc::create(this, gx::gxSelector(&CLayerMailInvite::onRefuse)));
    }
}

// Undoes onEnter(): otherwise events would still be sent to a window that has left the stage.
void CLayerMailInvite::onExit() {
    removeListener(kWebEventFriendAcceptFailed, this);
    removeListener(FriendsManage::kEventFriendAdded, this);
    GxLayer::onExit();
}

// Claims the touch wherever it falls; one outside the panel does not close the window.
bool CLayerMailInvite::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerMailInvite::onAccept() {
    // The mail may have gone meanwhile: nothing is left to accept.
    if (!m_actionsEnabled || !CMailboxs::getInstance()->getMail(m_mailId)) {
        return;
    }
    // Cleared before the call: an answer given within it must find the wait already begun, and a
    // second tap sends nothing.
    m_actionsEnabled = false;
    // The server takes the invitation's id, not the sender's.
    CWeb::getInstance()->addFriend(m_mailId);
}

void CLayerMailInvite::onRefuse() {
    // Refusing sends nothing to the server. While an acceptance is awaited, or once the mail is
    // gone, this button does nothing, but the close button still works.
    if (m_actionsEnabled && CMailboxs::getInstance()->getMail(m_mailId)) {
        onClose();
    }
}

void CLayerMailInvite::onClose(gx::GxObject*, unsigned int) {
    // Closing may drop the last reference to this window while its own method runs.
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}

// A new friend announced while the flag is still set did not come from a request awaited here, so
// it is ignored.
void CLayerMailInvite::onEvent(int eventId, std::string payload) {
    if (eventId == kWebEventFriendAcceptFailed) {
        WindowManager::getInstance()->showToast(payload == "1" ? kAlreadyFriendsText : kFailedText);
        m_actionsEnabled = true;
    } else if (eventId == FriendsManage::kEventFriendAdded && !m_actionsEnabled) {
        // Held for the whole branch: deleting the mail makes the mailbox post an event and
        // onClose() may release the window, both while this method is still running.
        const gx::GxRetainRef self(this);
        WindowManager::getInstance()->showToast("你和" + m_senderName + "成为了好友");
        CMailboxs::getInstance()->deleteMail(m_mailId);
        onClose();
    }
}
