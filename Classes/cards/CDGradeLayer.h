#pragma once

#include "engine/nodes/GxLayer.h"

struct GeneralInfo;

namespace gx {
class GxLabelTTF;
class GxSprite;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// The training side menu's "武将升官": the office grade a general would reach and what it gives him (the
// introduction's line at his grade), or at grade 9 "已达到最高官位" with the line of grade 9, a note that
// the equipment worn goes while its stats stay, and the "升官" button. The button glows while every slot
// of the grade is worn and the grade is 8 or less, re-read on "RefreshTrainButton". Built whole at
// creation; it takes no touch itself, its button does at the dialog's priority - 100. Main thread only.
class CDGradeLayer : public gx::GxLayer {
public:
    // Null (logged) for a general without a record.
    static CDGradeLayer* create(int generalId, int touchPriority);
    bool init(int generalId, int touchPriority);

    void onEnter() override;
    void onExit() override;

    // The button: the tutorial's "select", then at a grade below 10 the rules of
    // GeneralInfoManager::requestPromote.
    void onPromote(gx::GxObject* sender, unsigned int controlEvent);
    void refreshGlow(gx::GxObject* unused = nullptr);

    gx::extension::GxControlButton* getButton() const { return m_button; }
    gx::GxSprite* getGlow() const { return m_glow; }
    gx::GxLabelTTF* getHeading() const { return m_heading; }
    // Null in the layout that has none.
    gx::GxLabelTTF* getNextGradeLabel() const { return m_gradeName; }
    gx::GxLabelTTF* getBonusLabel() const { return m_bonusLine; }

private:
    int m_touchPriority = 0;
    int m_generalId = 0;
    const GeneralInfo* m_info = nullptr;
    gx::GxLabelTTF* m_heading = nullptr;
    gx::GxLabelTTF* m_gradeName = nullptr;
    gx::GxLabelTTF* m_bonusLine = nullptr;
    gx::extension::GxControlButton* m_button = nullptr;
    gx::GxSprite* m_glow = nullptr;
};
