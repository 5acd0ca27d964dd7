#include "app/FrameCapture.h"

#include <GLES2/gl2.h>

#include "engine/GxDirector.h"
#include "engine/platform/linux/GxPngWriter.h"

FrameCapture::FrameCapture(int frameLimit, bool keepFrames)
    : m_frameLimit(frameLimit), m_keepFrames(keepFrames) {}

void FrameCapture::frameDrawn(int width, int height) {
    ++m_framesDrawn;
    const bool last = m_frameLimit > 0 && m_framesDrawn == m_frameLimit;
    // With a limit only the last frame is wanted; without one any frame may turn out to be the last.
    if (m_keepFrames && (m_frameLimit == 0 || last) && width > 0 && height > 0) {
        m_width = width;
        m_height = height;
        m_pixels.resize(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
        // The window shows the colour alone: blending leaves what it may in the frame's alpha, which a
        // picture viewer would show as a washed-out frame.
        for (std::size_t alpha = 3; alpha < m_pixels.size(); alpha += 4) {
            m_pixels[alpha] = 255;
        }
    }
    if (last) {
        gx::GxDirector::sharedDirector()->end();
    }
}

bool FrameCapture::writePng(const std::string& path) const {
    if (m_pixels.empty()) {
        return false;
    }
    return gx::writePng(path, m_width, m_height, m_pixels.data(), true);
}
