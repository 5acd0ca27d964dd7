#pragma once

#include <functional>

#include "engine/nodes/GxLayer.h"

class DialogData;

namespace gx {
class GxLabelTTF;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// The message box: the shared popup panel with a title, one line of text and an OK and a cancel button,
// whose texts and actions come from a DialogData. Not a window: its creator adds it where it should stand
// (the current page, above every window), and it takes itself away when a button is pressed. It grows
// in when it enters and shrinks away in 0.16 s: cancel's action runs at the press, OK's when the shrink
// has ended. The first press disables both buttons, so only one answer counts. Modal: it swallows every
// touch at its priority, its buttons one step before it. No sounds. Main thread only.
class BaseDialog : public gx::GxLayer {
public:
    // Autoreleased. Null data leaves the labels empty and both buttons only closing.
    static BaseDialog* create(DialogData* data, int touchPriority);
    ~BaseDialog() override;

    void onEnter() override;
    // Grows in: 0.2 to 1.1, 0.95 and 1.
    void onEnterTransitionDidFinish() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    // The texts and copies of the actions; without a cancel action the dialog has one OK button in the
    // middle. Null changes nothing.
    virtual void setData(DialogData* data);
    // The OK button: closes, then runs the OK action.
    virtual void onOk();
    // The cancel button: runs the cancel action, then closes.
    virtual void onCancel();
    // Runs what the close leaves to its end (the OK action after OK); called by the close.
    virtual void runExtraCallback();

    gx::GxLabelTTF* getTitleLabel() const { return m_titleLabel; }
    gx::GxLabelTTF* getTextLabel() const { return m_textLabel; }
    gx::GxLabelTTF* getOkLabel() const { return m_okLabel; }
    gx::GxLabelTTF* getCancelLabel() const { return m_cancelLabel; }
    gx::extension::GxControlButton* getOkButton() const { return m_okButton; }
    // Null once removed for a dialog without a cancel action.
    gx::extension::GxControlButton* getCancelButton() const;
    // The node the grow and shrink scale, at the design centre.
    gx::GxNode* getContentRoot() const { return m_contentRoot; }
    bool isClosing() const { return m_closing; }

private:
    BaseDialog() = default;
    bool init(DialogData* data, int touchPriority);
    void buildLayout();
    gx::extension::GxControlButton* makeButton(gx::GxLabelTTF* label, float x, gx::GxControlSelector action);
    // Both buttons off, then the shrink, the extra callback and the removal. False when already closing.
    bool beginClose();
    void close();
    void onOkButton(gx::GxObject* sender, unsigned int event);
    void onCancelButton(gx::GxObject* sender, unsigned int event);
    void removeSelf();

    int m_buttonPriority = 0;
    gx::GxNode* m_contentRoot = nullptr;
    gx::GxLabelTTF* m_titleLabel = nullptr;
    gx::GxLabelTTF* m_textLabel = nullptr;
    gx::GxLabelTTF* m_okLabel = nullptr;
    gx::GxLabelTTF* m_cancelLabel = nullptr;
    gx::extension::GxControlButton* m_okButton = nullptr;
    gx::extension::GxControlButton* m_cancelButton = nullptr;
    std::function<void()> m_okCallback;
    std::function<void()> m_cancelCallback;
    std::function<void()> m_extraCallback;
    bool m_closing = false;
};
