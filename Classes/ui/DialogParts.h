#pragma once

#include <string>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxSelectors.h"
#include "engine/base/GxTypes.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {
class GxLabelTTF;
class GxLayer;
class GxNode;
class GxObject;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// What the account window and the rename dialogs build alike: the lighter dim, labels in the dialog font
// (one or two copies), push buttons with a title of their own, the modal set-up and the growth on opening.
// Main thread only.
class DialogParts {
public:
    static constexpr gx::gxColor3B kBlack{0, 0, 0};
    static constexpr gx::gxColor3B kWhite{255, 255, 255};
    // A button title's colour while its button can be pressed.
    static constexpr gx::gxColor3B kButtonTitleColour{255, 204, 17};
    // The rename dialogs' dark text, and their names and numbers.
    static constexpr gx::gxColor3B kDarkText{61, 10, 10};
    static constexpr gx::gxColor3B kGreenText{68, 102, 0};
    static constexpr float kTextSize = 28.0f;

    // Black at alpha 178 over the whole design area, behind everything else of the window.
    static void addDim(gx::GxNode* window);
    // Makes the window take every touch at its priority, swallowing (its touchBegan says yes), from
    // entering the stage until leaving it.
    static void makeModal(gx::GxLayer* window, int touchPriority);
    // The node grows from nearly nothing to its size in 0.15 s.
    static void growIn(gx::GxNode* node);

    // A label in the font (the dialog font unless given) at the position on parent, vertically centred in
    // box (free size when 0), its lines aligned so.
    static gx::GxLabelTTF* addText(gx::GxNode* parent, const std::string& text, float size,
                                   const gx::GxSize& box, gx::GxTextAlignment alignment,
                                   const gx::gxColor3B& colour, const gx::GxPoint& position, int z = 0,
                                   const char* font = nullptr);
    // The text twice: a black copy drop points lower, then the coloured one. Answers the coloured one.
    static gx::GxLabelTTF* addShadowed(gx::GxNode* parent, const std::string& text, float size,
                                       const gx::GxSize& box, gx::GxTextAlignment alignment,
                                       const gx::gxColor3B& colour, const gx::GxPoint& position, float drop,
                                       int z = 0, const char* font = nullptr);

    // The rename dialogs' panel on window: the dim, a content root at the screen's centre (answered), the
    // framed plate of frameSize at (0, frameY) and the two-line rule with its upper line at ruleY.
    static gx::GxNode* addRenamePanel(gx::GxLayer* window, const gx::GxSize& frameSize, float frameY,
                                      float ruleY);
    // A rename dialog's button: the plain button pictures at the size and position, with its title (size
    // 33, in the button title's colour) over it at z-order 2; the title goes to *title when asked.
    static gx::extension::GxControlButton* addTitledButton(gx::GxNode* parent, const std::string& caption,
                                                           const gx::GxSize& size,
                                                           const gx::GxPoint& position, int touchPriority,
                                                           gx::GxObject* target, gx::GxControlSelector action,
                                                           gx::GxLabelTTF** title = nullptr);

    // A push button on the stretched picture (highlighted: the other), of the size, no zoom, at the
    // priority, acting on a release inside. Null, with nothing added, when the picture is missing.
    static gx::extension::GxControlButton* addButton(gx::GxNode* parent, const char* picture,
                                                     const char* highlighted, const gx::GxSize& size,
                                                     const gx::GxPoint& position, int touchPriority,
                                                     gx::GxObject* target, gx::GxControlSelector action);
};
