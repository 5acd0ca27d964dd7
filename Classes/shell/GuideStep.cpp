/*
 * Turns one row of the tutorial script into a GuideStep. List values are split at semicolons into
 * entries, and an entry's numbers at commas; script points are flipped from a top-left to a
 * bottom-left origin on the way. Malformed shapes and hands are logged and skipped, so one bad
 * entry does not cost the rest of the step. A hand's motion is built here too and kept with the
 * step.
 */
#include "Classes/shell/GuideStep.h"

#include <cmath>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/shell/GameConstants.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxHide.h"
#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxRepeat.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxShow.h"
#include "engine/base/GxLog.h"

namespace {

// The script measures y from the top of the design.
gx::GxPoint fromTop(float x, float y) {
    // With the design 640 high, a script y of 100 becomes 540.
    return gx::GxPoint(x, DESIGN_SIZE.height - y);
}

std::vector<float> numbers(const std::string& entry) {
    std::vector<float> values;
    for (const std::string& piece : splitTrimmed(entry, ",")) {
        values.push_back(static_cast<float>(stringToDouble(piece)));
    }
    return values;
}

// x is the first number; y the last one (usherPos, textPos) or the second (pointerTextPos, 0 when
// missing). A value without numbers keeps the default.
gx::GxPoint readPoint(const TableRow& row, const char* name, bool yIsLast, gx::GxPoint absent) {
    const std::vector<float> values = numbers(row.getText(name));
    if (values.empty()) {
        return absent;
    }
    // For "10,20,30" the last-number rule gives y 30 and the second-number rule 20. A lone "10"
    // gives 10 under the first and 0, the top edge, under the second.
    const float y = yIsLast ? values.back() : (values.size() > 1 ? values[1] : 0.0f);
    return fromTop(values.front(), y);
}

// The caller guarantees four numbers. The first pair becomes the origin: "100,260,300,200" gives
// origin (100, 380), width 200 and height 60. Only the height is made absolute, so the width is
// positive only when the third number exceeds the first.
gx::GxRect readRect(const std::vector<float>& v) {
    const float width = static_cast<float>(saturatingInt(v[2] - v[0]));
    const float height = static_cast<float>(saturatingInt(std::fabs(v[3] - v[1])));
    const gx::GxPoint origin = fromTop(v[0], v[1]);
    return gx::GxRect(origin.x, origin.y, width, height);
}

// The motion of a nine-field hand: [wait] move to the target, come back; repeated as the entry says.
gx::GxAction* pointerAction(const gx::GxPoint& position, const std::vector<float>& v) {
    const int repeat = saturatingInt(v[3]);
    const int returnMode = saturatingInt(v[4]);
    const float delay = v[5];
    const float duration = v[6];
    const gx::GxPoint target(v[7], v[8]);
    // A relative move, so that its reverse ends exactly where the hand started.
    gx::GxMoveBy* move = gx::GxMoveBy::create(duration, target - position);
    // A return mode below 1 hides the hand, puts it back within 0.01 s and shows it again; from 1
    // up it glides back over the same duration.
    gx::GxFiniteTimeAction* back =
        returnMode < 1
            ? static_cast<gx::GxFiniteTimeAction*>(gx::makeSequence(
                  gx::GxHide::create(), gx::GxMoveTo::create(0.01f, position), gx::GxShow::create()))
            : move->reverse();
    // The wait is part of the sequence, so it comes before every repetition and not just the
    // first.
    gx::GxSequence* once = delay > 0.0f ? gx::makeSequence(gx::GxDelayTime::create(delay), move, back)
                                        : gx::makeSequence(move, back);
    // Below 1 the motion never ends, 1 plays it once without a wrapper, and 3 plays it three
    // times.
    if (repeat < 1) {
        return gx::GxRepeatForever::create(once);
    }
    if (repeat == 1) {
        return once;
    }
    return gx::GxRepeat::create(once, static_cast<unsigned int>(repeat));
}

void readPointers(const TableRow& row, GuideStep& step) {
    for (const std::string& entry : splitTrimmed(row.getText("pointer"), ";")) {
        const std::vector<float> v = numbers(entry);
        if (v.size() != 3 && v.size() != 9) {
            gx::GxLog("GuideStep %d: a hand of %zu fields is left out", step.id, v.size());
            continue;
        }
        GuidePointer pointer;
        pointer.position = fromTop(v[0], v[1]);
        pointer.direction = saturatingInt(v[2]);
        // A three-field hand has only a position and a direction; its action stays null, which
        // selects the overlay's default motion.
        if (v.size() == 9) {
            pointer.action = pointerAction(pointer.position, v);
        }
        step.pointers.push_back(std::move(pointer));
    }
}

void readShapes(const TableRow& row, GuideStep& step) {
    for (const std::string& entry : splitTrimmed(row.getText("pointerRect"), ";")) {
        const std::vector<float> v = numbers(entry);
        if (v.size() < 4) {
            gx::GxLog("GuideStep %d: a rectangle of %zu numbers is left out", step.id, v.size());
            continue;
        }
        step.rects.push_back(readRect(v));
    }
    for (const std::string& entry : splitTrimmed(row.getText("pointerCircle"), ";")) {
        const std::vector<float> v = numbers(entry);
        if (v.size() < 3) {
            gx::GxLog("GuideStep %d: a circle of %zu numbers is left out", step.id, v.size());
            continue;
        }
        // The third number is the diameter: 80 gives a radius of 40.
        step.circles.push_back(GuideCircle{fromTop(v[0], v[1]), v[2] / 2.0f});
    }
}

}  // namespace

gx::GxAction* GuidePointer::getAction() const {
    return static_cast<gx::GxAction*>(action.get());
}

GuideStep GuideStep::fromRow(const TableRow& row) {
    GuideStep step;
    row.readInt("id", step.id);
    row.readInt("scene", step.group);
    // A step lacking either key will not be kept, so its lists and actions are not built.
    if (step.id == -1 || step.group == -1) {
        return step;
    }
    row.readInt("preId", step.preId);
    // The field's present value is passed as the fallback, so a missing entry leaves the default
    // from the header.
    step.usherPos = readPoint(row, "usherPos", true, step.usherPos);
    step.textPos = readPoint(row, "textPos", true, step.textPos);
    for (const std::string& piece : splitTrimmed(row.getText("end"), ";")) {
        step.endIds.push_back(stringToInt(piece));
    }
    step.conditions = splitTrimmed(row.getText("condition"), ";");
    step.triggers = splitTrimmed(row.getText("trigger"), ";");
    step.texts = splitTrimmed(row.getText("text"), ";");
    // Both readers put step.id into their log lines, so the id has to be read before they run.
    readShapes(row, step);
    readPointers(row, step);
    step.pointerText = row.getText("pointerText");
    step.pointerTextPos = readPoint(row, "pointerTextPos", false, step.pointerTextPos);
    row.readInt("ContentOffset", step.contentOffset);
    return step;
}
