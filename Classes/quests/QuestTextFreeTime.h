#pragma once

#include "engine/nodes/GxNode.h"

namespace gx {
class GxLabelTTF;
}

// The countdown to an explore draw kind's next free draw: "hh:mm:ss" ending at x 5, then "后免费" from
// x 10. Main thread only.
class QuestTextFreeTime : public gx::GxNode {
public:
    static QuestTextFreeTime* create();
    bool init() override;

    // The hours run on past a day: a wait of a day and 75 s reads "24:01:15".
    void setTime(int seconds);

    gx::GxLabelTTF* getValueLabel() const { return m_valueLabel; }
    gx::GxLabelTTF* getCaptionLabel() const { return m_captionLabel; }

private:
    gx::GxLabelTTF* m_valueLabel = nullptr;
    gx::GxLabelTTF* m_captionLabel = nullptr;
};
