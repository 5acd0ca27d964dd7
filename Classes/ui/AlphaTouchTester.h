#pragma once

namespace gx {
class GxNode;
class GxRenderTexture;
class GxTouch;
}  // namespace gx

// Whether a touch lands on a visible pixel of a node, for irregular pictures a rectangle would judge too
// coarsely: the node is drawn alone into an off-screen texture of the design size and the pixel under the
// touch read back. The node is drawn with its own transform at its world position (its ancestors' scale
// and rotation are left out). Main thread only (it draws).
class AlphaTouchTester {
public:
    static AlphaTouchTester* getInstance();

    // True when the pixel of the node under the touch has an alpha above 50. False without drawing for a
    // node outside the scene graph or a touch outside its box; a part of the box beyond the design size
    // counts as transparent.
    bool isOpaqueAt(gx::GxNode* node, gx::GxTouch* touch);

private:
    AlphaTouchTester();

    gx::GxRenderTexture* m_texture = nullptr;  // retained for the process
};
