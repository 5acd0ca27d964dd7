/*
 * Runs every timeline over a skeleton in stored order, so later ones act on what earlier ones
 * left, and gathers keyed events from just the timelines whose type is Event.
 */
#include "extensions/spine/spAnimation.h"

namespace spine {

void spAnimation::apply(spSkeleton& skeleton, float time) const {
    for (const std::unique_ptr<spTimeline>& timeline : timelines) {
        timeline->apply(skeleton, time);
    }
}

void spAnimation::collectEvents(float after, float until, std::vector<const spEvent*>& fired) const {
    for (const std::unique_ptr<spTimeline>& timeline : timelines) {
        if (timeline->getType() == spTimelineType::Event) {
            static_cast<const spEventTimeline&>(*timeline).collect(after, until, fired);
        }
    }
}

}  // namespace spine
