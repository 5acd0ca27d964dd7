#pragma once

namespace gx::extension {

class GxScrollView;

// Told by a scroll view of every change of its content offset and of its zoom.
class GxScrollViewDelegate {
public:
    virtual ~GxScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(GxScrollView* view) = 0;
    virtual void scrollViewDidZoom(GxScrollView* view) = 0;
};

}  // namespace gx::extension
