#include "engine/platform/linux/GxTextField.h"

#include <algorithm>
#include <cstring>

#include "engine/base/GxRetainRef.h"
#include "engine/base/GxUtf.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/platform/linux/EAGLView.h"

namespace gx {

namespace {

// U+25CF BLACK CIRCLE.
constexpr const char* kBullet = "\xE2\x97\x8F";
constexpr float kCaretWidth = 2.0f;
const gxColor3B kPlaceholderColor{166, 166, 166};

// A one-line field keeps no line breaks: what arrives with one (a paste, say) loses it.
std::string withoutLineBreaks(const char* text, int length) {
    std::string kept(text, static_cast<std::size_t>(length));
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](char c) { return c == '\n' || c == '\r'; }),
               kept.end());
    return kept;
}

int utf16Units(const std::string& text, std::size_t bytes) {
    return gxUtf8Utf16Length(text.c_str(), static_cast<int>(bytes));
}

}  // namespace

GxTextField* GxTextField::create(const GxSize& size) {
    auto* field = new GxTextField();
    return gxAutoreleaseIfInit(field, field->initWithSize(size));
}

bool GxTextField::initWithSize(const GxSize& size) {
    if (!GxNode::init()) {
        return false;
    }
    m_label = GxLabelTTF::create("", kSystemFontName, 12.0f);
    m_caret = GxLayerColor::create(gxColor4B{255, 255, 255, 255}, kCaretWidth, 12.0f);
    if (!m_label || !m_caret) {
        return false;
    }
    m_label->setAnchorPoint(GxPoint(0.0f, 0.5f));
    addChild(m_label);
    m_caret->ignoreAnchorPointForPosition(false);
    m_caret->setAnchorPoint(GxPoint(0.0f, 0.5f));
    addChild(m_caret);
    setVisible(false);
    setContentSize(size);
    setFont("", static_cast<float>(static_cast<int>(size.height * 2.0f / 3.0f)));
    return true;
}

GxTextField::~GxTextField() {
    // Nobody is asked: the keyboard just closes.
    letGo(true);
}

void GxTextField::setContentSize(const GxSize& size) {
    GxNode::setContentSize(size);
    refresh();
}

void GxTextField::visit() {
    if (m_firstResponder) {
        EAGLView* view = EAGLView::sharedEGLView();
        if (view && view->getMarkedText() != m_shownMarkedText) {
            refresh();
        }
    }
    GxNode::visit();
}

void GxTextField::setText(const char* text) {
    m_text = text ? withoutLineBreaks(text, static_cast<int>(std::strlen(text))) : "";
    refresh();
}

void GxTextField::setPlaceholder(const char* text) {
    m_placeholder = text ? text : "";
    refresh();
}

void GxTextField::setFont(const char* fontName, float size) {
    m_fontName = fontName ? fontName : "";
    m_fontSize = size;
    if (m_label) {
        m_label->setFontName(m_fontName.empty() ? kSystemFontName : m_fontName.c_str());
        m_label->setFontSize(size);
    }
    refresh();
}

void GxTextField::setTextColor(const gxColor3B& color) {
    m_textColor = color;
    refresh();
}

void GxTextField::setSecureTextEntry(bool secure) {
    m_secure = secure;
    if (m_firstResponder) {
        if (EAGLView* view = EAGLView::sharedEGLView()) {
            view->setCompositionEnabled(!secure);
        }
    }
    refresh();
}

std::string GxTextField::displayedText() const {
    if (!m_secure) {
        return m_text;
    }
    std::string bullets;
    const int characters = gxUtf8Length(m_text.c_str(), -1);
    for (int i = 0; i < characters; ++i) {
        bullets += kBullet;
    }
    return bullets;
}

GxNode* GxTextField::getCaret() const {
    return m_caret;
}

// The keyboard

bool GxTextField::becomeFirstResponder() {
    if (m_firstResponder) {
        return true;
    }
    EAGLView* view = EAGLView::sharedEGLView();
    GxRetainRef keep(this);
    if (!view || (m_delegate && !m_delegate->textFieldShouldBeginEditing(this))) {
        return false;
    }
    if (GxTextField* current = view->getFirstResponderField(); current && !current->endEditing(false)) {
        return false;
    }
    if (!attachWithIME()) {
        return false;
    }
    m_firstResponder = true;
    view->setFirstResponderField(this);
    view->setCompositionEnabled(!m_secure);
    view->setTextInputRect(m_frame);
    view->becomeFirstResponder();
    refresh();
    return true;
}

bool GxTextField::resignFirstResponder() {
    return endEditing(true);
}

bool GxTextField::endEditing(bool closeKeyboard) {
    // The delegate may close the keyboard again from its answer (its box leaving the stage, say).
    if (!m_firstResponder || m_ending) {
        return true;
    }
    // The delegate may let the field's owner go, and the field with it.
    GxRetainRef keep(this);
    m_ending = true;
    const bool allowed = !m_delegate || m_delegate->textFieldShouldEndEditing(this);
    m_ending = false;
    if (allowed) {
        letGo(closeKeyboard);
    }
    return allowed;
}

void GxTextField::letGo(bool closeKeyboard) {
    if (!m_firstResponder) {
        return;
    }
    m_firstResponder = false;
    detachWithIME();
    if (EAGLView* view = EAGLView::sharedEGLView(); view && view->getFirstResponderField() == this) {
        view->setFirstResponderField(nullptr);
        view->setCompositionEnabled(true);
        if (closeKeyboard) {
            view->resignFirstResponder();
        }
    }
    refresh();
}

void GxTextField::insertText(const char* text, int length) {
    if (!m_firstResponder || !text || length <= 0) {
        return;
    }
    if (length == 1 && text[0] == '\n') {
        if (m_delegate) {
            m_delegate->textFieldShouldReturn(this);
        }
        return;
    }
    const std::string typed = withoutLineBreaks(text, length);
    if (!typed.empty()) {
        replace(m_text.size(), typed);
    }
}

void GxTextField::deleteBackward() {
    if (!m_firstResponder || m_text.empty()) {
        return;
    }
    replace(
        static_cast<std::size_t>(gxUtf8LastCharacterStart(m_text.c_str(), static_cast<int>(m_text.size()))),
        "");
}

// Replaces everything from byteStart to the end: typing appends and deleting cuts the last character.
bool GxTextField::replace(std::size_t byteStart, const std::string& replacement) {
    const int location = utf16Units(m_text, byteStart);
    const int length = utf16Units(m_text, m_text.size()) - location;
    if (m_delegate && !m_delegate->shouldChangeCharactersInRange(this, location, length, replacement)) {
        return false;
    }
    m_text.replace(byteStart, std::string::npos, replacement);
    refresh();
    if (m_delegate) {
        m_delegate->textChanged(this);
    }
    return true;
}

// What the field shows

void GxTextField::refresh() {
    if (!m_label) {
        return;
    }
    std::string shown = displayedText();
    EAGLView* view = EAGLView::sharedEGLView();
    m_shownMarkedText = m_firstResponder && view ? view->getMarkedText() : "";
    shown += m_shownMarkedText;
    const bool placeholder = shown.empty();
    m_label->setString(placeholder ? m_placeholder.c_str() : shown.c_str());
    m_label->setColor(placeholder ? kPlaceholderColor : m_textColor);

    const GxSize& size = getContentSize();
    const float middle = size.height / 2.0f;
    m_label->setPosition(kInset, middle);
    // A text longer than the field shows its end, where the caret is.
    const float room = std::max(size.width - 2.0f * kInset - kCaretWidth, 0.0f);
    GxRect rect = m_label->getTextureRect();
    const float textWidth = placeholder ? 0.0f : m_label->getContentSize().width;
    if (rect.size.width > room) {
        rect.origin.x += rect.size.width - room;
        rect.size.width = room;
        m_label->setTextureRect(rect);
    }
    m_caret->setContentSize(GxSize(kCaretWidth, m_fontSize));
    m_caret->setPosition(kInset + std::min(textWidth, room), middle);
    m_caret->setColor(m_textColor);
    m_caret->setVisible(m_firstResponder);
}

}  // namespace gx
