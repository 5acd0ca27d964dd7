#pragma once

#include "engine/base/GxGeometry.h"
#include "engine/base/GxSelectors.h"
#include "engine/base/GxTypes.h"

namespace gx {
class GxFiniteTimeAction;
class GxLabelTTF;
class GxNode;
class GxObject;
class GxSprite;
namespace extension {
class GxControlButton;
}  // namespace extension
}  // namespace gx

// What the training dialogs (level, grade, break-through, equipment, exchange) build alike: their yellow
// action button, its looping glow, their captions and their rows of a value now, an arrow and the value
// next. Main thread only.
class TrainDialogParts {
public:
    // The dialogs' fonts and colours.
    static constexpr const char* kCaptionFont = "TrebuchetMS-Bold";
    static constexpr const char* kValueFont = "STHeitiJ-Medium";
    static constexpr float kFontSize = 25.0f;
    static constexpr gx::gxColor3B kCaptionColour{231, 195, 132};
    static constexpr gx::gxColor3B kNextColour{168, 232, 0};
    static constexpr gx::gxColor3B kCappedColour{252, 238, 141};
    static constexpr gx::gxColor3B kCostColour{252, 208, 35};
    static constexpr gx::gxColor3B kButtonFaceColour{255, 204, 17};
    // A dialog's button is served before the dialog's own priority.
    static constexpr int kButtonPriorityOffset = -100;

    // The yellow button, 170 x 61 at (0, -147) on parent, its title twice ("TrebuchetMS-Bold" 28: black at
    // (85, 28.5), the face colour at (85, 30.5)), touch priority as given, acting on a release inside when
    // a target is given.
    static gx::extension::GxControlButton* addButton(gx::GxNode* parent, const char* title,
                                                     const gx::gxColor3B& face, int touchPriority,
                                                     gx::GxObject* target, gx::GxControlSelector action);
    // The looping glow of sheet "anniu" (frames "anniu_0.png" to "anniu_13.png", 0.04 s each, those the
    // cache lacks skipped) stretched over the button, at z 20 on it and visible. Null, with nothing
    // added, when no frame is found.
    static gx::GxSprite* addGlow(gx::GxNode* button);
    // The glow's sprite, not placed, animating its loops and then running then; null when no frame is found.
    static gx::GxSprite* makeGlow(gx::GxFiniteTimeAction* then);

    // A one-line label of anchor (0, 0) at the position on parent.
    static gx::GxLabelTTF* addLabel(gx::GxNode* parent, const char* text, const char* font, float size,
                                    const gx::gxColor3B& colour, const gx::GxPoint& position);
    // A row of the value now (white, the value font) at the position, the arrow gap points right of it,
    // and the value next (the next colour) nextGap points right of the arrow. Answers the value next.
    static gx::GxLabelTTF* addNowNextRow(gx::GxNode* parent, int now, int next, const gx::GxPoint& position,
                                         float arrowGap, float nextGap);
};
