#pragma once

#include <memory>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"
#include "engine/nodes/GxBlendProtocol.h"
#include "engine/nodes/GxNodeRGBA.h"
#include "extensions/spine/spAttachment.h"

namespace gx {
class GxTexture2D;
}  // namespace gx

namespace spine {

class spMeshAttachmentBase;
class spRegionAttachment;
class spSkeleton;
class spSkeletonData;

// The node that draws one skeleton instance over skeleton data it shares and does not own. While the
// node runs, its update advances the skeleton's clock by the frame time times its time scale; its draw
// turns every slot's attachment into world triangles and hands them to one triangle batch, which draws a
// run of slots of one texture and one blend mode with a single call.
//
// Colours: node colour x slot colour x attachment colour, and node opacity x slot alpha x attachment
// alpha; with opacity-modifies-RGB on (the default) the colour is premultiplied by that alpha, as the
// atlas pages are. Slots whose data asks for additive blending draw with destination factor GL_ONE.
// With the node's colour shift on, the skeleton draws through "ShaderPositionTextureColorShift" with the
// node's hue, saturation and value shifts, as sprites do. Main thread only.
class SkeletonRenderer : public gx::GxNodeRGBA, public gx::GxBlendProtocol {
public:
    // The data must outlive the node.
    static SkeletonRenderer* createWithData(const spSkeletonData& data);

    ~SkeletonRenderer() override;

    void update(float dt) override;
    void draw() override;
    // The box of every drawable attachment's world vertices (scaled by the node's scale, not rotated)
    // at the node's position; a skeleton showing nothing gives an empty box at the position.
    gx::GxRect boundingBox() override;
    void updateShaderProgram() override;
    // The clock runs only while the node is running.
    void onEnter() override;
    void onExit() override;

    // Whether colours are premultiplied by their alpha when drawn.
    void setOpacityModifyRGB(bool modify) override { m_premultipliedAlpha = modify; }
    bool isOpacityModifyRGB() const override { return m_premultipliedAlpha; }
    // (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) by default; additive slots keep the source factor.
    void setBlendFunc(gx::gxBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    gx::gxBlendFunc getBlendFunc() override { return m_blendFunc; }

    // The texture of the atlas page the attachment's region lies on; null when the page has none.
    gx::GxTexture2D* getTexture(const spRegionAttachment& attachment) const;
    gx::GxTexture2D* getTexture(const spMeshAttachmentBase& attachment) const;

    // Bones, slots and draw order back to the setup pose, world transforms included.
    void setToSetupPose();
    spSkeleton* getSkeleton() const { return m_skeleton.get(); }

    // The factor on the frame time; 0 stops the clock while the node keeps drawing.
    float getTimeScale() const { return m_timeScale; }
    void setTimeScale(float timeScale) { m_timeScale = timeScale; }
    // Outlines of the region attachments and the bounding box.
    bool getDebugSlots() const { return m_debugSlots; }
    void setDebugSlots(bool debugSlots) { m_debugSlots = debugSlots; }
    // Bones as lines from their origins along their length.
    bool getDebugBones() const { return m_debugBones; }
    void setDebugBones(bool debugBones) { m_debugBones = debugBones; }

protected:
    SkeletonRenderer();
    bool initWithData(const spSkeletonData& data);

private:
    // The floats of one attachment's world vertices the node has room for: 1000.
    static constexpr int kWorldVerticesLength = 2 * kSpMaxAttachmentVertices;

    void drawSlots();
    void drawDebugSlots();
    void drawDebugBones();

    std::unique_ptr<spSkeleton> m_skeleton;
    float m_timeScale = 1;
    bool m_debugSlots = false;
    bool m_debugBones = false;
    bool m_premultipliedAlpha = true;
    gx::gxBlendFunc m_blendFunc;
    // One attachment's world x, y pairs at a time.
    std::unique_ptr<float[]> m_worldVertices;
};

}  // namespace spine
