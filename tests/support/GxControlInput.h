#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/linux/EAGLView.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/editbox/GxEditBox.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {

// Presses a control button as a finger lifted inside it does.
inline void pressButton(extension::GxControlButton* button) {
    ASSERT_NE(button, nullptr);
    button->sendActionsForControlEvents(extension::GxControlEventTouchUpInside);
}

// Types into the emptied box as a player would: the keyboard opens on it, the text goes in, return closes
// it.
inline void typeIntoBox(extension::GxEditBox* box, const std::string& text) {
    box->setText("");
    box->getImpl()->openKeyboard();
    if (!text.empty()) {
        gxTestEAGLView()->insertText(text.c_str());
    }
    gxTestEAGLView()->handleReturnKey();
}

}  // namespace gx::test
