#pragma once

#include <memory>
#include <string>

#include "engine/base/GxGeometry.h"

class TableRow;

// One unit skeleton of "animation.xml": the skeleton's name, the walking time, and the offset and scale
// it is drawn with. Read-only once made.
class AvatarAnimationRecord {
public:
    AvatarAnimationRecord() = default;

    // A record from one row. "positionFix" (integers) and "scaleFix" (reals) are "," cells taken only when
    // they hold exactly two values once empty pieces are dropped; otherwise (0, 0) and (1, 1).
    static std::unique_ptr<AvatarAnimationRecord> create(const TableRow& row);

    int getId() const { return m_id; }
    // The skeleton is "Skeleton/<name>.json" with "SkeletonAtlas/<name>/skeleton.atlas"; empty when the
    // cell is not a safe resource name.
    std::string getAvatarName() const { return m_avatarName; }
    // A walk over dx points lasts |dx| / 960 x move seconds.
    float getMove() const { return m_move; }
    gx::GxPoint getPositionFix() const { return m_positionFix; }
    gx::GxPoint getScaleFix() const { return m_scaleFix; }

private:
    int m_id = 0;
    float m_move = 0.0f;
    std::string m_avatarName;
    gx::GxPoint m_positionFix{0.0f, 0.0f};
    gx::GxPoint m_scaleFix{1.0f, 1.0f};
};
