#include "Classes/ui/CLayerConfirmationDialog.h"

#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxString.h"

gx::GxLayer* CLayerConfirmationDialog::create(gx::GxObject* args, int touchPriority) {
    auto* dialog = new CLayerConfirmationDialog();
    if (!dialog->initWithArgs(args, touchPriority)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool CLayerConfirmationDialog::initWithArgs(gx::GxObject* args, int touchPriority) {
    auto* array = dynamic_cast<gx::GxArray*>(args);
    gx::GxString* text = array ? CommonUtils::argumentAt<gx::GxString>(array, 0) : nullptr;
    if (!GxLayer::init() || !text) {
        return false;
    }
    CommonUtils::splitMessageAndTitle(text->getCString(), m_message, m_title);
    m_onConfirm = CommonUtils::argumentAt<gx::GxCallFunc>(array, 1);
    m_onCancel = CommonUtils::argumentAt<gx::GxCallFunc>(array, 2);
    setTouchPriority(touchPriority);
    return true;
}

void CLayerConfirmationDialog::confirm() {
    closeAndRun(m_onConfirm);
}

void CLayerConfirmationDialog::cancel() {
    closeAndRun(m_onCancel);
}

void CLayerConfirmationDialog::closeAndRun(gx::GxRetainRef action) {
    WindowManager::getInstance()->popWindow(nullptr);
    if (action) {
        static_cast<gx::GxCallFunc*>(action.get())->execute();
    }
}
