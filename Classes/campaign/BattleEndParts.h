#pragma once

#include <string>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {
class GxLabelTTF;
class GxNode;
class GxSprite;
}  // namespace gx

// The pieces the windows at the end of a battle share: their dim, their pictures placed by centre, their
// boxed labels in the dialog font, the flash that turns behind a title and the caption that pops in.
// Main thread only.
class BattleEndParts {
public:
    // A black layer over the whole 960 x 640 design at the opacity, at z on parent.
    static void addDim(gx::GxNode* parent, std::uint8_t opacity, int z = 0);
    // The picture centred at the position on parent; visible or not.
    static gx::GxSprite* addPicture(gx::GxNode* parent, const char* picture, const gx::GxPoint& position,
                                    int z = 0, bool visible = true);
    // Text in the dialog font laid out in a box of the width (lines aligned so), centred at the position.
    static gx::GxLabelTTF* addBoxedLabel(gx::GxNode* parent, const std::string& text, float size,
                                         const gx::GxSize& box, gx::GxTextAlignment alignment,
                                         const gx::gxColor3B& colour, const gx::GxPoint& position);
    // One turn every 8 s, for as long as the sprite lives.
    static void turnForever(gx::GxSprite* flash);
    // The result caption's entry: from opacity 0 and scale 1.4 it fades in over 0.12 s while it scales to
    // 0.8 (0.12 s), 1.15 (0.08 s) and 1 (0.08 s).
    static void popCaption(gx::GxSprite* caption);
    // Visible at opacity 0, fading in over the duration.
    static void fadeInFromClear(gx::GxNode* node, float duration);
};
