#pragma once

#include <string>
#include <vector>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxRetainRef.h"

class TableRow;

namespace gx {
class GxAction;
}

// One pointing hand of a tutorial step.
struct GuidePointer {
    // Where the hand stands, in engine coordinates.
    gx::GxPoint position;
    // Whole degrees: 0 points the hand's motion up, 90 right.
    int direction = 0;
    // The hand's own motion, built once when the script is read; null for a hand that takes the
    // overlay's default motion.
    gx::GxRetainRef action;

    gx::GxAction* getAction() const;
};

// A lit circle of a tutorial step, in engine coordinates.
struct GuideCircle {
    gx::GxPoint centre;
    float radius = 0.0f;
};

// One step of the tutorial script ("tutorial_new.xml"): an element of the script's root, its values turned
// into engine coordinates (origin bottom left of the 960 x 640 design) as they are read. The script gives
// its points from the top-left corner.
struct GuideStep {
    // The step of an element; id or group stays -1 when the element lacks it, and such a step is not
    // kept. Malformed list entries (hands of neither 3 nor 9 fields, rectangles under 4 numbers, circles
    // under 3) are left out with a log line.
    static GuideStep fromRow(const TableRow& row);

    int id = -1;
    int group = -1;
    int preId = -1;
    gx::GxPoint usherPos{-1.0f, -1.0f};
    gx::GxPoint textPos{-1.0f, -1.0f};
    std::vector<int> endIds;
    // The names that bring the step up.
    std::vector<std::string> conditions;
    // The names the tutorial waits for once the step is shown.
    std::vector<std::string> triggers;
    std::vector<std::string> texts;
    // Holes the player may touch through; origin at the lower-left corner, whole widths and heights.
    std::vector<gx::GxRect> rects;
    std::vector<GuideCircle> circles;
    std::vector<GuidePointer> pointers;
    std::string pointerText;
    gx::GxPoint pointerTextPos;
    // How far the town's street scrolls for the step (0: it stays).
    int contentOffset = 0;

    bool hasTextBox() const { return textPos.x > 0.0f; }
};
