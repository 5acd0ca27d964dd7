#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/base/GxTypes.h"
#include "engine/gl/GxRenderer.h"
#include "engine/nodes/GxNode.h"
#include "engine/rendertexture/GxRenderTexture.h"

namespace gx::test {

// A node drawn once into a texture of the director's window size, so that each design point is one
// pixel (the test window's 64 x 64 frame is too coarse for an icon): the pixels are read back at
// construction. Needs the director's GL view; main thread only.
class GxDesignSnapshot {
public:
    explicit GxDesignSnapshot(GxNode* root, gxColor4B background = gxColor4B{0, 0, 0, 255}) {
        const GxSize window = GxDirector::sharedDirector()->getWinSizeInPixels();
        m_width = static_cast<int>(window.width);
        m_height = static_cast<int>(window.height);
        GxRenderTexture* target = GxRenderTexture::create(m_width, m_height);
        if (!target) {
            return;
        }
        target->beginWithClear(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f,
                               background.a / 255.0f);
        root->visit();
        gxGLFlushPendingDraws();
        m_pixels.resize(static_cast<std::size_t>(m_width) * m_height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
        target->end();
    }

    // The pixel at a design point (origin bottom left); transparent black outside.
    gxColor4B at(float x, float y) const {
        const int col = static_cast<int>(x);
        const int row = static_cast<int>(y);
        if (m_pixels.empty() || col < 0 || row < 0 || col >= m_width || row >= m_height) {
            return gxColor4B{0, 0, 0, 0};
        }
        const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(row) * m_width + col) * 4];
        return gxColor4B{p[0], p[1], p[2], p[3]};
    }

    // Each colour channel within tolerance.
    bool near(float x, float y, gxColor4B expected, int tolerance = 3) const {
        const gxColor4B seen = at(x, y);
        auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
        return close(seen.r, expected.r) && close(seen.g, expected.g) && close(seen.b, expected.b);
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace gx::test
