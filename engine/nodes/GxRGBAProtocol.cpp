/*
 * Carries colour and opacity down the node tree. A mixin setter on a cascading node reads its
 * parent's displayed value, multiplies it into its own and pushes the result to the children,
 * which push on while they cascade themselves. The last two functions bypass that path: they set
 * and read the children's own opacity directly.
 */
#include "engine/nodes/GxRGBAProtocol.h"

#include "engine/base/GxArray.h"
#include "engine/nodes/GxNode.h"

namespace gx {

namespace {
constexpr gxColor3B kWhite{255, 255, 255};
}  // namespace

std::uint8_t gxCascadeChannel(std::uint8_t own, std::uint8_t parent) {
    // The product is formed as int, so it does not wrap at a byte: 128 x 128 / 255 = 64.25 becomes
    // 64, and a parent at 255 leaves the own value unchanged.
    return static_cast<std::uint8_t>(static_cast<double>(own * parent) / 255.0);
}

gxColor3B gxCascadeColor(const gxColor3B& own, const gxColor3B& parent) {
    return gxColor3B{gxCascadeChannel(own.r, parent.r), gxCascadeChannel(own.g, parent.g),
                     gxCascadeChannel(own.b, parent.b)};
}

std::uint8_t gxParentCascadedOpacity(GxNode* node) {
    auto* parent = dynamic_cast<GxRGBAProtocol*>(node->getParent());
    return parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255;
}

gxColor3B gxParentCascadedColor(GxNode* node) {
    auto* parent = dynamic_cast<GxRGBAProtocol*>(node->getParent());
    return parent && parent->isCascadeColorEnabled() ? parent->getDisplayedColor() : kWhite;
}

void gxForEachColorChild(GxNode* node, const std::function<void(GxRGBAProtocol*)>& f) {
    GxArray* children = node->getChildren();
    if (!children) {
        return;
    }
    for (GxObject* child : *children) {
        // The protocol is no base of GxObject, so it takes a run-time cast to find it. A child
        // without colours is skipped together with its subtree.
        if (auto* rgba = dynamic_cast<GxRGBAProtocol*>(child)) {
            f(rgba);
        }
    }
}

void gxPushDisplayedOpacity(GxNode* node, std::uint8_t opacity) {
    gxForEachColorChild(node, [opacity](GxRGBAProtocol* child) { child->updateDisplayedOpacity(opacity); });
}

void gxPushDisplayedColor(GxNode* node, const gxColor3B& color) {
    gxForEachColorChild(node, [&color](GxRGBAProtocol* child) { child->updateDisplayedColor(color); });
}

const gxColor3B& GxCompositeRGBAProtocol::getColor() const {
    static const gxColor3B white{255, 255, 255};
    return white;
}

const gxColor3B& GxCompositeRGBAProtocol::getDisplayedColor() const {
    return getColor();
}

void gxSetOpacityBelow(GxNode* node, std::uint8_t opacity) {
    GxArray* children = node->getChildren();
    if (!children) {
        return;
    }
    for (GxObject* child : *children) {
        if (auto* rgba = dynamic_cast<GxRGBAProtocol*>(child)) {
            rgba->setOpacity(opacity);
        } else if (child) {
            // Only nodes without colours are looked through; a child with colours ends the
            // descent, and its own setOpacity decides what happens further down.
            gxSetOpacityBelow(static_cast<GxNode*>(child), opacity);
        }
    }
}

std::uint8_t gxOpacityOfChild(GxNode* node, unsigned int index) {
    GxArray* children = node->getChildren();
    if (!children || index >= children->count()) {
        return 255;
    }
    const auto* rgba = dynamic_cast<GxRGBAProtocol*>(children->objectAtIndex(index));
    return rgba ? rgba->getOpacity() : 255;
}

}  // namespace gx
