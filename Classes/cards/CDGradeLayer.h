#pragma once

#include "Classes/cards/TrainActionLayer.h"

namespace gx {
class GxLabelTTF;
}

// The training side menu's "武将升官": the office grade a general would reach and what it gives him (the
// introduction's line at his grade), or at grade 9 "已达到最高官位" with the line of grade 9, a note that
// the equipment worn goes while its stats stay, and the "升官" button. The button glows while every slot
// of the grade is worn and the grade is 8 or less, re-read on "RefreshTrainButton". Built whole at
// creation; it takes no touch itself, its button does at the dialog's priority - 100. Main thread only.
class CDGradeLayer : public TrainActionLayer {
public:
    // Null (logged) for a general without a record.
    static CDGradeLayer* create(int generalId, int touchPriority);
    bool init(int generalId, int touchPriority);

    // The button: the tutorial's "select", then at a grade below 10 the rules of
    // GeneralInfoManager::requestPromote.
    void onPromote(gx::GxObject* sender, unsigned int controlEvent);
    void refreshGlow(gx::GxObject* unused = nullptr) override;

    gx::GxLabelTTF* getHeading() const { return m_heading; }
    // Null in the layout that has none.
    gx::GxLabelTTF* getNextGradeLabel() const { return m_gradeName; }
    gx::GxLabelTTF* getBonusLabel() const { return m_bonusLine; }

private:
    gx::GxLabelTTF* m_heading = nullptr;
    gx::GxLabelTTF* m_gradeName = nullptr;
    gx::GxLabelTTF* m_bonusLine = nullptr;
};
