#pragma once

#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxNode.h"

namespace gx {

// Draws its children (and itself) only inside a rectangle of its own space: clip size wide and high,
// centred on the clip centre, which is (0, 0) from creation. The rectangle follows the node's transform
// every frame (as an upright box in the window: the node is not meant to be rotated) and lies within
// any clip further up the tree. A width or height under 0.1 hides the node with its children. Main
// thread only.
class GxClipNode : public GxNode {
public:
    static GxClipNode* create(const GxSize& size);

    void visit() override;

    virtual const GxSize& getClipSize() const;
    virtual void setClipSize(const GxSize& size);
    virtual const GxPoint& getClipCenter() const;
    virtual void setClipCenter(const GxPoint& center);

private:
    explicit GxClipNode(const GxSize& size) : m_clipSize(size) {}

    GxSize m_clipSize;
    GxPoint m_clipCenter;
};

}  // namespace gx
