#pragma once

#include <memory>

#include "engine/GxDirector.h"
#include "engine/base/GxObject.h"

namespace gx {

class GxGrabber;
class GxNode;
class GxTexture2D;

// A grid effect around a node's drawing: while active, the node's visit draws its subtree into the
// effect's texture (beforeDraw), and afterDraw puts the picture on screen through blit, distorted as
// the effect wants. The engine has the hooks but no effect of its own. Main thread only.
class GxGridBase : public GxObject {
public:
    GxGridBase();
    ~GxGridBase() override;

    // The texture (retained) receives the drawing; false when it cannot be drawn into.
    bool initWithTexture(GxTexture2D* texture);

    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    GxTexture2D* getTexture() const { return m_texture; }

    // Switches to the 2D projection and starts drawing into the texture.
    void beforeDraw();
    // Stops drawing into the texture, restores the director's projection, applies the target's dirty
    // camera and draws the texture through blit.
    void afterDraw(GxNode* target);
    // Draws the grabbed texture distorted by the effect (bound on texture unit 0).
    virtual void blit() = 0;
    // Viewport over the whole window, orthographic projection of it with z in [-1, 1], identity
    // model-view; the model-view stack is left current.
    void set2DProjection();

private:
    bool m_active = false;
    GxTexture2D* m_texture = nullptr;  // retained
    std::unique_ptr<GxGrabber> m_grabber;
    GxDirectorProjection m_directorProjection = kGxDirectorProjection2D;
};

}  // namespace gx
