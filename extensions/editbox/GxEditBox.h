#pragma once

#include <string>

#include "engine/input/GxIMEDelegate.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/editbox/GxEditBoxImpl.h"

namespace gx::extension {

class GxEditBoxDelegate;

// A one-line text entry drawn as a button over a nine-slice background. While not edited it shows its
// text (or its placeholder) as labels; a tap (the button's release rule) lays the platform's text field
// over it and opens the keyboard, and when the keyboard would cover the box the view slides up by as
// much (plus 4 points) until the keyboard goes. Every edit box hears the keyboard notices; it takes no
// text through the text-input dispatcher itself (its field does). Main thread only.
class GxEditBox : public GxControlButton, public GxIMEDelegate {
public:
    // The pressed and disabled sprites may be null. Null when the box cannot be made.
    static GxEditBox* create(const GxSize& size, GxScale9Sprite* normalSprite,
                             GxScale9Sprite* pressedSprite = nullptr,
                             GxScale9Sprite* disabledSprite = nullptr);

    ~GxEditBox() override;

    virtual bool initWithSizeAndBackgroundSprite(const GxSize& size, GxScale9Sprite* normalSprite);

    // Null is ignored.
    void setText(const char* text);
    // The text field's text.
    const char* getText();
    // Null is ignored.
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() const { return m_placeholder.c_str(); }
    // A null name is kept but not passed on.
    void setFont(const char* fontName, int fontSize);
    void setFontColor(const gxColor3B& color);
    void setPlaceholderFontColor(const gxColor3B& color);
    void setInputMode(int inputMode);
    void setInputFlag(int inputFlag);
    // Below 0: no limit. Counted in UTF-16 units, as the phone's text field counts.
    void setMaxLength(int maxLength);
    int getMaxLength() const { return m_maxLength; }
    void setReturnType(int returnType);
    void setDelegate(GxEditBoxDelegate* delegate);
    GxEditBoxDelegate* getDelegate() const { return m_delegate; }
    GxEditBoxImpl* getImpl() const { return m_impl; }
    // Opens the keyboard: the touch-up-inside action.
    void touchDownAction(GxObject* sender, unsigned int controlEvent);

    void setPosition(const GxPoint& position) override;
    using GxControlButton::setPosition;
    void setVisible(bool visible) override;
    void setContentSize(const GxSize& size) override;
    void setAnchorPoint(const GxPoint& anchorPoint) override;
    void visit() override;
    void onEnter() override;
    // Leaving the stage closes the keyboard.
    void onExit() override;

    // Slides the view when the keyboard would cover the box, and back when it goes.
    void keyboardWillShow(KeyboardNotificationInfo& info) override;
    void keyboardDidShow(KeyboardNotificationInfo& info) override {}
    void keyboardWillHide(KeyboardNotificationInfo& info) override;
    void keyboardDidHide(KeyboardNotificationInfo& info) override {}

    // How far the view was moved up for the keyboard, in points.
    float getAdjustHeight() const { return m_adjustHeight; }

protected:
    GxEditBox() = default;

private:
    GxEditBoxImpl* m_impl = nullptr;  // owned
    GxEditBoxDelegate* m_delegate = nullptr;
    int m_inputMode = kGxEditBoxInputModeSingleLine;
    int m_inputFlag = kGxEditBoxInputFlagInitialCapsAllCharacters;
    int m_keyboardReturnType = kGxKeyboardReturnTypeDefault;
    std::string m_text;
    std::string m_placeholder;
    std::string m_fontName;
    std::string m_placeholderFontName;
    int m_fontSize = -1;
    int m_placeholderFontSize = -1;
    gxColor3B m_textColor{255, 255, 255};
    gxColor3B m_placeholderColor{166, 166, 166};
    int m_maxLength = 0;
    float m_adjustHeight = 0.0f;
};

}  // namespace gx::extension
