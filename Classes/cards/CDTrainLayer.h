#pragma once

#include "engine/nodes/GxLayer.h"

struct GeneralInfo;

namespace gx {
class GxSprite;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// The training side menu's "武将训练": a general's level, attack, defence, life and troop level now and
// after one more level, what that level costs, and the "训练" button that asks for it. Below the highest
// player level the rows show the next values; at it, the values alone and "等级已达上限". The button
// glows while the general is below the account level and the copper pays the level, re-read on
// "RefreshTrainButton". Built whole at creation: the side menu builds a new one after a change. It takes no
// touch itself; its button does, at the dialog's priority - 100. Main thread only.
class CDTrainLayer : public gx::GxLayer {
public:
    // Null (logged) for a general without a record.
    static CDTrainLayer* create(int generalId, int touchPriority);
    bool init(int generalId, int touchPriority);

    void onEnter() override;
    void onExit() override;

    // The button: the rules of GeneralInfoManager::requestTrain, then the tutorial's "select" whatever
    // they decided.
    void onTrain(gx::GxObject* sender, unsigned int controlEvent);
    // Shows the glow exactly when the general is below the account level and the copper pays trainCost.
    void refreshGlow(gx::GxObject* unused = nullptr);

    gx::extension::GxControlButton* getButton() const { return m_button; }
    // Null when the glow's sheet has no frame.
    gx::GxSprite* getGlow() const { return m_glow; }

private:
    void addTrainableRows();
    void addCappedRows();

    int m_touchPriority = 0;
    int m_generalId = 0;
    const GeneralInfo* m_info = nullptr;
    gx::extension::GxControlButton* m_button = nullptr;
    gx::GxSprite* m_glow = nullptr;
};
