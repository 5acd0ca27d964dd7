#pragma once

#include <string>

#include "engine/base/GxGeometry.h"

namespace gx {
class GxLabelTTF;
class GxNode;
namespace extension {
class GxScale9Sprite;
}
}  // namespace gx

// The look the message box, the confirmation dialog and the retry popup share: a dimmed screen and a
// 510 x 300 framed panel with a header band between two flourishes, the title on the band and the message
// below it, laid out in design points on the visible area. Each popup adds its own buttons.
class PopupPanel {
public:
    // Where the buttons' row lies, below the visible area's top.
    static constexpr float kButtonsBelowTop = 386.0f;
    // How far the two buttons of a row stand from the middle.
    static constexpr float kButtonSpread = 125.0f;
    static constexpr float kButtonWidth = 144.0f;
    static constexpr float kButtonHeight = 54.0f;
    static constexpr int kButtonFontSize = 25;

    struct Labels {
        gx::GxLabelTTF* title;
        gx::GxLabelTTF* message;
    };

    // A nine-slice of the picture, its corners inset points from each edge of the picture's own size,
    // stretched to size.
    static gx::extension::GxScale9Sprite* insetFrame(const char* picture, float inset,
                                                     const gx::GxSize& size);
    // Black at alpha 204 over the whole design area.
    static void addDim(gx::GxNode* parent);
    // The frame, the header, the flourishes and the two labels.
    static Labels addPanel(gx::GxNode* parent, const std::string& title, const std::string& message);
};
