#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"
#include "extensions/editbox/GxEditBoxDelegate.h"

namespace gx {
class GxLabelTTF;
namespace extension {
class GxControlButton;
class GxEditBox;
}  // namespace extension
}  // namespace gx

// The rename dialog: an edit box over the current name, the rules, the price (one free rename, then 100
// gems) and confirm and cancel. Confirm checks the typed name (its length, its characters, that it
// changed) and asks CLayerNewNameConfirm; that one's confirm sends the rename ("user/SetName") with touches
// locked until the server's answer comes back here: success stores name and gems, closes the dialog and
// tells the server's name (CLayerNewNameAlert); a refusal, or the rename given up at its error popup, says
// "改名失败" and the dialog stays. A window
// on the stack; modal. Main thread only.
class CLayerChangeName : public gx::GxLayer, public gx::extension::GxEditBoxDelegate {
public:
    static constexpr const char* kLengthText = "输入需要在3到8个字之间";
    static constexpr const char* kCharactersText = "输入不能包含特殊字符";
    static constexpr const char* kUnchangedText = "输入名字和原名一样";
    static constexpr const char* kRefusedText = "改名失败";
    // A rename after the free one costs this many gems (the server decides; this is only shown).
    static constexpr int kRenamePrice = 100;

    // The window factory; the argument is not read.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    // Why the name cannot replace current, as the toast says it, checked in this order: its length in
    // UTF-16 units (3 to 8), its characters (none of % & ' , ; = ? $ " nor the server's separators # | ^,
    // nor a control character; not empty), that it differs from current. Null when it can.
    static const char* nameProblem(const std::string& name, const std::string& current);

    // Registers the touch handler and hears the server's two answers.
    void onEnter() override;
    // Stops hearing them; a lock still held for an answer that will not reach the dialog goes back.
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}

    // Confirm is out of reach while the box is edited.
    void editBoxEditingDidBegin(gx::extension::GxEditBox* editBox) override;
    // The typed text becomes the new name; confirm can be pressed again.
    void editBoxEditingDidEnd(gx::extension::GxEditBox* editBox) override;
    void editBoxTextChanged(gx::extension::GxEditBox*, const std::string&) override {}
    void editBoxReturn(gx::extension::GxEditBox*) override {}

    void onConfirm(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);
    void onCancel(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);
    // The confirmation's action: the rename goes to the server, touches locked until its answer.
    void sendRename();
    // "SetNameSucess": the new name, "#", the gems left.
    void onRenameSuccess(gx::GxObject* message);
    // "SetNameError".
    void onRenameError(gx::GxObject* message);

    const std::string& getNewName() const { return m_newName; }
    gx::extension::GxEditBox* getEditBox() const { return m_editBox; }
    gx::extension::GxControlButton* getConfirmButton() const { return m_confirmButton; }
    gx::extension::GxControlButton* getCancelButton() const { return m_cancelButton; }
    gx::GxLabelTTF* getConfirmLabel() const { return m_confirmLabel; }
    gx::GxNode* getPriceNode() const { return m_priceNode; }
    bool isWaitingForAnswer() const { return m_holdsTouchLock; }

private:
    CLayerChangeName() = default;
    bool initWithPriority(int touchPriority);
    void buildLayout();
    void buildPriceLine();
    void releaseTouchLock();

    int m_touchPriority = 0;
    int m_buttonPriority = 0;
    gx::GxNode* m_content = nullptr;
    gx::GxNode* m_priceNode = nullptr;
    gx::extension::GxEditBox* m_editBox = nullptr;
    std::string m_newName;
    gx::extension::GxControlButton* m_confirmButton = nullptr;
    gx::extension::GxControlButton* m_cancelButton = nullptr;
    gx::GxLabelTTF* m_confirmLabel = nullptr;
    // The lock sendRename took, until the answer (or the dialog's leaving) gives it back.
    bool m_holdsTouchLock = false;
};
