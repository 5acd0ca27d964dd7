#include "extensions/spine/spTimeline.h"

#include <algorithm>
#include <cmath>

#include "extensions/spine/spMeshAttachmentBase.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSlotData.h"

namespace spine {
namespace {

// The first key later than time, or the key count when none is.
size_t keyAfter(const std::vector<float>& times, float time) {
    return static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
}

// The last key at or before time; false before the first key.
bool keyAtOrBefore(const std::vector<float>& times, float time, size_t* key) {
    const size_t after = keyAfter(times, time);
    if (after == 0) {
        return false;
    }
    *key = after - 1;
    return true;
}

// Where time falls among a curve timeline's keys: the value is from's value plus percent of the change
// towards to's. From the last key on, from and to are both the last key.
struct KeySpan {
    size_t from = 0;
    size_t to = 0;
    float percent = 0;

    float between(const std::vector<float>& values) const {
        return values[from] + (values[to] - values[from]) * percent;
    }
};

// False before the first key.
bool locate(const spCurveTimeline& timeline, float time, KeySpan* span) {
    const std::vector<float>& times = timeline.times;
    const size_t after = keyAfter(times, time);
    if (after == 0) {
        return false;
    }
    if (after == times.size()) {
        span->from = span->to = after - 1;
        span->percent = 0;
        return true;
    }
    span->from = after - 1;
    span->to = after;
    // Keys are in time order and to is later than time, so the span is never empty.
    const float p = (time - times[span->from]) / (times[span->to] - times[span->from]);
    span->percent = timeline.curves[span->from].getPercent(std::clamp(p, 0.0f, 1.0f));
    return true;
}

// The same turn within -180 to 180 degrees.
float shortestTurn(float degrees) {
    degrees -= 360 * std::floor(degrees / 360);
    return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace

void spRotateTimeline::apply(spSkeleton& skeleton, float time) const {
    KeySpan span;
    if (!locate(*this, time, &span)) {
        return;
    }
    const float from = angles[span.from];
    const float angle = from + shortestTurn(angles[span.to] - from) * span.percent;
    spBone& bone = skeleton.getBones()[boneIndex];
    bone.rotation = bone.getData().rotation + angle;
}

void spTranslateTimeline::apply(spSkeleton& skeleton, float time) const {
    KeySpan span;
    if (!locate(*this, time, &span)) {
        return;
    }
    spBone& bone = skeleton.getBones()[boneIndex];
    bone.x = bone.getData().x + span.between(xs);
    bone.y = bone.getData().y + span.between(ys);
}

void spScaleTimeline::apply(spSkeleton& skeleton, float time) const {
    KeySpan span;
    if (!locate(*this, time, &span)) {
        return;
    }
    spBone& bone = skeleton.getBones()[boneIndex];
    bone.scaleX = bone.getData().scaleX * span.between(xs);
    bone.scaleY = bone.getData().scaleY * span.between(ys);
}

void spFlipTimeline::apply(spSkeleton& skeleton, float time) const {
    size_t key = 0;
    if (!keyAtOrBefore(times, time, &key)) {
        return;
    }
    spBone& bone = skeleton.getBones()[boneIndex];
    (getType() == spTimelineType::FlipX ? bone.flipX : bone.flipY) = flips[key];
}

void spColorTimeline::apply(spSkeleton& skeleton, float time) const {
    KeySpan span;
    if (!locate(*this, time, &span)) {
        return;
    }
    const spColor& from = colors[span.from];
    const spColor& to = colors[span.to];
    const float p = span.percent;
    spColor& color = skeleton.getSlots()[slotIndex].color;
    color.r = from.r + (to.r - from.r) * p;
    color.g = from.g + (to.g - from.g) * p;
    color.b = from.b + (to.b - from.b) * p;
    color.a = from.a + (to.a - from.a) * p;
}

void spAttachmentTimeline::apply(spSkeleton& skeleton, float time) const {
    size_t key = 0;
    if (!keyAtOrBefore(times, time, &key)) {
        return;
    }
    const std::optional<std::string>& name = attachmentNames[key];
    const spAttachment* attachment = name ? skeleton.getAttachment(slotIndex, *name) : nullptr;
    spSlot& slot = skeleton.getSlots()[slotIndex];
    if (slot.getAttachment() != attachment) {
        slot.setAttachment(attachment);
    }
}

void spFfdTimeline::apply(spSkeleton& skeleton, float time) const {
    spSlot& slot = skeleton.getSlots()[slotIndex];
    KeySpan span;
    if (slot.getAttachment() != attachment || !locate(*this, time, &span)) {
        return;
    }
    const auto length =
        static_cast<size_t>(static_cast<const spMeshAttachmentBase*>(attachment)->getDeformLength());
    // The slot keeps its buffer's capacity through attachment changes, so this allocates once per slot.
    slot.deform.resize(length);
    for (size_t i = 0; i < length; ++i) {
        const float from = getOffset(span.from, i);
        slot.deform[i] = from + (getOffset(span.to, i) - from) * span.percent;
    }
}

void spDrawOrderTimeline::apply(spSkeleton& skeleton, float time) const {
    size_t key = 0;
    if (!keyAtOrBefore(times, time, &key)) {
        return;
    }
    const std::vector<int>& order = drawOrders[key];
    std::vector<spSlot*>& drawOrder = skeleton.getDrawOrder();
    std::vector<spSlot>& slots = skeleton.getSlots();
    for (size_t place = 0; place < drawOrder.size(); ++place) {
        drawOrder[place] = &slots[order.empty() ? place : static_cast<size_t>(order[place])];
    }
}

void spEventTimeline::collect(float after, float until, std::vector<const spEvent*>& fired) const {
    for (size_t key = keyAfter(times, after); key < times.size() && times[key] <= until; ++key) {
        fired.push_back(&events[key]);
    }
}

}  // namespace spine
