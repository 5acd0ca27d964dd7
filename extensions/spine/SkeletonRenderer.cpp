/*
 * Turns the current pose of one skeleton into textured, tinted triangles, and on request into
 * debug lines and points. Time enters through update, which is scheduled between onEnter and
 * onExit and moves only the skeleton's clock; drawing reads whatever world transforms were
 * computed last. Slot drawing, slot outlines and boundingBox share one scratch buffer of world
 * vertices, so its contents last only until the next attachment is computed. All of them rely on
 * initWithData having made the skeleton and that buffer.
 */
#include "extensions/spine/SkeletonRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>

#include "engine/draw/GxDrawingPrimitives.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxRenderer.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/textures/GxTexture2D.h"
#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spMeshAttachmentBase.h"
#include "extensions/spine/spRegionAttachment.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSlotData.h"

namespace spine {

namespace {

// A product of colour channels (0 to 1) times scale (at most 255) as a byte: truncated, and held to
// 0..255 since Bezier keys may overshoot a colour.
std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

// What a slot's attachment draws with; texture null for attachments that draw nothing.
struct Drawable {
    // All pointers are borrowed from the attachment and its atlas page; nothing here is owned.
    gx::GxTexture2D* texture = nullptr;
    const float* uvs = nullptr;
    unsigned int vertexCount = 0;
    const std::uint16_t* triangles = nullptr;
    unsigned int triangleIndexCount = 0;
    const spColor* color = nullptr;
};

// Shared by drawSlots and boundingBox, so that the box counts the same attachment types as are
// drawn; the box does not ask for a texture, though.
bool drawsTriangles(const spAttachment& attachment) {
    return attachment.type == spAttachmentType::Region || attachment.type == spAttachmentType::Mesh ||
           attachment.type == spAttachmentType::SkinnedMesh;
}

// A missing region or page gives null, which makes drawSlots skip the slot.
gx::GxTexture2D* textureOf(const spAtlasRegion* region) {
    return region && region->page ? region->page->rendererObject : nullptr;
}

}  // namespace

SkeletonRenderer* SkeletonRenderer::createWithData(const spSkeletonData& data) {
    auto* renderer = new SkeletonRenderer();
    return gx::gxAutoreleaseIfInit(renderer, renderer->initWithData(data));
}

// This default blend expects colours already multiplied by alpha, which matches
// m_premultipliedAlpha starting as true.
SkeletonRenderer::SkeletonRenderer() : m_blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} {}

// Defined here, where spSkeleton is a complete type that unique_ptr can delete.
SkeletonRenderer::~SkeletonRenderer() = default;

bool SkeletonRenderer::initWithData(const spSkeletonData& data) {
    if (!GxNodeRGBA::init()) {
        return false;
    }
    // Allocated once and reused for every attachment: 1000 floats hold 500 x, y pairs.
    m_worldVertices = std::make_unique<float[]>(kWorldVerticesLength);
    m_skeleton = std::make_unique<spSkeleton>(data);
    updateShaderProgram();
    return true;
}

void SkeletonRenderer::update(float dt) {
    m_skeleton->update(dt * m_timeScale);
}

void SkeletonRenderer::onEnter() {
    GxNodeRGBA::onEnter();
    // Registered while running only: a scheduler registration retains the node, so one made for the
    // node's whole life would keep a node that is dropped without clean-up alive for good.
    scheduleUpdate();
}

void SkeletonRenderer::onExit() {
    unscheduleUpdate();
    GxNodeRGBA::onExit();
}

void SkeletonRenderer::updateShaderProgram() {
    // The key depends on the colour shift, so the program has to be chosen again when the shift is
    // switched on or off.
    const char* key =
        isColorShiftEnabled() ? gx::kGxShaderPositionTextureColorShift : gx::kGxShaderPositionTextureColor;
    setShaderProgram(gx::GxShaderCache::sharedShaderCache()->programForKey(key));
}

void SkeletonRenderer::setToSetupPose() {
    m_skeleton->setToSetupPose();
    // Without this, drawing would keep using the world transforms of the old pose.
    m_skeleton->updateWorldTransform();
}

gx::GxTexture2D* SkeletonRenderer::getTexture(const spRegionAttachment& attachment) const {
    return textureOf(attachment.region);
}

gx::GxTexture2D* SkeletonRenderer::getTexture(const spMeshAttachmentBase& attachment) const {
    return textureOf(attachment.region);
}

void SkeletonRenderer::draw() {
    // Without a program the debug shapes are left out too.
    if (!getShaderProgram()) {
        return;
    }
    drawSlots();
    if (m_debugSlots) {
        drawDebugSlots();
    }
    if (m_debugBones) {
        drawDebugBones();
    }
}

void SkeletonRenderer::drawSlots() {
    const gx::gxColor3B& nodeColor = getColor();
    // A reference, so each draw overwrites the skeleton's own colour with the node's; a colour set
    // directly on the skeleton does not last. A node colour of (255, 51, 0) becomes (1, 0.2, 0).
    spColor& tint = m_skeleton->color;
    tint.r = nodeColor.r / 255.0f;
    tint.g = nodeColor.g / 255.0f;
    tint.b = nodeColor.b / 255.0f;
    tint.a = getDisplayedOpacity() / 255.0f;

    // One state serves all slots. Program and shift are fixed for the whole draw, while texture
    // and blend are set per slot, so neighbouring slots that agree on both can share a batch.
    gx::GxRenderState state;
    state.program = getShaderProgram();
    state.colorShift = isColorShiftEnabled();
    if (state.colorShift) {
        state.hueShift = getHueShaderValue();
        state.saturationShift = getSaturationShaderValue();
        state.valueShift = getValueShaderValue();
    }
    gx::GxRenderer* renderer = gx::GxRenderer::sharedRenderer();
    // Goes by draw order rather than slot order, as later slots are painted over earlier ones.
    for (const spSlot* slot : m_skeleton->getDrawOrder()) {
        const spAttachment* attachment = slot->getAttachment();
        if (!attachment || !drawsTriangles(*attachment)) {
            continue;
        }
        Drawable drawable;
        if (attachment->type == spAttachmentType::Region) {
            const auto& region = static_cast<const spRegionAttachment&>(*attachment);
            // A region is a quad: four corners, and six indices for its two triangles.
            drawable = {getTexture(region), region.uvs, 4, spRegionAttachment::kTriangles, 6, &region.color};
        } else {
            const auto& mesh = static_cast<const spMeshAttachmentBase&>(*attachment);
            drawable = {getTexture(mesh),
                        mesh.uvs.data(),
                        static_cast<unsigned int>(mesh.getVertexCount()),
                        mesh.triangles.data(),
                        static_cast<unsigned int>(mesh.triangles.size()),
                        &mesh.color};
        }
        // The reader refuses larger attachments; one made otherwise is not drawn past the buffer.
        if (!drawable.texture || attachment->getWorldVerticesLength() > kWorldVerticesLength) {
            continue;
        }
        attachment->computeWorldVertices(*slot, m_worldVertices.get());

        state.texture = drawable.texture->getName();
        // An additive slot changes only the destination factor, so it adds to what is behind it
        // and can sit among normal slots.
        state.blend = {m_blendFunc.src, slot->getData().additive ? GL_ONE : m_blendFunc.dst};

        const spColor& slotColor = slot->color;
        const spColor& color = *drawable.color;
        // Alpha comes first because the colour may be scaled by it. With a slot alpha of 0.5 and
        // the other factors at 1, 127.5 is truncated to 127; full red is then 127 when
        // premultiplied and 255 when not. Using the truncated byte as multiplier keeps a
        // premultiplied channel from exceeding alpha while the colour factors stay within 0 to 1.
        const std::uint8_t alpha = toByte(tint.a * slotColor.a * color.a * 255);
        const float multiplier = m_premultipliedAlpha ? alpha : 255;
        const gx::gxColor4B vertexColor{toByte(tint.r * slotColor.r * color.r * multiplier),
                                        toByte(tint.g * slotColor.g * color.g * multiplier),
                                        toByte(tint.b * slotColor.b * color.b * multiplier), alpha};
        renderer->addTriangles(state, m_worldVertices.get(), drawable.uvs, drawable.vertexCount,
                               drawable.triangles, drawable.triangleIndexCount, vertexColor);
    }
}

void SkeletonRenderer::drawDebugSlots() {
    gx::gxDrawColor4B(0, 0, 255, 255);
    glLineWidth(1);
    for (const spSlot* slot : m_skeleton->getDrawOrder()) {
        const spAttachment* attachment = slot->getAttachment();
        if (!attachment || attachment->type != spAttachmentType::Region) {
            continue;
        }
        // The first eight floats are the region's four corners as x, y pairs; they are copied into
        // points before the buffer is used again.
        float* corners = m_worldVertices.get();
        attachment->computeWorldVertices(*slot, corners);
        const gx::GxPoint points[4] = {{corners[0], corners[1]},
                                       {corners[2], corners[3]},
                                       {corners[4], corners[5]},
                                       {corners[6], corners[7]}};
        gx::gxDrawPoly(points, 4, true);
    }

    gx::GxRect box = boundingBox();
    // Takes off the position that boundingBox added, leaving an origin relative to the node: a box
    // at x 80 for a node at x 100 starts at -20.
    box.origin.x -= getPositionX();
    box.origin.y -= getPositionY();
    const float left = box.origin.x;
    const float bottom = box.origin.y;
    const float right = left + box.size.width;
    const float top = bottom + box.size.height;
    const gx::GxPoint outline[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    gx::gxDrawColor4B(255, 0, 0, 255);
    glLineWidth(2);
    gx::gxDrawPoly(outline, 4, true);
    // Line width is GL state that outlives this call, so it goes back to 1.
    glLineWidth(1);
}

void SkeletonRenderer::drawDebugBones() {
    gx::gxDrawColor4B(255, 0, 0, 255);
    glLineWidth(2);
    const std::vector<spBone>& bones = m_skeleton->getBones();
    for (const spBone& bone : bones) {
        const float length = bone.getData().length;
        // (m00, m10) is the direction of the bone's own x axis in skeleton space, so the far end
        // lies length units along it. A bone at (10, 20) with length 50 and axis (0, 1) ends at
        // (10, 70).
        gx::gxDrawLine(gx::GxPoint(bone.worldX, bone.worldY),
                       gx::GxPoint(bone.worldX + length * bone.m00, bone.worldY + length * bone.m10));
    }
    glLineWidth(1);
    gx::gxPointSize(4);
    for (size_t i = 0; i < bones.size(); ++i) {
        // The first bone's origin is blue; the second switches to green, which stays set for all
        // later ones.
        if (i == 0) {
            gx::gxDrawColor4B(0, 0, 255, 255);
        } else if (i == 1) {
            gx::gxDrawColor4B(0, 255, 0, 255);
        }
        gx::gxDrawPoint(gx::GxPoint(bones[i].worldX, bones[i].worldY));
    }
}

// Measures the pose as of the last world transform update and overwrites the shared vertex buffer.
// For example, vertices from x -10 to 30 with scale 2 span -20 to 60, so a node at x 100 gives a
// box starting at 80 and 80 wide.
gx::GxRect SkeletonRenderer::boundingBox() {
    const float scaleX = getScaleX();
    const float scaleY = getScaleY();
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;
    for (const spSlot& slot : m_skeleton->getSlots()) {
        const spAttachment* attachment = slot.getAttachment();
        if (!attachment || !drawsTriangles(*attachment) ||
            attachment->getWorldVerticesLength() > kWorldVerticesLength) {
            continue;
        }
        float* vertices = m_worldVertices.get();
        attachment->computeWorldVertices(slot, vertices);
        for (int i = 0; i + 1 < attachment->getWorldVerticesLength(); i += 2) {
            // Scaling before taking the minimum and maximum keeps width and height positive when a
            // negative scale mirrors the node.
            const float x = vertices[i] * scaleX;
            const float y = vertices[i + 1] * scaleY;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    const gx::GxPoint& position = getPosition();
    // The limits start inverted and stay so if no vertex was seen; subtracting them would give a
    // meaningless size.
    if (minX > maxX) {
        return gx::GxRect(position.x, position.y, 0, 0);
    }
    return gx::GxRect(position.x + minX, position.y + minY, maxX - minX, maxY - minY);
}

}  // namespace spine
