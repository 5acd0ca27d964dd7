#pragma once

#include <array>

#include "engine/base/GxGeometry.h"

// Where the 3:2 game picture, shown whole and centred, leaves bars on a screen of another shape, and
// where the two border images that dress the bars go. Computed in pixels, whichever way round the window
// reports its bounds: the longer side is the width.
class Letterbox {
public:
    static constexpr const char* kWidthBorderImage = "width_border.png";
    static constexpr const char* kHeightBorderImage = "height_border.png";

    // bounds: the window's size in points; contentScale: pixels per point.
    Letterbox(const gx::GxSize& bounds, float contentScale);

    // The border image: kWidthBorderImage for bars left and right, kHeightBorderImage for bars above and
    // below; null on an exactly 3:2 screen, which has no bars.
    const char* getImageName() const { return m_imageName; }
    // The picture's scale from design points to pixels.
    float getPictureScale() const { return m_scale; }
    // The width (or height) of one bar in pixels.
    float getBarPixels() const { return m_bar; }
    // The frames, in window points (origin top left), of the two image views showing a border image of
    // imageSize pixels, scaled like the picture: each touches the picture with its inner edge, the first
    // on the left (or top), the second on the right (or bottom). An image of size 0 gives empty frames.
    std::array<gx::GxRect, 2> getBarFrames(const gx::GxSize& imageSize) const;

private:
    const char* m_imageName = nullptr;
    // Bars left and right, else above and below.
    bool m_sideBars = false;
    float m_contentScale;
    // The screen's long and short sides in pixels.
    float m_long;
    float m_short;
    float m_scale = 1.0f;
    float m_bar = 0.0f;
};
