/*
 * Backs an edit box with two labels and a platform text field, one or the other showing at a time.
 * Opening the keyboard hides the labels, lays the field over the box and makes it first responder;
 * the field then asks this class whether it may begin, change and end, and the delegate is told
 * from those answers. When editing ends, the field's text goes back to the labels. The field holds
 * the only copy of the text, and initWithSize must succeed before the other calls, since most of
 * them use the field unchecked.
 */
#include "extensions/editbox/GxEditBoxImplLinux.h"

#include "engine/GxDirector.h"
#include "engine/base/GxAffineTransform.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxUtf.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxEGLView.h"
#include "extensions/editbox/GxEditBox.h"
#include "extensions/editbox/GxEditBoxDelegate.h"

namespace gx::extension {

namespace {

// Above everything else the box holds.
constexpr int kLabelZOrder = 9999;
// The labels' text starts this far in from the box's edge.
constexpr float kLabelInset = 5.0f;
const gxColor3B kWhite{255, 255, 255};
const gxColor3B kPlaceholderGrey{166, 166, 166};

// The label is retained besides being a child of the box, so the pointer stays good whatever the
// box does with its children. The destructor gives that reference back.
GxLabelTTF* inactiveLabel(GxEditBox* box, const gxColor3B& color) {
    GxLabelTTF* label = GxLabelTTF::create("", "", 0.0f);
    label->setAnchorPoint(GxPoint(0.0f, 0.5f));
    label->setColor(color);
    box->addChild(label, kLabelZOrder);
    label->retain();
    return label;
}

}  // namespace

GxEditBoxImpl* createSystemEditBox(GxEditBox* editBox) {
    return new GxEditBoxImplLinux(editBox);
}

GxEditBoxImplLinux::GxEditBoxImplLinux(GxEditBox* editBox) : GxEditBoxImpl(editBox) {
    // The scale is read once, here; without a view it stays 1.
    if (EAGLView* view = EAGLView::sharedEGLView()) {
        m_contentScale = view->getContentScaleFactor();
    }
}

GxEditBoxImplLinux::~GxEditBoxImplLinux() {
    // The box may still hold the field as a child after the release below, so the field must first
    // forget this object or it could call into freed memory.
    if (m_textField) {
        m_textField->setDelegate(nullptr);
    }
    gxReleaseNull(m_textField);
    gxReleaseNull(m_label);
    gxReleaseNull(m_placeholderLabel);
}

bool GxEditBoxImplLinux::initWithSize(const GxSize& size) {
    GxTextField* field = GxTextField::create(size);
    if (!field) {
        return false;
    }
    gxAssignRetained(m_textField, field);
    m_textField->setDelegate(this);
    m_editBox->addChild(m_textField, kLabelZOrder);

    // Both labels must exist before setFont and setContentSize run, as those use them unchecked.
    // The placeholder stays visible and the text label hidden until a text is set.
    m_label = inactiveLabel(m_editBox, kWhite);
    m_label->setVisible(false);
    m_placeholderLabel = inactiveLabel(m_editBox, kPlaceholderGrey);
    // Two thirds of the height, cut to a whole number: a box 40 high gets size 26.
    const int fontSize = static_cast<int>(size.height * 2.0f / 3.0f);
    setFont(m_textField->getFontName().c_str(), fontSize);
    setPlaceholderFont(m_textField->getFontName().c_str(), fontSize);
    setContentSize(size);
    return true;
}

void GxEditBoxImplLinux::setFont(const char* fontName, int fontSize) {
    const char* name = fontName ? fontName : "";
    const float size = static_cast<float>(fontSize);
    m_textField->setFont(name, size);
    // The field is given an empty name as it is, but the labels need a real font, so they fall
    // back to the system one.
    const char* labelFont = *name ? name : GxTextField::kSystemFontName;
    for (GxLabelTTF* label : {m_label, m_placeholderLabel}) {
        label->setFontName(labelFont);
        label->setFontSize(size);
    }
}

void GxEditBoxImplLinux::setFontColor(const gxColor3B& color) {
    m_textField->setTextColor(color);
    m_label->setColor(color);
}

void GxEditBoxImplLinux::setPlaceholderFontColor(const gxColor3B& color) {
    m_placeholderLabel->setColor(color);
}

void GxEditBoxImplLinux::setInputMode(int inputMode) {
    m_textField->setKeyboardType(inputMode);
}

void GxEditBoxImplLinux::setInputFlag(int inputFlag) {
    // A flag only switches its setting on, so calls add up: password followed by sensitive leaves
    // both in force. The three capitals flags share one setting, where the last call wins.
    switch (inputFlag) {
        case kGxEditBoxInputFlagPassword:
            m_textField->setSecureTextEntry(true);
            break;
        case kGxEditBoxInputFlagSensitive:
            m_textField->setAutocorrection(false);
            break;
        case kGxEditBoxInputFlagInitialCapsWord:
        case kGxEditBoxInputFlagInitialCapsSentence:
        case kGxEditBoxInputFlagInitialCapsAllCharacters:
            m_textField->setCapitalization(inputFlag);
            break;
        default:
            break;
    }
}

void GxEditBoxImplLinux::setReturnType(int returnType) {
    const bool known = returnType >= kGxKeyboardReturnTypeDefault && returnType <= kGxKeyboardReturnTypeGo;
    m_textField->setReturnKeyType(known ? returnType : kGxKeyboardReturnTypeDefault);
}

void GxEditBoxImplLinux::setText(const char* text) {
    m_textField->setText(text);
    // Visibility is tested rather than m_editState, because textFieldShouldEndEditing clears that
    // flag while the field still covers the box.
    if (!m_textField->isVisible()) {
        setInactiveText(text);
        const bool empty = m_textField->getText().empty();
        m_label->setVisible(!empty);
        m_placeholderLabel->setVisible(empty);
    }
}

const char* GxEditBoxImplLinux::getText() {
    // The pointer is good only until the field's text changes; copy the text to keep it longer.
    return m_textField->getText().c_str();
}

void GxEditBoxImplLinux::setPlaceHolder(const char* text) {
    m_textField->setPlaceholder(text);
    m_placeholderLabel->setString(text);
}

void GxEditBoxImplLinux::doAnimationWhenKeyboardMove(float duration, float distance) {
    // Every box hears the keyboard, so without this test boxes not being edited would push the
    // view up too. A negative distance passes even when m_editState is already false, so the view
    // can return.
    if (!m_editState && distance >= 0.0f) {
        return;
    }
    if (EAGLView* view = EAGLView::sharedEGLView()) {
        view->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
    }
}

void GxEditBoxImplLinux::openKeyboard() {
    m_label->setVisible(false);
    m_placeholderLabel->setVisible(false);
    // The field is placed before it is shown and takes the keyboard, so it starts at the box's
    // current position.
    adjustTextFieldPosition();
    m_textField->setVisible(true);
    m_textField->becomeFirstResponder();
}

void GxEditBoxImplLinux::closeKeyboard() {
    m_textField->resignFirstResponder();
}

void GxEditBoxImplLinux::setPosition(const GxPoint& position) {
    m_position = position;
    adjustTextFieldPosition();
}

void GxEditBoxImplLinux::setContentSize(const GxSize& size) {
    m_contentSize = size;
    placeInactiveLabels();
    m_textField->setContentSize(size);
    adjustTextFieldPosition();
}

void GxEditBoxImplLinux::setAnchorPoint(const GxPoint& anchorPoint) {
    m_anchorPoint = anchorPoint;
    adjustTextFieldPosition();
}

void GxEditBoxImplLinux::onEnter() {
    // The box may have a new parent or place by now, which changes its world transform.
    adjustTextFieldPosition();
    setInactiveText(getText());
}

void GxEditBoxImplLinux::onEndEditing() {
    m_textField->setVisible(false);
    if (m_textField->getText().empty()) {
        m_label->setVisible(false);
        m_placeholderLabel->setVisible(true);
    } else {
        m_label->setVisible(true);
        m_placeholderLabel->setVisible(false);
        setInactiveText(getText());
    }
}

// The field's questions

bool GxEditBoxImplLinux::textFieldShouldBeginEditing(GxTextField*) {
    // Set before the keyboard check and the delegate call, so isEditing is already true for both.
    m_editState = true;
    EAGLView* view = EAGLView::sharedEGLView();
    if (view && view->isKeyboardShown()) {
        // The keyboard is up for another box: every box measures itself against it again, this one now
        // editing, once the change of field is over.
        GxDirector::sharedDirector()->performAfterDelay(
            [] {
                // Nothing is captured and the view is looked up again, since this box or the view
                // may be gone when the call runs.
                if (EAGLView* shared = EAGLView::sharedEGLView()) {
                    shared->doAnimationWhenAnotherEditBeClicked();
                }
            },
            0.0f);
    }
    if (m_delegate) {
        m_delegate->editBoxEditingDidBegin(m_editBox);
    }
    return true;
}

bool GxEditBoxImplLinux::textFieldShouldEndEditing(GxTextField*) {
    // The delegate may let the box go (a window that closes on return).
    GxRetainRef keepBox(m_editBox);
    m_editState = false;
    // A copy, because getText points into the very string that setText is about to replace.
    const std::string text = getText();
    setText(text.c_str());
    if (m_delegate) {
        m_delegate->editBoxEditingDidEnd(m_editBox);
        m_delegate->editBoxReturn(m_editBox);
    }
    // Runs after the delegate, so a text it sets in its callbacks, which reaches only the field,
    // still ends up on the labels.
    onEndEditing();
    return true;
}

bool GxEditBoxImplLinux::textFieldShouldReturn(GxTextField* field) {
    if (field == m_textField) {
        field->resignFirstResponder();
    }
    // False in every case: the key only ends editing.
    return false;
}

bool GxEditBoxImplLinux::shouldChangeCharactersInRange(GxTextField*, int, int length,
                                                       const std::string& replacement) {
    if (m_maxTextLength < 0) {
        return true;
    }
    const int oldLength = gxUtf8Utf16Length(getText(), -1);
    // Length counts the replaced units. With a limit of 10 and 9 units present, inserting an emoji
    // of 2 units gives 11 and is refused; typed over one selected unit it gives 10 and is
    // accepted.
    const int newLength = oldLength - length + gxUtf8Utf16Length(replacement.c_str(), -1);
    return newLength <= m_maxTextLength;
}

void GxEditBoxImplLinux::textChanged(GxTextField*) {
    if (m_delegate) {
        m_delegate->editBoxTextChanged(m_editBox, getText());
    }
}

// Placement

void GxEditBoxImplLinux::placeInactiveLabels() {
    // With the default anchor (0, 0.5), a box of 200 by 40 puts the text at (5, 20).
    const GxPoint position(m_contentSize.width * m_anchorPoint.x + kLabelInset, m_contentSize.height * 0.5f);
    for (GxLabelTTF* label : {m_label, m_placeholderLabel}) {
        label->setAnchorPoint(m_anchorPoint);
        label->setPosition(position);
    }
}

void GxEditBoxImplLinux::setInactiveText(const char* text) {
    // For a password the argument is passed over and the field's masked text is shown, so the
    // label never holds the plain one.
    m_label->setString(m_textField->isSecureTextEntry() ? m_textField->displayedText().c_str() : text);
    // A text wider than the box is cut on the right.
    const float room = m_contentSize.width - 2.0f * kLabelInset;
    // Read after setString, so the width is that of the new text. A box 200 wide leaves room for
    // 190.
    GxRect rect = m_label->getTextureRect();
    if (rect.size.width > room) {
        rect.size.width = room;
        m_label->setTextureRect(rect);
    }
}

void GxEditBoxImplLinux::adjustTextFieldPosition() {
    EAGLView* view = EAGLView::sharedEGLView();
    if (!m_textField || !view) {
        return;
    }
    const GxSize& size = m_editBox->getContentSize();
    // World space has y pointing up, while the frame is measured from the top, so the box's top
    // edge is taken and subtracted from the view's height. A 200 by 40 box at world (100, 300),
    // with scale 2, no viewport offset, a view 960 high and content scale 1, has its corner at
    // (200, 680) and gets the frame (200, 280, 400, 80).
    const GxRect rect = GxRectApplyAffineTransform(GxRect(0.0f, 0.0f, size.width, size.height),
                                                   m_editBox->nodeToWorldTransform());
    GxEGLView* glView = GxEGLView::sharedOpenGLView();
    const GxRect& viewPort = glView->getViewPortRect();
    const float cornerX = rect.origin.x * glView->getScaleX() + viewPort.origin.x;
    const float cornerY = (rect.origin.y + rect.size.height) * glView->getScaleY() + viewPort.origin.y;
    m_textField->setFrame(GxRect(cornerX / m_contentScale,
                                 (static_cast<float>(view->getHeight()) - cornerY) / m_contentScale,
                                 m_contentSize.width * glView->getScaleX() / m_contentScale,
                                 m_contentSize.height * glView->getScaleY() / m_contentScale));
}

}  // namespace gx::extension
