#pragma once

#include "engine/nodes/GxNode.h"

#include "Classes/quests/QuestInfo.h"

class QuestTextFreeTime;

namespace gx {
class GxLabelTTF;
}  // namespace gx

// The free draws left of an explore draw kind: "免费次数" ending at x 8, then "left/allowed" from x 16, in
// the explore screens' gold value style. Main thread only.
class QuestTextFreeCount : public gx::GxNode {
public:
    static QuestTextFreeCount* create();
    bool init() override;

    void setCount(int remaining, int max);

    // The free-draw strip of the kind, one of its three labels shown: the free draws left once the next
    // free time has come, the countdown to it before, or "<n>日后免费" when none are left this period (a
    // kind without record reads as none left). True when a free draw waits now.
    static bool showFreeState(QuestType type, QuestTextFreeCount* count, QuestTextFreeTime* time,
                              gx::GxLabelTTF* days);

    // The value style the free-draw labels share: "Arial-BoldMT" 20, gold, left-aligned, with a shadow.
    static gx::GxLabelTTF* valueLabel(const char* text);
    // A caption of the free-draw labels, white "Arial-BoldMT" 20.
    static gx::GxLabelTTF* captionLabel(const char* text);

    gx::GxLabelTTF* getCaptionLabel() const { return m_captionLabel; }
    gx::GxLabelTTF* getValueLabel() const { return m_valueLabel; }

private:
    gx::GxLabelTTF* m_captionLabel = nullptr;
    gx::GxLabelTTF* m_valueLabel = nullptr;
};
