/*
 * Builds an autoreleased dialog record whose cancel action can be called from the start, while
 * confirm begins unset.
 */
#include "Classes/shell/DialogData.h"

DialogData* DialogData::create() {
    auto* data = new DialogData();
    data->init();
    data->autorelease();
    return data;
}

bool DialogData::init() {
    title.clear();
    message.clear();
    confirmText = "确认";
    cancelText = "取消";
    onConfirm = nullptr;
    onCancel = [] {};
    return true;
}
