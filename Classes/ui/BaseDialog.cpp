#include "Classes/ui/BaseDialog.h"

#include "Classes/shell/DialogData.h"

BaseDialog* BaseDialog::create(DialogData* data, int touchPriority) {
    if (!data) {
        return nullptr;
    }
    auto* dialog = new BaseDialog();
    if (!dialog->init()) {
        dialog->release();
        return nullptr;
    }
    dialog->m_data = data;
    dialog->setTouchPriority(touchPriority);
    dialog->autorelease();
    return dialog;
}

DialogData* BaseDialog::getData() const {
    return static_cast<DialogData*>(m_data.get());
}

void BaseDialog::confirm() {
    // The function may take the last reference to the dialog's parent; the dialog holds itself meanwhile.
    const gx::GxRetainRef self(this);
    if (getData()->onConfirm) {
        getData()->onConfirm();
    }
    removeFromParentAndCleanup(true);
}

void BaseDialog::cancel() {
    const gx::GxRetainRef self(this);
    if (getData()->onCancel) {
        getData()->onCancel();
    }
    removeFromParentAndCleanup(true);
}
