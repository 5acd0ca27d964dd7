#pragma once

#include <string>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"
#include "engine/input/GxIMEDelegate.h"
#include "engine/nodes/GxNode.h"

namespace gx {

class GxLabelTTF;
class GxLayerColor;
class GxTextField;

// What a text field asks and tells its owner. Ranges count UTF-16 units of the field's text.
class GxTextFieldDelegate {
public:
    virtual ~GxTextFieldDelegate() = default;

    virtual bool textFieldShouldBeginEditing(GxTextField* field) { return true; }
    virtual bool textFieldShouldEndEditing(GxTextField* field) { return true; }
    // The return key; nothing is inserted whatever the answer.
    virtual bool textFieldShouldReturn(GxTextField* field) { return true; }
    // Whether the units [location, location + length) may become replacement (UTF-8).
    virtual bool shouldChangeCharactersInRange(GxTextField* field, int location, int length,
                                               const std::string& replacement) {
        return true;
    }
    // The text changed by typing or deleting (not by setText).
    virtual void textChanged(GxTextField* field) {}
};

// The platform's one-line text field, which the phone's toolkit would draw: here a node drawn by the
// engine, a label of the text (or of its placeholder while empty) and a caret after it, inset 5 points
// from the field's box. While first responder it is the text-input delegate attached to the keyboard:
// typed and committed text is appended, Backspace removes the last character and Return asks the
// delegate, with composed text shown after the text until it is committed. A secure field shows one bullet
// per character and takes no composition. Main thread only.
class GxTextField : public GxNode, public GxIMEDelegate {
public:
    // The inner margin on every side, in points.
    static constexpr float kInset = 5.0f;

    // Hidden, white text in the system font at 2/3 of the height.
    static GxTextField* create(const GxSize& size);
    ~GxTextField() override;

    void setContentSize(const GxSize& size) override;
    // Shows the composition in progress before drawing.
    void visit() override;

    void setDelegate(GxTextFieldDelegate* delegate) { m_delegate = delegate; }
    // Where the field lies on the window, in window points (origin top left): the input method places
    // its candidates there.
    void setFrame(const GxRect& frame) { m_frame = frame; }
    const GxRect& getFrame() const { return m_frame; }

    void setText(const char* text);
    const std::string& getText() const { return m_text; }
    void setPlaceholder(const char* text);
    const std::string& getPlaceholder() const { return m_placeholder; }
    // An empty name is the system font.
    void setFont(const char* fontName, float size);
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }
    void setTextColor(const gxColor3B& color);
    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return m_secure; }
    // The phone's keyboard kinds, return keys and input settings: kept, and shown by no keyboard here.
    void setKeyboardType(int type) { m_keyboardType = type; }
    int getKeyboardType() const { return m_keyboardType; }
    void setReturnKeyType(int type) { m_returnKeyType = type; }
    int getReturnKeyType() const { return m_returnKeyType; }
    void setAutocorrection(bool on) { m_autocorrection = on; }
    void setCapitalization(int type) { m_capitalization = type; }
    // What the field shows in place of the text: the text, or a bullet per character when secure.
    std::string displayedText() const;

    // Asks the delegate, ends the editing of the field that held the keyboard, attaches to the keyboard
    // and opens it. False when the delegate refuses or there is no platform view.
    bool becomeFirstResponder();
    // Asks the delegate, lets the keyboard go and closes it. False when the delegate refuses.
    bool resignFirstResponder();
    bool isFirstResponder() const { return m_firstResponder; }

    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, int length) override;
    void deleteBackward() override;
    const char* getContentText() override { return m_text.c_str(); }

    // The label that shows the text and the caret, for those who look at what the field shows.
    GxLabelTTF* getLabel() const { return m_label; }
    GxNode* getCaret() const;

    // The font of fields whose font name is empty.
    static constexpr const char* kSystemFontName = "Helvetica";

private:
    GxTextField() = default;
    bool initWithSize(const GxSize& size);

    // Asks the delegate, then lets go; a field taking over from this one leaves the keyboard open.
    bool endEditing(bool closeKeyboard);
    // Detaches from the keyboard, asking nobody.
    void letGo(bool closeKeyboard);
    // Replaces the units [location, location + length) when the delegate agrees.
    bool replace(std::size_t byteStart, const std::string& replacement);
    void refresh();

    GxTextFieldDelegate* m_delegate = nullptr;
    GxRect m_frame;
    std::string m_text;
    std::string m_placeholder;
    std::string m_shownMarkedText;
    std::string m_fontName;
    float m_fontSize = 0.0f;
    gxColor3B m_textColor{255, 255, 255};
    bool m_secure = false;
    int m_keyboardType = 0;
    int m_returnKeyType = 0;
    bool m_autocorrection = true;
    int m_capitalization = 0;
    bool m_firstResponder = false;
    bool m_ending = false;
    GxLabelTTF* m_label = nullptr;    // a child
    GxLayerColor* m_caret = nullptr;  // a child
};

}  // namespace gx
