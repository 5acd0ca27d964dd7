/*
 * Shows a received letter and lets the player answer a friend. initMail() of the base class must
 * succeed before buildView() runs, because the view uses the mail findMail() gives without a null
 * check. The reply button is made in buildView() but gets its action in onEnter(), and onReply()
 * looks the mail up afresh, since the mailbox may have dropped it while the window was open.
 */
#include "Classes/social/CLayerMailInfo.h"

#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerWriteMail.h"
#include "Classes/social/CMail.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/FriendsManage.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/ButtonNormal.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxInteger.h"

namespace {

using Parts = SocialWindowParts;

const MailInfoWindow::Layout kLayout{
    gx::GxPoint(475.0f, 329.0f), 338.0f, 11.0f, 127.0f, 26.0f, 11.0f, 0, 140.5f};

}  // namespace

gx::GxLayer* CLayerMailInfo::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerMailInfo();
    return gx::gxAutoreleaseIfInit(window, window->init(args, touchPriority));
}

bool CLayerMailInfo::init(gx::GxObject* args, int touchPriority) {
    if (!initMail(args, touchPriority)) {
        return false;
    }
    buildView();
    return true;
}

void CLayerMailInfo::buildView() {
    const CMail* mail = findMail();
    const OtherPlayerInfo* sender = COtherPlayer::getInstance()->findPlayer(mail->getSenderId());
    // A sender missing from the cache gets the unknown name; the body is shown all the same.
    buildPanel(kLayout, "发件人:" + (sender ? sender->getName() : std::string(Parts::kUnknownName)),
               mail->getBody());
    // The click action is given on entering the stage: held before, it would keep the window alive.
    m_replyButton = CommonControls::ButtonNormal::addTo(m_container, "回复", gx::GxSize(170.0f, 54.0f), 25,
                                                        Parts::buttonPriority(m_touchPriority),
                                                        gx::GxPoint(0.0f, -119.0f));
}

void CLayerMailInfo::onEnter() {
    MailInfoWindow::onEnter();
    if (m_replyButton) {
        m_replyButton->setClickAction(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerMailInfo::onReply)));
    }
}

void CLayerMailInfo::onReply() {
    // Closing may release the last reference to this window; the local one keeps it alive until
    // the method returns.
    const gx::GxRetainRef self(this);
    const CMail* mail = findMail();
    if (!mail) {
        return;
    }
    // Read before onClose(), so that nothing after the closing depends on the mail.
    const int sender = mail->getSenderId();
    if (!FriendsManage::getInstance()->isFriend(sender)) {
        WindowManager::getInstance()->showToast(kNotFriendText);
        return;
    }
    onClose();
    WindowManager::getInstance()->pushWindow(&CLayerWriteMail::create, gx::GxInteger::create(sender));
}
