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
