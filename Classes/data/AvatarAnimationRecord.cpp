/*
 * Turns one animation row into a record, leaving the record's own defaults wherever a pair cell
 * does not hold two values.
 */
#include "Classes/data/AvatarAnimationRecord.h"

#include <string>
#include <vector>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"

namespace {

// The cell's two values, each token read by read; the point stays as it was unless there are exactly two.
template <class Read>
void readPair(const TableRow& row, const char* name, Read read, gx::GxPoint& point) {
    // With empty pieces dropped, "12,,-5" still gives (12, -5), while "12" or "1,2,3" leaves the
    // point alone.
    const std::vector<std::string> tokens = splitTrimmed(row.getText(name), ",");
    if (tokens.size() == 2) {
        point = gx::GxPoint(static_cast<float>(read(tokens[0])), static_cast<float>(read(tokens[1])));
    }
}

}  // namespace

std::unique_ptr<AvatarAnimationRecord> AvatarAnimationRecord::create(const TableRow& row) {
    auto animation = std::make_unique<AvatarAnimationRecord>();
    row.readInt("animationID", animation->m_id);
    animation->m_avatarName = row.getFileName("AvatarName");
    row.readFloat("move", animation->m_move);
    // The offset's tokens are read as integers and only then widened to float; the scale below
    // keeps its fractions.
    readPair(
        row, "positionFix", [](const std::string& token) { return stringToInt(token); },
        animation->m_positionFix);
    readPair(
        row, "scaleFix", [](const std::string& token) { return stringToDouble(token); },
        animation->m_scaleFix);
    return animation;
}
