#pragma once

#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"

namespace gx::extension {

class GxEditBox;
class GxEditBoxDelegate;

// Input modes: the keyboard a box asks for.
enum GxEditBoxInputMode : int {
    kGxEditBoxInputModeAny = 0,
    kGxEditBoxInputModeEmailAddr = 1,
    kGxEditBoxInputModeNumeric = 2,
    kGxEditBoxInputModePhoneNumber = 3,
    kGxEditBoxInputModeUrl = 4,
    kGxEditBoxInputModeDecimal = 5,
    kGxEditBoxInputModeSingleLine = 6,
};

// Input flags: each switches one setting of the text field on.
enum GxEditBoxInputFlag : int {
    kGxEditBoxInputFlagPassword = 0,
    kGxEditBoxInputFlagSensitive = 1,
    kGxEditBoxInputFlagInitialCapsWord = 2,
    kGxEditBoxInputFlagInitialCapsSentence = 3,
    kGxEditBoxInputFlagInitialCapsAllCharacters = 4,
};

// The return key; any other value is the default key.
enum GxKeyboardReturnType : int {
    kGxKeyboardReturnTypeDefault = 0,
    kGxKeyboardReturnTypeDone = 1,
    kGxKeyboardReturnTypeSend = 2,
    kGxKeyboardReturnTypeSearch = 3,
    kGxKeyboardReturnTypeGo = 4,
};

// The platform side of an edit box: the text field laid over the box while editing, the labels that show
// the text while not, and the keyboard.
class GxEditBoxImpl {
public:
    explicit GxEditBoxImpl(GxEditBox* editBox) : m_editBox(editBox) {}
    virtual ~GxEditBoxImpl() = default;
    GxEditBoxImpl(const GxEditBoxImpl&) = delete;
    GxEditBoxImpl& operator=(const GxEditBoxImpl&) = delete;

    virtual bool initWithSize(const GxSize& size) = 0;
    virtual void setFont(const char* fontName, int fontSize) = 0;
    virtual void setFontColor(const gxColor3B& color) = 0;
    virtual void setPlaceholderFont(const char* fontName, int fontSize) = 0;
    virtual void setPlaceholderFontColor(const gxColor3B& color) = 0;
    virtual void setInputMode(int inputMode) = 0;
    virtual void setInputFlag(int inputFlag) = 0;
    virtual void setMaxLength(int maxLength) = 0;
    virtual int getMaxLength() = 0;
    virtual void setReturnType(int returnType) = 0;
    virtual bool isEditing() = 0;
    virtual void setText(const char* text) = 0;
    virtual const char* getText() = 0;
    virtual void setPlaceHolder(const char* text) = 0;
    virtual void doAnimationWhenKeyboardMove(float duration, float distance) = 0;
    virtual void openKeyboard() = 0;
    virtual void closeKeyboard() = 0;
    virtual void setPosition(const GxPoint& position) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setContentSize(const GxSize& size) = 0;
    virtual void setAnchorPoint(const GxPoint& anchorPoint) = 0;
    virtual void visit() = 0;
    virtual void onEnter() = 0;
    virtual void onEndEditing() = 0;

    void setDelegate(GxEditBoxDelegate* delegate) { m_delegate = delegate; }
    GxEditBoxDelegate* getDelegate() const { return m_delegate; }
    GxEditBox* getEditBox() const { return m_editBox; }

protected:
    GxEditBoxDelegate* m_delegate = nullptr;
    GxEditBox* m_editBox;
};

// The platform's implementation for a box.
GxEditBoxImpl* createSystemEditBox(GxEditBox* editBox);

}  // namespace gx::extension
