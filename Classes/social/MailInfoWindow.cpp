/*
 * Builds a modal window around one mail id. initMail accepts the id only if the mailbox holds that
 * mail, then stores it with the touch priority and makes the layer modal. buildPanel comes
 * afterwards, since its close button takes its priority from the stored value. findMail asks the
 * mailbox anew at each call, so its result can be null even though initMail succeeded.
 */
#include "Classes/social/MailInfoWindow.h"

#include "Classes/social/CMail.h"
#include "Classes/social/CMailboxs.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"

namespace {

using Parts = SocialWindowParts;

constexpr float kPanelWidth = 538.0f;
const gx::GxSize kInnerPanel(470.0f, 160.0f);
const gx::GxSize kBodyBox(455.0f, 150.0f);
constexpr float kHeadlineSize = 26.0f;
constexpr float kHeadlineHeight = 25.0f;
constexpr float kOrnamentOutside = 40.0f;
constexpr gx::gxColor3B kBodyColour{238, 204, 119};

}  // namespace

bool MailInfoWindow::initMail(gx::GxObject* args, int touchPriority) {
    auto* id = dynamic_cast<gx::GxInteger*>(args);
    // The cast gives null for null args or for an object of another type. GxLayer::init runs last,
    // so a refused mail leaves the layer uninitialised and both fields at 0.
    if (!id || !CMailboxs::getInstance()->getMail(id->getValue()) || !GxLayer::init()) {
        return false;
    }
    m_mailId = id->getValue();
    m_touchPriority = touchPriority;
    Parts::makeModal(this, touchPriority);
    return true;
}

CMail* MailInfoWindow::findMail() const {
    return CMailboxs::getInstance()->getMail(m_mailId);
}

void MailInfoWindow::buildPanel(const Layout& layout, const std::string& headline, const std::string& body) {
    m_container = gx::GxNode::create();
    m_container->setPosition(layout.container);
    addChild(m_container);
    CommonUtils::addStretched(m_container, "hao_you_lei_bei_fang.png", gx::GxPoint(25.0f, 25.0f),
                              gx::GxSize(kPanelWidth, layout.panelHeight), gx::GxPointZero);
    CommonUtils::addStretched(m_container, "hao_you_lei_bei_fang_1.png", gx::GxPoint(20.0f, 20.0f),
                              kInnerPanel, gx::GxPoint(0.0f, layout.innerPanelY));
    m_headline = Parts::addText(m_container, headline, Parts::kDialogFont, kHeadlineSize,
                                gx::GxSize(0.0f, kHeadlineHeight), gx::kGxTextAlignmentCenter,
                                Parts::kTitleColour, gx::GxPoint(0.0f, layout.headlineY));
    // The headline has to exist first, because its measured width places the ornaments: a width of
    // 200 puts them at x -140 and 140.
    const float half = m_headline->getContentSize().width / 2.0f;
    for (const auto& [picture, x] : {std::pair{"wu_jiang_xin_xiao_hua_wen.png", -half - kOrnamentOutside},
                                     std::pair{"wu_jiang_xin_xiao_hua_wen_1.png", half + kOrnamentOutside}}) {
        // An ornament whose picture fails to load is skipped, and the panel is still built.
        if (gx::GxSprite* ornament = gx::GxSprite::create(picture)) {
            ornament->setPosition(gx::GxPoint(x, layout.headlineY));
            m_container->addChild(ornament);
        }
    }
    m_body = Parts::addText(m_container, body, Parts::kDialogFont, layout.bodySize, kBodyBox,
                            gx::kGxTextAlignmentLeft, kBodyColour, gx::GxPoint(3.0f, layout.bodyY));
    // Parts::addText takes no z, so the layout's z is applied once the label is a child.
    m_container->reorderChild(m_body, layout.bodyZ);
    m_closeButton = Parts::addCloseButton(m_container, gx::GxPoint(kPanelWidth / 2.0f, layout.closeY),
                                          m_touchPriority, this, gx::gxSelector(&MailInfoWindow::onClose));
}

// Claims every touch it is offered, with no test of position.
bool MailInfoWindow::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void MailInfoWindow::onClose(gx::GxObject*, unsigned int) {
    // Keeps the window alive until this method returns, since closing may drop the last other
    // reference to it.
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}
