#pragma once

#include <string>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {
class GxLabelTTF;
class GxNode;
namespace extension {
class GxScale9Sprite;
}
}  // namespace gx

// What the counsellor page and its strategy detail window build alike, all in the dialog font. Main
// thread only.
class StrategyPageParts {
public:
    static constexpr gx::gxColor3B kWhite{255, 255, 255};
    static constexpr gx::gxColor3B kBlack{0, 0, 0};
    static constexpr gx::gxColor3B kYellow{255, 204, 17};
    static constexpr gx::gxColor3B kPaleText{231, 195, 132};

    // A label wrapped in a box of the size, centred on the position.
    static gx::GxLabelTTF* addText(gx::GxNode* parent, const std::string& text, float size,
                                   const gx::GxSize& box, gx::GxTextAlignment alignment,
                                   const gx::GxPoint& position, const gx::gxColor3B& colour);
    // The same text twice: black 2 points below, then the face in its colour at the position. Answers the
    // face, and the shadow through shadow when it is given.
    static gx::GxLabelTTF* addShadowedText(gx::GxNode* parent, const std::string& text, float size,
                                           const gx::GxSize& box, gx::GxTextAlignment alignment,
                                           const gx::GxPoint& position, const gx::gxColor3B& colour,
                                           gx::GxLabelTTF** shadow = nullptr);
    // A nine-slice panel of the picture with corners insetX wide and insetY high, stretched to the size
    // and centred on the position.
    static gx::extension::GxScale9Sprite* addPanel(gx::GxNode* parent, const char* picture, float insetX,
                                                   float insetY, const gx::GxSize& size,
                                                   const gx::GxPoint& position);
};
