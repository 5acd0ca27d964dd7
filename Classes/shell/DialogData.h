#pragma once

#include <functional>
#include <string>

#include "engine/base/GxObject.h"

// What a simple dialog shows and does: title, message, the two button texts and their actions. Read by
// the common dialog base.
class DialogData : public gx::GxObject {
public:
    // Initialised, autoreleased.
    static DialogData* create();

    // Empty title and message, "确认" and "取消" on the buttons, no confirm action and a cancel action that
    // does nothing.
    bool init();

    std::string title;
    std::string message;
    std::string confirmText;
    std::string cancelText;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
};
