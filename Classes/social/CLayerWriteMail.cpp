/*
 * Lets the player write and send a letter to one friend, and keeps an unsent draft in that
 * friend's profile. The letter lives in m_text and is shown by the label; the edit box receives it
 * when editing begins and hands each change back through editBoxTextChanged. onSend checks and
 * sends m_text, but the window closes only when the mail-sent event arrives. On leaving the stage,
 * onExit either stores the draft or clears it, depending on m_sent and on whether any text is
 * left.
 */
#include "Classes/social/CLayerWriteMail.h"

#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CMail.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/editbox/GxEditBox.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = SocialWindowParts;

constexpr gx::gxColor3B kLetterColour{238, 204, 119};
constexpr float kLetterSize = 26.0f;
const gx::GxSize kLetterBox(455.0f, 150.0f);
const gx::GxPoint kLetterAt(3.0f, 11.0f);
// Where the edit box waits while the keyboard is up: the letter shows in the label instead.
const gx::GxPoint kOutOfSight(0.0f, 100000.0f);
constexpr const char* kTextArea = "hao_you_lei_bei_fang_1.png";

}  // namespace

gx::GxLayer* CLayerWriteMail::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerWriteMail();
    return gx::gxAutoreleaseIfInit(window, window->initWithArgs(args, touchPriority));
}

bool CLayerWriteMail::initWithArgs(gx::GxObject* args, int touchPriority) {
    auto* id = dynamic_cast<gx::GxInteger*>(args);
    if (!id || !GxLayer::init()) {
        return false;
    }
    // The addressee must already be in the cache: nothing is requested here, and an unknown id
    // makes the window fail. Every later use of m_addressee relies on this check.
    m_addressee = COtherPlayer::getInstance()->findPlayer(id->getValue());
    if (!m_addressee) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_addresseeId = id->getValue();
    buildLayout();
    return true;
}

// Builds the parts from back to front and ends by showing the kept draft, which needs the label to
// exist. Needs m_addressee and m_touchPriority set.
void CLayerWriteMail::buildLayout() {
    Parts::makeModal(this, m_touchPriority);
    m_panel = gx::GxNode::create();
    m_panel->setPosition(gx::GxPoint(475.0f, 329.0f));
    addChild(m_panel);
    CommonUtils::addStretched(m_panel, "hao_you_lei_bei_fang.png", gx::GxPoint(25.0f, 25.0f),
                              gx::GxSize(538.0f, 338.0f), gx::GxPointZero);
    CommonUtils::addStretched(m_panel, kTextArea, gx::GxPoint(20.0f, 20.0f), gx::GxSize(470.0f, 160.0f),
                              gx::GxPoint(0.0f, 11.0f));

    m_title = gx::GxLabelTTF::create(("收件人:" + m_addressee->getName()).c_str(), Parts::kDialogFont, 26.0f);
    m_title->setColor(Parts::kTitleColour);
    m_title->setPosition(gx::GxPoint(0.0f, 127.0f));
    m_panel->addChild(m_title);
    // The ornaments follow the title's real width, 40 beyond each end: a title 200 wide puts them
    // at -140 and 140.
    const float halfTitle = m_title->getContentSize().width / 2.0f;
    for (const auto& [picture, x] : {std::pair{"wu_jiang_xin_xiao_hua_wen.png", -halfTitle - 40.0f},
                                     std::pair{"wu_jiang_xin_xiao_hua_wen_1.png", halfTitle + 40.0f}}) {
        if (gx::GxSprite* flourish = gx::GxSprite::create(picture)) {
            flourish->setPosition(gx::GxPoint(x, 127.0f));
            m_panel->addChild(flourish);
        }
    }

    // A fully transparent background, so that the edit box doesn't cover the text area already
    // drawn beneath it.
    auto* clear = gx::extension::GxScale9Sprite::create(kTextArea);
    if (clear) {
        clear->setOpacity(0);
    }
    m_editBox = gx::extension::GxEditBox::create(kLetterBox, clear);
    if (m_editBox) {
        m_editBox->setAnchorPoint(gx::GxPoint(0.5f, 0.5f));
        m_editBox->setPosition(kLetterAt);
        m_editBox->setFont("Arial", 26);
        m_editBox->setFontColor(kLetterColour);
        m_editBox->setPlaceHolder("");
        m_editBox->setMaxLength(kMaxLength);
        m_editBox->setReturnType(gx::extension::kGxKeyboardReturnTypeDone);
        m_editBox->setInputMode(gx::extension::kGxEditBoxInputModeAny);
        m_editBox->setTouchPriority(Parts::buttonPriority(m_touchPriority));
        m_editBox->setDelegate(this);
        m_panel->addChild(m_editBox);
    }
    m_textLabel = gx::GxLabelTTF::create("", Parts::kDialogFont, kLetterSize, kLetterBox,
                                         gx::kGxTextAlignmentLeft, gx::kGxVerticalTextAlignmentTop);
    m_textLabel->setColor(kLetterColour);
    // Its top left corner stays at the box's: the label grows downwards with the letter.
    m_textLabel->setAnchorPoint(gx::GxPoint(0.0f, 1.0f));
    // The top left corner of a box centred on kLetterAt: 3 - 455 / 2 = -224.5 and 11 + 150 / 2 =
    // 86.
    m_textLabel->setPosition(
        gx::GxPoint(kLetterAt.x - kLetterBox.width / 2.0f, kLetterAt.y + kLetterBox.height / 2.0f));
    m_panel->addChild(m_textLabel);

    m_closeButton = Parts::addCloseButton(m_panel, gx::GxPoint(269.0f, 140.5f), m_touchPriority, this,
                                          gx::gxSelector(&CLayerWriteMail::onClose));
    // The click action is given on entering the stage: held before, it would keep the window alive.
    m_sendButton = CommonControls::ButtonNormal::addTo(m_panel, "发信", gx::GxSize(170.0f, 54.0f), 25,
                                                       Parts::buttonPriority(m_touchPriority),
                                                       gx::GxPoint(0.0f, -119.0f));

    // Only the label shows the kept text: the box gets it when editing begins, as its own label would
    // draw it a second time over the area.
    showText(m_addressee->getUnsentMail());
}

// Changes the stored letter and its label together. Sending and keeping read m_text while editing
// starts from the label, so a change to only one of them would make them disagree.
void CLayerWriteMail::showText(const std::string& text) {
    m_text = text;
    m_textLabel->setString(text.c_str());
}

void CLayerWriteMail::onEnter() {
    GxLayer::onEnter();
    addListener(kWebEventMailSent, this);
    if (m_sendButton) {
        m_sendButton->setClickAction(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerWriteMail::onSend)));
    }
}

// Decides the draft's fate once for every way of closing. m_text still holds the letter after a
// successful send, so without m_sent the sent letter would be kept as a draft. A letter emptied by
// the player clears the older draft too.
void CLayerWriteMail::onExit() {
    removeListener(kWebEventMailSent, this);
    // A letter not sent waits for the next window to this friend.
    if (m_sent || m_text.empty()) {
        m_addressee->clearUnsentMail();
    } else {
        m_addressee->setUnsentMail(m_text);
    }
    GxLayer::onExit();
}

bool CLayerWriteMail::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

// The box was left empty, so it takes the letter from the label; otherwise the first key would
// replace the whole letter instead of continuing it.
void CLayerWriteMail::editBoxEditingDidBegin(gx::extension::GxEditBox* editBox) {
    editBox->setPosition(kOutOfSight);
    editBox->setText(m_textLabel->getString());
}

void CLayerWriteMail::editBoxEditingDidEnd(gx::extension::GxEditBox* editBox) {
    // Only the box is emptied, to keep the letter from being drawn twice; the letter itself stays
    // in m_text and the label.
    editBox->setText("");
    // Back over the text area, so that a touch there continues the letter.
    editBox->setPosition(kLetterAt);
}

void CLayerWriteMail::editBoxTextChanged(gx::extension::GxEditBox*, const std::string& text) {
    showText(text);
}

void CLayerWriteMail::editBoxReturn(gx::extension::GxEditBox* editBox) {
    editBox->setText("");
    editBox->setVisible(true);
}

// Checks the letter and sends it without changing any state: the text stays in the window until
// the acceptance arrives, so a failed send loses nothing.
void CLayerWriteMail::onSend() {
    if (m_text.empty()) {
        WindowManager::getInstance()->showToast(kEmptyText);
        return;
    }
    // One separator anywhere is enough to refuse: "50% off" would be cut in two at the "%" when a
    // mail list is split into mails.
    if (m_text.find_first_of(CMail::kListSeparators) != std::string::npos) {
        WindowManager::getInstance()->showToast(kSeparatorText);
        return;
    }
    CWeb::getInstance()->SendMail(m_text, "", m_addresseeId);
}

void CLayerWriteMail::onEvent(int eventId, std::string) {
    if (eventId != kWebEventMailSent) {
        return;
    }
    // Set before closing, because onExit reads it when the window leaves the stage and would
    // otherwise store the letter again.
    m_sent = true;
    m_addressee->clearUnsentMail();
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
    WindowManager::getInstance()->showToast(kSentText);
}

// Closes without asking; an unsent letter is not lost, as onExit keeps it for this friend.
void CLayerWriteMail::onClose(gx::GxObject*, unsigned int) {
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}
