#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/GxTypes.h"

namespace gx::test {

// The running scene drawn once at the design resolution, one pixel per design point, into a frame buffer
// of its own: the 64 x 64 test window is too coarse for a person to read a screen on. No time passes
// and nothing is scheduled, so taking a shot changes nothing the game does next; the window's frame, the
// viewport and the projection are put back afterwards. The GL view is switched to a frame of the design's
// size meanwhile, so scissored views clip as on a real screen, and the frame buffer has a stencil for
// clipping nodes. Needs the director's GL view; main thread only.
class GxScreenShot {
public:
    GxScreenShot();

    bool empty() const { return m_pixels.empty(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The colour shown at a design point (origin bottom left), opaque; transparent black outside.
    gxColor4B at(int x, int y) const;
    // False when the shot is empty or the file cannot be written.
    bool writePng(const std::string& path) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;  // RGBA, bottom row first
};

}  // namespace gx::test
