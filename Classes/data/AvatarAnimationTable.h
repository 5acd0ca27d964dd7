#pragma once

#include "Classes/base/ConfigTable.h"
#include "Classes/data/AvatarAnimationRecord.h"

// The unit skeletons of "animation.xml" by "animationID"; a later row with the same id replaces the
// earlier one. A unit whose animation id is not here cannot be drawn.
class AvatarAnimationTable : public ConfigTable<AvatarAnimationTable, AvatarAnimationRecord> {
public:
    AvatarAnimationTable() { load(); }

private:
    void load() { loadRows("animation.xml"); }
};
