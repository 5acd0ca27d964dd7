#pragma once

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

class DialogData;

// A simple dialog that is not a window: its creator adds it where it should stand. A stand-in until the
// common dialogs are built: it keeps its data and answers its two buttons, but draws nothing.
class BaseDialog : public gx::GxLayer {
public:
    // Autoreleased; null without data.
    static BaseDialog* create(DialogData* data, int touchPriority);

    // Runs the data's confirm function, then takes the dialog away.
    void confirm();
    // Runs the data's cancel function, then takes the dialog away.
    void cancel();

    DialogData* getData() const;

private:
    BaseDialog() = default;

    gx::GxRetainRef m_data;
};
