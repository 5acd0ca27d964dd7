#include "Classes/ui/AlphaTouchTester.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/GxGeometry.h"
#include "engine/input/GxTouch.h"
#include "engine/nodes/GxNode.h"
#include "engine/rendertexture/GxRenderTexture.h"

namespace {

constexpr int kDesignWidth = 960;
constexpr int kDesignHeight = 640;
// Alpha above this is a hit.
constexpr std::uint8_t kOpaqueAlpha = 50;

}  // namespace

AlphaTouchTester* AlphaTouchTester::getInstance() {
    static AlphaTouchTester* instance = new AlphaTouchTester();
    return instance;
}

AlphaTouchTester::AlphaTouchTester() {
    m_texture = gx::GxRenderTexture::create(kDesignWidth, kDesignHeight);
    if (m_texture) {
        m_texture->retain();
    }
}

bool AlphaTouchTester::isOpaqueAt(gx::GxNode* node, gx::GxTouch* touch) {
    if (!node || !touch || !node->getParent() || !m_texture) {
        return false;
    }
    const gx::GxPoint position = node->getPosition();
    node->setPosition(node->getParent()->convertToWorldSpace(position));
    const gx::GxPoint touched = touch->getLocation();
    const gx::GxRect box = node->boundingBox();
    // Rounded down, so a touch a fraction of a point left of or below the box stays outside it.
    const int dx = static_cast<int>(std::floor(touched.x - box.origin.x));
    const int dy = static_cast<int>(std::floor(touched.y - box.origin.y));
    const int w = static_cast<int>(box.size.width);
    const int h = static_cast<int>(box.size.height);
    const int x = static_cast<int>(box.origin.x) + dx;
    const int y = static_cast<int>(box.origin.y) + dy;
    // The one pixel under the touch is all the answer needs; one beyond the texture shows nothing.
    if (dx < 0 || dx >= w || dy < 0 || dy >= h || x < 0 || x >= kDesignWidth || y < 0 || y >= kDesignHeight) {
        node->setPosition(position);
        return false;
    }
    m_texture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    node->visit();
    const gx::gxColor4B pixel = m_texture->readPixel(x, y);
    m_texture->end();
    node->setPosition(position);
    return pixel.a > kOpaqueAlpha;
}
