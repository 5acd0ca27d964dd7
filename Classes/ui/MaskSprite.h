#pragma once

#include <array>
#include <string>
#include <vector>

#include "Classes/ui/CommonUtils.h"
#include "engine/sprites/GxSprite.h"

// A sprite whose picture fades linearly to transparent over bands along its four edges: the left, right,
// top and bottom insets in points (the splits). It draws nine quads: the corners, the edges and the fully
// drawn centre; the outer border of the grid is transparent, the inner corners take the colours of the
// sprite's nearest corners. The quads are rebuilt only when a split changes or a colour is set, so later
// changes of opacity, texture or frame show after the next of those. Drawn standalone (not in a batch
// node). Main thread only.
class CommonUtils::MaskSprite : public gx::GxSprite {
public:
    enum Split { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

    // The picture as GxSprite::create(const char*) finds it (a sprite frame, an image file, else the white
    // square), feathered by splits (left, right, top, bottom). Autoreleased, null when initialisation fails.
    static MaskSprite* create(const std::string& image, const std::vector<float>& splits);

    // Back to four zeros, then each given value in order through setSplit; values past the fourth are
    // ignored, missing ones stay 0.
    void setSplits(const std::vector<float>& splits);
    // Ignores a value under 1, an index outside 0 to 3 and a change under 0.1 point; otherwise stores
    // the value and rebuilds the quads.
    void setSplit(float value, int index);
    const std::array<float, 4>& getSplits() const { return m_splits; }

    // The sprite's colour, then the quads again.
    void setColor(const gx::gxColor3B& color) override;
    void draw() override;

    // Row by row from the top left: corner, edge, corner; edge, centre, edge; corner, edge, corner.
    const std::array<gx::gxV3F_C4B_T2F_Quad, 9>& getQuads() const { return m_quads; }

private:
    void updateQuads();

    std::array<float, 4> m_splits{};
    std::array<gx::gxV3F_C4B_T2F_Quad, 9> m_quads{};
};
