#pragma once

#include <optional>
#include <string>
#include <vector>

#include "extensions/spine/spColor.h"
#include "extensions/spine/spCurve.h"
#include "extensions/spine/spEventData.h"

namespace spine {

class spAttachment;
class spSkeleton;

enum class spTimelineType {
    Rotate,
    Translate,
    Scale,
    FlipX,
    FlipY,
    Color,
    Attachment,
    Ffd,
    DrawOrder,
    Event,
};

// The keys of one animated property: their times in seconds, non-decreasing, and per kind the values
// at those times (parallel to times). Read from the skeleton file and never changed after.
class spTimeline {
public:
    virtual ~spTimeline() = default;
    spTimeline(const spTimeline&) = delete;
    spTimeline& operator=(const spTimeline&) = delete;

    spTimelineType getType() const { return m_type; }
    size_t getFrameCount() const { return times.size(); }

    // Poses skeleton as the keys have it at time (seconds into the animation), relative to the setup
    // pose. Before the first key nothing changes: the property keeps what the setup pose or an earlier
    // animation left. From the last key on, its value holds.
    virtual void apply(spSkeleton& skeleton, float time) const = 0;

    std::vector<float> times;

protected:
    explicit spTimeline(spTimelineType type) : m_type(type) {}

private:
    spTimelineType m_type;
};

// A timeline whose values are interpolated: curves[i] leads from key i to key i + 1 (the last key's is
// unused).
class spCurveTimeline : public spTimeline {
public:
    std::vector<spCurve> curves;

protected:
    using spTimeline::spTimeline;
};

// Degrees added to the bone's setup rotation.
class spRotateTimeline : public spCurveTimeline {
public:
    spRotateTimeline() : spCurveTimeline(spTimelineType::Rotate) {}
    // Turns the short way between two keys.
    void apply(spSkeleton& skeleton, float time) const override;
    int boneIndex = 0;
    std::vector<float> angles;
};

// Translate: added to the bone's setup position. Scale: multiplies its setup scale.
class spTranslateTimeline : public spCurveTimeline {
public:
    spTranslateTimeline() : spCurveTimeline(spTimelineType::Translate) {}
    void apply(spSkeleton& skeleton, float time) const override;
    int boneIndex = 0;
    std::vector<float> xs;
    std::vector<float> ys;

protected:
    explicit spTranslateTimeline(spTimelineType type) : spCurveTimeline(type) {}
};

class spScaleTimeline : public spTranslateTimeline {
public:
    spScaleTimeline() : spTranslateTimeline(spTimelineType::Scale) {}
    void apply(spSkeleton& skeleton, float time) const override;
};

// The bone's flip along x (FlipX) or y (FlipY) from each key on.
class spFlipTimeline : public spTimeline {
public:
    explicit spFlipTimeline(bool alongX)
        : spTimeline(alongX ? spTimelineType::FlipX : spTimelineType::FlipY) {}
    void apply(spSkeleton& skeleton, float time) const override;
    int boneIndex = 0;
    std::vector<bool> flips;
};

// The slot's tint.
class spColorTimeline : public spCurveTimeline {
public:
    spColorTimeline() : spCurveTimeline(spTimelineType::Color) {}
    void apply(spSkeleton& skeleton, float time) const override;
    int slotIndex = 0;
    std::vector<spColor> colors;
};

// The skin key the slot shows from each key on; none shows nothing.
class spAttachmentTimeline : public spTimeline {
public:
    spAttachmentTimeline() : spTimeline(spTimelineType::Attachment) {}
    // Looks the key's name up in the default skin; the slot's deformation goes only when what it shows
    // changes.
    void apply(spSkeleton& skeleton, float time) const override;
    int slotIndex = 0;
    std::vector<std::optional<std::string>> attachmentNames;
};

// Offsets over one mesh's setup vertices while the slot shows that mesh. Each key's full offset array
// (the mesh's deform length) is its values placed from its start index, zeros elsewhere; a key without
// values is the setup shape. Keys keep only what the file gives, so a file cannot make them large.
class spFfdTimeline : public spCurveTimeline {
public:
    struct Key {
        int start = 0;
        std::vector<float> values;
    };

    spFfdTimeline() : spCurveTimeline(spTimelineType::Ffd) {}
    // Writes the slot's deformation while it shows attachment; a slot showing anything else is left alone.
    void apply(spSkeleton& skeleton, float time) const override;
    // Entry i of key frame's full offset array.
    float getOffset(size_t frame, size_t i) const {
        const Key& key = keys[frame];
        return i >= static_cast<size_t>(key.start) && i - key.start < key.values.size()
                   ? key.values[i - key.start]
                   : 0;
    }

    int slotIndex = 0;
    // A mesh or skinned mesh of one of the skeleton data's skins.
    const spAttachment* attachment = nullptr;
    std::vector<Key> keys;
};

// Draw orders: per key, the slot index drawn at each place, or empty for the setup order.
class spDrawOrderTimeline : public spTimeline {
public:
    spDrawOrderTimeline() : spTimeline(spTimelineType::DrawOrder) {}
    void apply(spSkeleton& skeleton, float time) const override;
    std::vector<std::vector<int>> drawOrders;
};

// Events fired as the animation passes their keys.
class spEventTimeline : public spTimeline {
public:
    spEventTimeline() : spTimeline(spTimelineType::Event) {}
    // Events change no pose: the animation state collects them instead.
    void apply(spSkeleton&, float) const override {}
    // Appends the events keyed after `after` and up to `until` (both seconds, `until` included), in key
    // order.
    void collect(float after, float until, std::vector<const spEvent*>& fired) const;

    std::vector<spEvent> events;
};

}  // namespace spine
