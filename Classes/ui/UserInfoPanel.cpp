/*
 * Runs a touchable panel made of a frame and a plus on its left edge. init makes the pictures and
 * then calls buildContent; on stage, the panel listens for touches and for the user-info
 * notification, which leads to refresh. A touch on the panel shows the pressed plus, and lifting
 * it there calls onPlusClicked. onExit takes back both registrations.
 */
#include "Classes/ui/UserInfoPanel.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"

namespace {

// The least room between a number and the icon after it.
constexpr float kNumberGap = 2.0f;

}  // namespace

bool UserInfoPanel::init() {
    if (!GxLayer::init()) {
        return false;
    }
    m_frame = gx::GxSprite::create(kFramePicture);
    addChild(m_frame);
    m_plus = gx::GxSprite::create(kPlusPicture);
    addChild(m_plus);
    m_pressedPlus = gx::GxSprite::create(kPressedPlusPicture);
    m_pressedPlus->setVisible(false);
    addChild(m_pressedPlus);
    // The frame is centred on the panel's origin, so minus half its width is its left edge: -100
    // for a frame 200 wide.
    m_plus->setPosition(gx::GxPoint(-0.5f * m_frame->getContentSize().width, -1.0f));
    m_pressedPlus->setPosition(m_plus->getPosition());
    // Comes after the frame is made, because addIcon reads the frame's width.
    buildContent();
    return true;
}

void UserInfoPanel::onEnter() {
    GxLayer::onEnter();
    auto* parentLayer = dynamic_cast<gx::GxLayer*>(getParent());
    // Lower numbers are asked first, so the panel goes before its parent layer: a parent at -128
    // gives -129. This is worked out on entering because the parent is not known in init.
    setTouchPriority(parentLayer ? parentLayer->getTouchPriority() - 1 : 0);
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                                false);
    m_registered = true;
    gx::GxNotificationCenter::sharedNotificationCenter()->addObserver(
        this, gx::gxSelector(&UserInfoPanel::onUserInfoChanged), DB_User::kUserInfoChanged, nullptr);
}

void UserInfoPanel::onExit() {
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    GxLayer::onExit();
}

void UserInfoPanel::addIcon(const char* picture) {
    m_icon = gx::GxSprite::create(picture);
    m_icon->setPositionX(0.5f * m_frame->getContentSize().width - 36.0f);
    addChild(m_icon);
}

// Needs addIcon to have run, and takes the label as centred on its x: the room is twice the
// distance from there to the icon's left edge less the gap. With the icon's edge at 50 and the
// label at 0 that is 2 * 48 = 96, so a width of 120 is scaled by 0.8. The content size ignores the
// scale, so repeated calls do not add up, and a shorter number returns to full size.
void UserInfoPanel::fitBeforeIcon(gx::GxLabelBMFont* label) const {
    const float width = label->getContentSize().width;
    const float room = 2.0f * (m_icon->boundingBox().getMinX() - kNumberGap - label->getPositionX());
    label->setScale(width > room && width > 0.0f ? room / width : 1.0f);
}

gx::GxLabelBMFont* UserInfoPanel::numberLabel(const std::string& text, const char* font) {
    if (gx::GxLabelBMFont* label = gx::GxLabelBMFont::create(text.c_str(), font)) {
        return label;
    }
    gx::GxLog("UserInfoPanel: the font %s cannot be loaded; \"%s\" is not drawn", font, text.c_str());
    return gx::GxLabelBMFont::create(text.c_str(), "");
}

gx::GxLabelBMFont* UserInfoPanel::addNumber(int value, float x, float y) {
    gx::GxLabelBMFont* label = numberLabel(intToString(value), kWhiteFont);
    label->setPosition(gx::GxPoint(x, y));
    addChild(label);
    return label;
}

// A child's bounding box is in this panel's coordinates, so the touch is converted to them first.
// Visibility is not looked at: the plus keeps its area while the pressed picture replaces it.
bool UserInfoPanel::hits(gx::GxSprite* sprite, gx::GxTouch* touch) {
    return sprite->boundingBox().containsPoint(convertTouchToNodeSpace(touch));
}

bool UserInfoPanel::hitsPanel(gx::GxTouch* touch) {
    // The plus is drawn half outside the frame, and its whole picture answers as the frame does.
    return hits(m_frame, touch) || hits(m_plus, touch);
}

void UserInfoPanel::showPressed(bool pressed) {
    m_plus->setVisible(!pressed);
    m_pressedPlus->setVisible(pressed);
}

bool UserInfoPanel::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    m_touchedFrame = hitsPanel(touch);
    if (m_touchedFrame) {
        showPressed(true);
    }
    // False gives the touch up, and its later phases do not come here.
    return m_touchedFrame;
}

void UserInfoPanel::touchMoved(gx::GxTouch* touch, gx::GxEvent*) {
    // A finger still on the panel lets the plus go; one that has left it changes nothing.
    if (hitsPanel(touch)) {
        showPressed(false);
    }
}

void UserInfoPanel::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    showPressed(false);
    // Only the place of lifting counts, so a finger that left the panel and came back still
    // clicks.
    if (hitsPanel(touch)) {
        onPlusClicked();
    }
}

void UserInfoPanel::touchCancelled(gx::GxTouch*, gx::GxEvent*) {
    showPressed(false);
    m_touchedFrame = false;
    m_touchedPlus = false;
}

void UserInfoPanel::onUserInfoChanged(gx::GxObject*) {
    refresh();
}
