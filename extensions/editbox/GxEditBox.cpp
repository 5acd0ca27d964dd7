/*
 * Builds a text field on top of the button: a tap opens the keyboard of a platform implementation,
 * which also holds the live text. Settings are stored here and passed straight on to it. Position,
 * size, anchor and visibility go to the button first and then to the implementation, if there is
 * one yet, because the button's own set-up already calls these overrides. When the keyboard would
 * cover the box, the view slides by a computed height.
 */
#include "extensions/editbox/GxEditBox.h"

#include "engine/base/GxAffineTransform.h"
#include "extensions/editbox/GxEditBoxDelegate.h"

namespace gx::extension {

namespace {

// The keyboard keeps this far below a box it slides the view for.
constexpr float kKeyboardMargin = 4.0f;

}  // namespace

GxEditBox* GxEditBox::create(const GxSize& size, GxScale9Sprite* normalSprite, GxScale9Sprite* pressedSprite,
                             GxScale9Sprite* disabledSprite) {
    auto* box = new GxEditBox();
    if (!gxAutoreleaseIfInit(box, box->initWithSizeAndBackgroundSprite(size, normalSprite))) {
        return nullptr;
    }
    // Added after the init method, which creates the tables they go into. A state left out here
    // shows the normal background.
    if (pressedSprite) {
        box->setBackgroundSpriteForState(pressedSprite, GxControlStateHighlighted);
    }
    if (disabledSprite) {
        box->setBackgroundSpriteForState(disabledSprite, GxControlStateDisabled);
    }
    return box;
}

GxEditBox::~GxEditBox() {
    delete m_impl;
}

bool GxEditBox::initWithSizeAndBackgroundSprite(const GxSize& size, GxScale9Sprite* normalSprite) {
    // The button comes first and the implementation second; the calls further down rely on both.
    if (!initWithBackgroundSprite(normalSprite)) {
        return false;
    }
    m_impl = createSystemEditBox(this);
    if (!m_impl || !m_impl->initWithSize(size)) {
        return false;
    }
    setZoomOnTouchDown(false);
    // Lays the button out, and the setContentSize override passes the resulting size to the
    // implementation.
    setPreferredSize(size);
    setPosition(GxPointZero);
    // Despite the handler's name, the keyboard opens when the finger is lifted, which includes a
    // short press released outside the box.
    addTargetWithActionForControlEvents(this, gxSelector(&GxEditBox::touchDownAction),
                                        GxControlEventTouchUpInside);
    return true;
}

void GxEditBox::touchDownAction(GxObject*, unsigned int) {
    m_impl->openKeyboard();
}

void GxEditBox::setText(const char* text) {
    if (!text) {
        return;
    }
    m_text = text;
    m_impl->setText(text);
}

const char* GxEditBox::getText() {
    // Asks the implementation, not m_text, so that text typed by the user is returned.
    const char* text = m_impl ? m_impl->getText() : nullptr;
    return text ? text : "";
}

void GxEditBox::setPlaceHolder(const char* text) {
    if (!text) {
        return;
    }
    m_placeholder = text;
    m_impl->setPlaceHolder(text);
}

void GxEditBox::setFont(const char* fontName, int fontSize) {
    m_fontName = fontName ? fontName : "";
    m_fontSize = fontSize;
    // A null name clears the stored name and stores the size, but the implementation keeps its
    // present font.
    if (fontName) {
        m_impl->setFont(fontName, fontSize);
    }
}

void GxEditBox::setFontColor(const gxColor3B& color) {
    m_textColor = color;
    m_impl->setFontColor(color);
}

void GxEditBox::setPlaceholderFontColor(const gxColor3B& color) {
    m_placeholderColor = color;
    m_impl->setPlaceholderFontColor(color);
}

void GxEditBox::setInputMode(int inputMode) {
    m_inputMode = inputMode;
    m_impl->setInputMode(inputMode);
}

void GxEditBox::setInputFlag(int inputFlag) {
    m_inputFlag = inputFlag;
    m_impl->setInputFlag(inputFlag);
}

void GxEditBox::setMaxLength(int maxLength) {
    m_maxLength = maxLength;
    m_impl->setMaxLength(maxLength);
}

void GxEditBox::setReturnType(int returnType) {
    m_keyboardReturnType = returnType;
    m_impl->setReturnType(returnType);
}

void GxEditBox::setDelegate(GxEditBoxDelegate* delegate) {
    m_delegate = delegate;
    m_impl->setDelegate(delegate);
}

// The node's operations reach the implementation once it exists (the button's set-up comes first).

void GxEditBox::setPosition(const GxPoint& position) {
    GxControlButton::setPosition(position);
    if (m_impl) {
        m_impl->setPosition(position);
    }
}

void GxEditBox::setVisible(bool visible) {
    GxControlButton::setVisible(visible);
    if (m_impl) {
        m_impl->setVisible(visible);
    }
}

void GxEditBox::setContentSize(const GxSize& size) {
    GxControlButton::setContentSize(size);
    if (m_impl) {
        m_impl->setContentSize(size);
    }
}

void GxEditBox::setAnchorPoint(const GxPoint& anchorPoint) {
    GxControlButton::setAnchorPoint(anchorPoint);
    if (m_impl) {
        m_impl->setAnchorPoint(anchorPoint);
    }
}

void GxEditBox::visit() {
    GxControlButton::visit();
    if (m_impl) {
        m_impl->visit();
    }
}

void GxEditBox::onEnter() {
    GxControlButton::onEnter();
    if (m_impl) {
        m_impl->onEnter();
    }
}

void GxEditBox::onExit() {
    GxControlButton::onExit();
    // Keeps the keyboard from staying open for a box that has left the running scene.
    if (m_impl) {
        m_impl->closeKeyboard();
    }
}

// The keyboard

void GxEditBox::keyboardWillShow(KeyboardNotificationInfo& info) {
    m_impl->setPosition(getPosition());
    const GxSize& size = getContentSize();
    GxRect rect =
        GxRectApplyAffineTransform(GxRect(0.0f, 0.0f, size.width, size.height), nodeToWorldTransform());
    // Only the origin moves, so the whole rectangle shifts down and its lower edge includes the
    // margin.
    rect.origin.y -= kKeyboardMargin;
    if (!rect.intersectsRect(info.end)) {
        return;
    }
    // From the keyboard's top edge down to the lowered box edge: with the keyboard's top at 300
    // and the box's bottom at 104, the edge is 100 and the slide is 200. The value is kept because
    // keyboardWillHide passes it on negated.
    m_adjustHeight = info.end.getMaxY() - rect.getMinY();
    m_impl->doAnimationWhenKeyboardMove(info.duration, m_adjustHeight);
}

void GxEditBox::keyboardWillHide(KeyboardNotificationInfo& info) {
    m_impl->doAnimationWhenKeyboardMove(info.duration, -m_adjustHeight);
}

}  // namespace gx::extension
