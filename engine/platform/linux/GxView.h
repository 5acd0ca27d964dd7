#pragma once

#include "engine/base/GxGeometry.h"

namespace gx {

class EAGLView;

// A platform view laid over the GL view: a rectangle in window points (origin top left) that the GL view
// draws over each finished frame, in the order the views were added. This base draws nothing: a
// transparent view. Main thread only.
class GxView {
public:
    explicit GxView(const GxRect& frame = GxRectZero) : m_frame(frame) {}
    virtual ~GxView() = default;
    GxView(const GxView&) = delete;
    GxView& operator=(const GxView&) = delete;

    const GxRect& getFrame() const { return m_frame; }
    void setFrame(const GxRect& frame) { m_frame = frame; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }

    // The GL view showing this view, or null.
    EAGLView* getSuperview() const { return m_superview; }
    // Takes the view off its GL view at once; the GL view's hold on it goes with it.
    void removeFromSuperview();

    // Draws the view into the current frame, whose whole surface is the viewport: surface is its size
    // in pixels and contentScale the pixels per point.
    virtual void draw(const GxSize& surface, float contentScale) {}

private:
    friend class EAGLView;

    EAGLView* m_superview = nullptr;
    GxRect m_frame;
    bool m_hidden = false;
};

}  // namespace gx
