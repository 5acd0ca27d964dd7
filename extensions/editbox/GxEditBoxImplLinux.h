#pragma once

#include <string>

#include "engine/platform/linux/GxTextField.h"
#include "extensions/editbox/GxEditBoxImpl.h"

namespace gx {
class GxLabelTTF;
}

namespace gx::extension {

// The edit box over the platform's text field (GxTextField, drawn by the engine over SDL's text input).
// While not editing two labels of the box show its text, with bullets for a password, or its placeholder;
// while editing the field lies over the box, holds the keyboard and reports to the box's delegate. It
// answers the field's questions: editing may always begin and end, the return key ends it, and an edit
// that would pass the maximum length is refused whole. Main thread only.
class GxEditBoxImplLinux : public GxEditBoxImpl, public GxTextFieldDelegate {
public:
    explicit GxEditBoxImplLinux(GxEditBox* editBox);
    ~GxEditBoxImplLinux() override;

    bool initWithSize(const GxSize& size) override;
    void setFont(const char* fontName, int fontSize) override;
    void setFontColor(const gxColor3B& color) override;
    // The placeholder keeps the text's font.
    void setPlaceholderFont(const char* fontName, int fontSize) override {}
    void setPlaceholderFontColor(const gxColor3B& color) override;
    void setInputMode(int inputMode) override;
    void setInputFlag(int inputFlag) override;
    void setMaxLength(int maxLength) override { m_maxTextLength = maxLength; }
    int getMaxLength() override { return m_maxTextLength; }
    void setReturnType(int returnType) override;
    bool isEditing() override { return m_editState; }
    // While editing only the field changes; the labels follow when editing ends.
    void setText(const char* text) override;
    const char* getText() override;
    void setPlaceHolder(const char* text) override;
    // Only while editing, or to move back (a negative distance).
    void doAnimationWhenKeyboardMove(float duration, float distance) override;
    void openKeyboard() override;
    void closeKeyboard() override;
    void setPosition(const GxPoint& position) override;
    void setVisible(bool visible) override {}
    void setContentSize(const GxSize& size) override;
    void setAnchorPoint(const GxPoint& anchorPoint) override;
    void visit() override {}
    void onEnter() override;
    void onEndEditing() override;

    bool textFieldShouldBeginEditing(GxTextField* field) override;
    bool textFieldShouldEndEditing(GxTextField* field) override;
    bool textFieldShouldReturn(GxTextField* field) override;
    bool shouldChangeCharactersInRange(GxTextField* field, int location, int length,
                                       const std::string& replacement) override;
    void textChanged(GxTextField* field) override;

    GxTextField* getTextField() const { return m_textField; }
    GxLabelTTF* getLabel() const { return m_label; }
    GxLabelTTF* getPlaceholderLabel() const { return m_placeholderLabel; }

private:
    void placeInactiveLabels();
    void setInactiveText(const char* text);
    // Where the field lies on the window, for the input method.
    void adjustTextFieldPosition();

    GxLabelTTF* m_label = nullptr;             // retained; a child of the box
    GxLabelTTF* m_placeholderLabel = nullptr;  // retained; a child of the box
    GxTextField* m_textField = nullptr;        // retained; a child of the box
    GxSize m_contentSize;
    GxPoint m_position;
    GxPoint m_anchorPoint{0.0f, 0.5f};
    bool m_editState = false;
    int m_maxTextLength = -1;
    float m_contentScale = 1.0f;
};

}  // namespace gx::extension
