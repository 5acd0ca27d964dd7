/*
 * Lays out a system mail with its attachments and runs the claim of its reward. The window keeps
 * the mail's id, not its pointer, and looks it up again in the mailbox at each later use. A claim
 * goes from onClaim through the mailbox to the server, and its outcome comes back through onEvent,
 * which listens between onEnter and onExit. The claiming flag set by setClaiming ties the two ends
 * together: it locks both buttons and decides whether onEvent reacts at all.
 */
#include "Classes/social/CLayerSystemRewardMailInfo.h"

#include <algorithm>

#include "Classes/base/TextUtils.h"
#include "Classes/data/_ItemInfo.h"
#include "Classes/net/WebEvent.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CMail.h"
#include "Classes/social/CMailboxs.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = SocialWindowParts;

constexpr float kPanelWidth = 614.0f;
// The panel's height beyond the body's.
constexpr float kPanelAround = 300.0f;
constexpr float kBodySize = 28.0f;
constexpr float kMeasureWidth = 560.0f;
constexpr float kBodyWidth = 550.0f;
constexpr float kFirstIconX = -235.5f;
// The windows opened at this priority show general cards without the owned general's star.
constexpr int kPlainCardsPriority = 200;

// Measures a text by laying out a throwaway label at the dialog font: the width is fixed and the
// height of 0 leaves it free to follow the wrapped lines. A label that cannot be made counts as
// height 0, so the panel keeps its base size.
float textHeight(const std::string& text, float width) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), Parts::kDialogFont, kBodySize,
                                                   gx::GxSize(width, 0.0f), gx::kGxTextAlignmentLeft);
    return label ? label->getContentSize().height : 0.0f;
}

}  // namespace

gx::GxLayer* CLayerSystemRewardMailInfo::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerSystemRewardMailInfo();
    return gx::gxAutoreleaseIfInit(window, window->init(args, touchPriority));
}

bool CLayerSystemRewardMailInfo::init(gx::GxObject* args, int touchPriority) {
    auto* id = dynamic_cast<gx::GxInteger*>(args);
    // An argument of another type gives a null id here and ends like an unknown mail, so init
    // fails before any node is built.
    const CMail* mail = id ? CMailboxs::getInstance()->getMail(id->getValue()) : nullptr;
    if (!mail || !GxLayer::init()) {
        return false;
    }
    // Both members are set before buildView, which reads the priority for the buttons and the star
    // choice, and the id for its log line.
    m_mailId = mail->getId();
    m_touchPriority = touchPriority;
    m_closeEnabled = true;
    Parts::makeModal(this, touchPriority);
    buildView(*mail);
    return true;
}

// Places everything around the container's centre. The body's height pushes the parts apart by
// half each way, and further rows do the same through grown, so the distances at the panel's edges
// stay fixed. A body measured at 100 with two rows gives half 50, grown 49 and a panel 100 + 300 +
// 98 = 498 high.
void CLayerSystemRewardMailInfo::buildView(const CMail& mail) {
    const int measured = static_cast<int>(textHeight(mail.getBody(), kMeasureWidth));
    std::vector<_ItemInfo> attachments;
    // The result can be ignored: for a mail without attachments the vector stays empty, which
    // still reserves one row below.
    mail.getAttachments(attachments);
    const int shown = std::min(static_cast<int>(attachments.size()), kMostIcons);
    const int unshown = static_cast<int>(attachments.size()) - shown;
    // Rounds up to whole rows: 7 icons give (7 + 5) / 6 = 2. With 20 attachments 18 are shown in 3
    // rows and the line for the other 2 takes a fourth, so grown becomes 98 * 3 / 2 = 147.
    const int iconRows = shown == 0 ? 1 : (shown + kIconsPerRow - 1) / kIconsPerRow;
    const int rows = iconRows + (unshown > 0 ? 1 : 0);
    // Half of what the body and the further rows of icons add: the top moves up by it, the bottom down.
    const float half = static_cast<float>(measured / 2);
    const float grown = kIconStep * static_cast<float>(rows - 1) / 2.0f;

    gx::GxNode* container = gx::GxNode::create();
    container->setPosition(gx::GxPoint(480.0f, 320.0f));
    addChild(container);
    m_panel = CommonUtils::addStretched(
        container, "wu_jiang_xin_zhong_bei_1.png", gx::GxPoint(22.0f, 22.0f),
        gx::GxSize(kPanelWidth, static_cast<float>(measured) + kPanelAround + 2.0f * grown), gx::GxPointZero);

    m_body = gx::GxLabelTTF::create(mail.getBody().c_str(), Parts::kDialogFont, kBodySize,
                                    gx::GxSize(kBodyWidth, 0.0f), gx::kGxTextAlignmentLeft);
    // Anchored at its bottom edge, the body grows upwards from a fixed distance above the first
    // row of icons, whatever its length.
    m_body->setAnchorPoint(gx::GxPoint(0.5f, 0.0f));
    m_body->setPosition(gx::GxPoint(0.0f, 60.0f - half + grown));
    container->addChild(m_body);

    const bool ownedStars = m_touchPriority != kPlainCardsPriority;
    // The index gives the place: icon 8 is in column 2 of row 1, at x -235.5 + 2 * 98 = -39.5 and
    // one step of 98 below the first row. An icon that cannot be made leaves its place empty, so
    // m_icons may be shorter than shown.
    for (size_t i = 0; i < static_cast<size_t>(shown); ++i) {
        const float column = static_cast<float>(i % kIconsPerRow);
        const float row = static_cast<float>(i / kIconsPerRow);
        CItemAvatar* icon = CItemAvatar::create(attachments[i].itemId, attachments[i].count, true, ownedStars,
                                                CItemAvatar::kDefaultPriority);
        if (icon) {
            icon->setPosition(
                gx::GxPoint(kFirstIconX + kIconStep * column, -6.5f - half + grown - kIconStep * row));
            container->addChild(icon);
            m_icons.push_back(icon);
        }
    }

    if (unshown > 0) {
        gx::GxLog("mail %d: %d attachments beyond the %d shown", m_mailId, unshown, kMostIcons);
        m_more = Parts::addText(
            container, "另有" + intToString(unshown) + "件附件", Parts::kDialogFont, kBodySize,
            gx::GxSize(kBodyWidth, 40.0f), gx::kGxTextAlignmentCenter, Parts::kTitleColour,
            gx::GxPoint(0.0f, -6.5f - half + grown - kIconStep * static_cast<float>(iconRows)));
    }

    // Taken from the drawn label's height rather than the measured one: the title's centre lies 45
    // above the body's top edge, as the body starts at 60 and the title adds 105.
    const float titleY = m_body->getContentSize().height + 105.0f - half + grown;
    CommonUtils::addStretched(container, "wu_jiang_xin_zhong_bei_2.png", gx::GxPoint(150.0f, 22.5f),
                              gx::GxSize(550.0f, 49.0f), gx::GxPoint(0.0f, titleY));
    for (const auto& [picture, x] : {std::pair{"wu_jiang_xin_xiao_hua_wen.png", -185.0f},
                                     std::pair{"wu_jiang_xin_xiao_hua_wen_1.png", 185.0f}}) {
        if (gx::GxSprite* ornament = gx::GxSprite::create(picture)) {
            ornament->setPosition(gx::GxPoint(x, titleY));
            container->addChild(ornament);
        }
    }
    m_title = Parts::addText(container, mail.getTitle(), Parts::kDialogFont, 30.0f, gx::GxSize(300.0f, 40.0f),
                             gx::kGxTextAlignmentCenter, Parts::kTitleColour, gx::GxPoint(0.0f, titleY));
    m_closeButton =
        Parts::addCloseButton(container, gx::GxPoint(307.0f, half + 121.5f + grown), m_touchPriority, this,
                              gx::gxSelector(&CLayerSystemRewardMailInfo::onClose));
    // The click action is given on entering the stage: held before, it would keep the window alive.
    m_claimButton = CommonControls::ButtonNormal::addTo(container, "领取", gx::GxSize(154.0f, 57.0f), 25,
                                                        Parts::buttonPriority(m_touchPriority),
                                                        gx::GxPoint(0.0f, -102.0f - half - grown));
}

// Listening lasts only while the window is on the stage; onExit must remove the same three
// listeners.
void CLayerSystemRewardMailInfo::onEnter() {
    GxLayer::onEnter();
    addListener(CMailboxs::kEventRewardClaimed, this);
    addListener(kWebEventRewardMailRefused, this);
    addListener(kWebEventRewardMailGivenUp, this);
    if (m_claimButton) {
        m_claimButton->setClickAction(
            gx::GxCallFunc::create(this, gx::gxSelector(&CLayerSystemRewardMailInfo::onClaim)));
    }
}

void CLayerSystemRewardMailInfo::onExit() {
    removeListener(CMailboxs::kEventRewardClaimed, this);
    removeListener(kWebEventRewardMailRefused, this);
    removeListener(kWebEventRewardMailGivenUp, this);
    GxLayer::onExit();
}

bool CLayerSystemRewardMailInfo::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

// The flag, the close permission and the claim button change together here, so that the window
// can't be closed by its own button while an answer is due.
void CLayerSystemRewardMailInfo::setClaiming(bool claiming) {
    m_claiming = claiming;
    m_closeEnabled = !claiming;
    if (m_claimButton) {
        m_claimButton->setEnabled(!claiming);
    }
}

void CLayerSystemRewardMailInfo::onClaim() {
    // One claim at a time, and none for a mail gone meanwhile.
    if (m_claiming || !CMailboxs::getInstance()->getMail(m_mailId)) {
        return;
    }
    // Set before the request goes out, because onEvent drops every event while no claim is
    // outstanding.
    setClaiming(true);
    CMailboxs::getInstance()->claimReward(m_mailId);
}

void CLayerSystemRewardMailInfo::onClose(gx::GxObject*, unsigned int) {
    if (!m_closeEnabled) {
        return;
    }
    // Holds the window until this method returns, as closing may give up the last other reference
    // to it.
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}

// The refusal and the give-up are matched by the claiming flag alone; the grant must also carry
// this mail's id, so a grant for another mail leaves this window waiting.
void CLayerSystemRewardMailInfo::onEvent(int eventId, std::string payload) {
    if (!m_claiming) {
        return;
    }
    if (eventId == kWebEventRewardMailRefused) {
        setClaiming(false);
        WindowManager::getInstance()->showToast(kClaimedBeforeText);
    } else if (eventId == kWebEventRewardMailGivenUp) {
        setClaiming(false);
    } else if (eventId == CMailboxs::kEventRewardClaimed && stringToInt(payload) == m_mailId) {
        const gx::GxRetainRef self(this);
        CMailboxs* mailbox = CMailboxs::getInstance();
        // When the grant comes from the mailbox's own handler the mail is already read, and this
        // call returns without a second event.
        mailbox->markRead(m_mailId);
        if (CMail* mail = mailbox->getMail(m_mailId)) {
            mail->clearAttachments();
        }
        // Posted after the attachments are cleared, so a listener that reads the mail now finds
        // none.
        postEmptyEvent(CMailboxs::kEventMailListChanged);
        // Must come before onClose, which does nothing while closing is disabled.
        setClaiming(false);
        onClose();
    }
}
