/*
 * Shows a popup with a grid of captioned options and reports the index of the chosen one to the
 * caller's callback. init takes the callback out of the arguments and initUI builds the panel, the
 * options and the close button; onEnter then grows the panel to full size. The layer forwards
 * touches to the option that accepted them, and a tap ends in onOptionChosen, which calls back
 * once and closes the popup. The close button leaves without calling back.
 */
#include "Classes/ui/CLayerFilter.h"

#include "Classes/shell/CAudio.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

// An alpha of 204 out of 255 makes the black 80 percent opaque.
constexpr gx::gxColor4B kDim{0, 0, 0, 204};
// Negative, so the dim layer draws behind the panel although it is added after it.
constexpr int kDimZ = -2;
constexpr int kControlsZ = 10;
constexpr int kButtonsBefore = 100;

constexpr const char* kPanelPicture = "xuan_zhe_zhong_bei_jing.png";
constexpr gx::GxPoint kPanelPosition(120.0f, 185.0f);
constexpr gx::GxSize kPanelSize(708.0f, 300.0f);
// The panel's picture keeps this much of its sides and of its top and bottom when stretched.
constexpr float kPanelSideInset = 350.0f;
constexpr float kPanelEndInset = 30.0f;
constexpr float kGrowTime = 0.15f;
constexpr float kGrowFrom = 0.001f;

constexpr const char* kOptionUp = "jun_tan_bian_hui_an_niu_up.png";
constexpr const char* kOptionDown = "jun_tan_bian_hui_an_niu_down.png";
constexpr int kColumns = 3;
// The left edges fall at 50, 262 and 474; the last option ends at 474 + 176 = 650, inside the 708
// wide panel.
constexpr float kColumnStep = 212.0f;
constexpr float kRowStep = 120.0f;
constexpr float kGridMargin = 50.0f;
constexpr gx::GxSize kOptionSize(176.0f, 75.0f);
constexpr float kCaptionSize = 30.0f;
constexpr float kCaptionWidth = 150.0f;
constexpr float kCaptionX = 88.0f;
constexpr float kCaptionY = 35.5f;
// The coloured caption sits this much above its black copy, which shows below it as a shadow.
constexpr float kCaptionRaise = 2.0f;
constexpr gx::gxColor3B kCaptionShadow{0, 0, 0};
constexpr gx::gxColor3B kCaptionColour{241, 213, 186};

constexpr const char* kCloseUp = "xin_zhan_dou_guan_bi_an.png";
constexpr const char* kCloseDown = "xin_zhan_dou_guan_bi_an_down.png";
constexpr gx::GxSize kCloseSize(70.0f, 69.0f);
constexpr float kCloseBelowTop = 28.5f;

GxControlButton* plainButton(const char* up, const char* down, const gx::GxSize& size, int priority) {
    GxControlButton* button = GxControlButton::create(GxScale9Sprite::create(up));
    button->setBackgroundSpriteForState(GxScale9Sprite::create(down),
                                        gx::extension::GxControlStateHighlighted);
    button->setZoomOnTouchDown(false);
    button->setPreferredSize(size);
    button->setTouchPriority(priority);
    return button;
}

}  // namespace

gx::GxLayer* CLayerFilter::create(gx::GxObject* args, int touchPriority) {
    return createFilter<CLayerFilter>(args, touchPriority);
}

CLayerFilter::~CLayerFilter() {
    gx::gxReleaseNull(m_buttons);
}

// Fails without an argument array. A missing or unusable callback is no failure: the popup is
// still built, but its options then choose nothing.
bool CLayerFilter::init(gx::GxArray* args, int touchPriority) {
    if (!args || !GxLayer::init()) {
        return false;
    }
    // Only a call with one object can take the index.
    auto* callback = CommonUtils::argumentAt<gx::GxCallFuncO>(args, 0);
    // A callback without a target is treated as absent, which leaves m_callback null for
    // onOptionChosen to test.
    if (callback && callback->getCallbackTarget()) {
        m_callback = callback;
    }
    m_touchPriority = touchPriority;
    initUI();
    return true;
}

void CLayerFilter::initOptions() {
    // The position in this list becomes the option's tag and so the number the callback receives:
    // 0 for "全部", 3 for "孙吴". Reordering the list or inserting into it changes what callers are
    // told.
    m_options = {"全部", "曹魏", "蜀汉", "孙吴", "西凉", "袁氏", "汉室", "群雄"};
}

void CLayerFilter::initBackground() {
    buildPanel(kPanelPosition, kPanelSize);
}

// Sets m_panel, the node that is scaled and carries the controls, and m_background, whose size the
// options and the close button are laid out by.
void CLayerFilter::buildPanel(const gx::GxPoint& position, const gx::GxSize& size) {
    m_panel = gx::GxNode::create();
    m_panel->setPosition(position);
    addChild(m_panel);
    m_background = GxScale9Sprite::create(kPanelPicture);
    const gx::GxSize picture = m_background->getOriginalSize();
    // The stretchable middle is what the insets leave, so the picture has to be more than 700 wide
    // and 60 high for any to remain.
    m_background->setCapInsets(gx::GxRect(kPanelSideInset, kPanelEndInset,
                                          picture.width - 2.0f * kPanelSideInset,
                                          picture.height - 2.0f * kPanelEndInset));
    m_background->setContentSize(size);
    m_background->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
    m_background->setPosition(gx::GxPoint(0.0f, 0.0f));
    m_panel->addChild(m_background);
}

// The order matters: the loop needs the captions from initOptions, and makeOption measures against
// the background that initBackground creates.
void CLayerFilter::initUI() {
    initOptions();
    initBackground();
    addChild(gx::GxLayerColor::create(kDim, 960.0f, 640.0f), kDimZ);
    // The array is retained for as long as the layer lives, since touchBegan walks it; the
    // destructor gives it back.
    gx::gxAssignRetained(m_buttons, gx::GxArray::create());
    gx::GxNode* holder = gx::GxNode::create();
    for (size_t i = 0; i < m_options.size(); ++i) {
        GxControlButton* option = makeOption(static_cast<int>(i));
        holder->addChild(option);
        m_buttons->addObject(option);
    }
    m_panel->addChild(holder, kControlsZ);

    const gx::GxSize panel = m_background->getContentSize();
    m_closeButton = plainButton(kCloseUp, kCloseDown, kCloseSize,
                                CommonUtils::priorityBefore(m_touchPriority, kButtonsBefore));
    // Centred on the panel's right edge, near the top: (708, 271.5) for a panel of 708 by 300.
    m_closeButton->setPosition(gx::GxPoint(panel.width, panel.height - kCloseBelowTop));
    m_closeButton->addTargetWithActionForControlEvents(this, gx::gxSelector(&CLayerFilter::onCloseButton),
                                                       gx::extension::GxControlEventTouchUpInside);
    m_panel->addChild(m_closeButton, kControlsZ);

    // The panel stays shrunk to almost nothing until the action in onEnter brings it to 1. The
    // options are its descendants and scale with it; the dim layer is not, so it covers the screen
    // from the start.
    m_panel->setScale(kGrowFrom);
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(m_touchPriority);
    setTouchEnabled(true);
}

GxControlButton* CLayerFilter::makeOption(int index) {
    GxControlButton* option = plainButton(kOptionUp, kOptionDown, kOptionSize,
                                          CommonUtils::priorityBefore(m_touchPriority, kButtonsBefore));
    // onOptionChosen reads the index back from the tag, so the tag must not be used for anything
    // else.
    option->setTag(index);
    option->setAnchorPoint(gx::GxPoint(0.0f, 1.0f));
    const float height = m_background->getContentSize().height;
    // Fills rows from the left, top row first, with positions naming the option's top left corner.
    // In a panel 300 high, index 4 is column 1 of row 1: x = 212 + 50 = 262 and y = 300 - 120 - 50
    // = 130.
    option->setPosition(gx::GxPoint(static_cast<float>(index % kColumns) * kColumnStep + kGridMargin,
                                    height - static_cast<float>(index / kColumns) * kRowStep - kGridMargin));
    option->addTargetWithActionForControlEvents(this, gx::gxSelector(&CLayerFilter::onOptionButton),
                                                gx::extension::GxControlEventTouchUpInside);
    const std::string& text = m_options[static_cast<size_t>(index)];
    // Added before the coloured caption so that it draws beneath it.
    gx::GxLabelTTF* shadow = CommonUtils::centredLabel(text, kCaptionSize, kCaptionWidth, kCaptionShadow);
    shadow->setPosition(gx::GxPoint(kCaptionX, kCaptionY));
    option->addChild(shadow);
    gx::GxLabelTTF* caption = CommonUtils::centredLabel(text, kCaptionSize, kCaptionWidth, kCaptionColour);
    caption->setPosition(gx::GxPoint(kCaptionX, kCaptionY + kCaptionRaise));
    option->addChild(caption);
    return option;
}

void CLayerFilter::onEnter() {
    GxLayer::onEnter();
    CAudio::getInstance()->playEffect("popup_window");
    // Started here, not when built: a running action holds its node, which a popup never shown would
    // then never let go.
    m_panel->runAction(gx::GxScaleTo::create(kGrowTime, 1.0f));
}

void CLayerFilter::onExit() {
    // A touch still down when the popup leaves the stage has no option to be forwarded to
    // afterwards.
    m_touchedButton = nullptr;
    GxLayer::onExit();
}

// Offers the touch to the options in index order and remembers the first that accepts, which then
// gets the rest of that touch. The result is true even when none does, so touches beside the
// options stop at the popup.
bool CLayerFilter::touchBegan(gx::GxTouch* touch, gx::GxEvent* event) {
    m_touchedButton = nullptr;
    for (unsigned int i = 0; i < m_buttons->count(); ++i) {
        auto* option = static_cast<GxControlButton*>(m_buttons->objectAtIndex(i));
        if (option->touchBegan(touch, event)) {
            m_touchedButton = option;
            break;
        }
    }
    return true;
}

void CLayerFilter::touchMoved(gx::GxTouch* touch, gx::GxEvent* event) {
    if (m_touchedButton) {
        m_touchedButton->touchMoved(touch, event);
    }
}

void CLayerFilter::touchEnded(gx::GxTouch* touch, gx::GxEvent* event) {
    if (GxControlButton* option = m_touchedButton) {
        // Cleared before the call, because the option's action may close the popup; the local
        // pointer carries the option through.
        m_touchedButton = nullptr;
        // The option may close the popup.
        const gx::GxRetainRef self(this);
        option->touchEnded(touch, event);
    }
}

void CLayerFilter::touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) {
    if (GxControlButton* option = m_touchedButton) {
        m_touchedButton = nullptr;
        option->touchCancelled(touch, event);
    }
}

void CLayerFilter::onOptionButton(gx::GxObject* sender, unsigned int) {
    onOptionChosen(sender);
}

void CLayerFilter::onCloseButton(gx::GxObject*, unsigned int) {
    close();
}

// Runs the callback for the first choice only; m_chosen turns later taps into a bare click sound.
// Without a callback nothing is chosen and the popup stays open.
void CLayerFilter::onOptionChosen(gx::GxObject* sender) {
    CAudio::getInstance()->playEffect("click_normal");
    auto* option = dynamic_cast<gx::GxNode*>(sender);
    if (!m_callback || !option || m_chosen) {
        return;
    }
    // Set before the callback runs, so a further choice arriving during the call is refused as
    // well.
    m_chosen = true;
    // The caller may close windows of its own: the popup and the call are held until it returns.
    const gx::GxRetainRef self(this);
    const gx::GxRetainRef held(m_callback);
    auto* callback = static_cast<gx::GxCallFuncO*>(m_callback.get());
    // The index travels as the callback's one object and replaces whatever object the caller had
    // put there.
    callback->setObject(gx::GxInteger::create(option->getTag()));
    callback->execute();
    // Closing also plays its own sound, so a choice is heard as "click_normal" and, after the
    // callback, "click_02".
    close();
}

void CLayerFilter::close() {
    CAudio::getInstance()->playEffect("click_02");
    CommonUtils::closeWindowIfTop(this);
}
