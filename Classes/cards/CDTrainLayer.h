#pragma once

#include "Classes/cards/TrainActionLayer.h"

// The training side menu's "武将训练": a general's level, attack, defence, life and troop level now and
// after one more level, what that level costs, and the "训练" button that asks for it. Below the highest
// player level the rows show the next values; at it, the values alone and "等级已达上限". The button
// glows while the general is below the account level and the copper pays the level, re-read on
// "RefreshTrainButton". Built whole at creation: the side menu builds a new one after a change. It takes no
// touch itself; its button does, at the dialog's priority - 100. Main thread only.
class CDTrainLayer : public TrainActionLayer {
public:
    // Null (logged) for a general without a record.
    static CDTrainLayer* create(int generalId, int touchPriority);
    bool init(int generalId, int touchPriority);

    // The button: the rules of GeneralInfoManager::requestTrain, then the tutorial's "select" whatever
    // they decided.
    void onTrain(gx::GxObject* sender, unsigned int controlEvent);
    // Shows the glow exactly when the general is below the account level and the copper pays trainCost.
    void refreshGlow(gx::GxObject* unused = nullptr) override;

private:
    void addTrainableRows();
    void addCappedRows();
};
