/*
 * Fits the design picture into the screen by the smaller of the two scales and splits the space
 * left over into two equal bars.
 */
#include "app/Letterbox.h"

#include <algorithm>

#include "Classes/shell/GameConstants.h"

Letterbox::Letterbox(const gx::GxSize& bounds, float contentScale)
    : m_contentScale(contentScale),
      m_long(std::max(bounds.width, bounds.height) * contentScale),
      m_short(std::min(bounds.width, bounds.height) * contentScale) {
    const float scaleX = m_long / DESIGN_SIZE.width;
    const float scaleY = m_short / DESIGN_SIZE.height;
    // A 1920x1080 pixel screen is wider than 3:2: at full height the picture is 1620 wide, leaving
    // side bars of (1920 - 1620) / 2 = 150.
    if (scaleX > scaleY) {
        m_imageName = kWidthBorderImage;
        m_sideBars = true;
        m_scale = scaleY;
        m_bar = (m_long - DESIGN_SIZE.width * m_scale) / 2.0f;
    } else if (scaleX < scaleY) {
        m_imageName = kHeightBorderImage;
        m_scale = scaleX;
        m_bar = (m_short - DESIGN_SIZE.height * m_scale) / 2.0f;
    } else {
        m_scale = scaleX;
    }
}

std::array<gx::GxRect, 2> Letterbox::getBarFrames(const gx::GxSize& imageSize) const {
    if (!m_imageName) {
        return {};
    }
    const float v = m_contentScale;
    const float width = m_scale * imageSize.width / v;
    const float height = m_scale * imageSize.height / v;
    // An image wider than its bar starts off screen: bar 88, scaled width 100 and contentScale 2
    // give x = -6 points.
    if (m_sideBars) {
        return {gx::GxRect((m_bar - m_scale * imageSize.width) / v, 0.0f, width, height),
                gx::GxRect((m_long - m_bar) / v, 0.0f, width, height)};
    }
    return {gx::GxRect(0.0f, (m_bar - m_scale * imageSize.height) / v, width, height),
            gx::GxRect(0.0f, (m_short - m_bar) / v, width, height)};
}
