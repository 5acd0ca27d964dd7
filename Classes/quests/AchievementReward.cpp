/*
 * Shows a list of merit thresholds by splitting the given text into rows and handing each row,
 * together with the player's merit, to a cell that the EventDialog base asks for.
 */
#include "Classes/quests/AchievementReward.h"

#include "Classes/base/TextUtils.h"
#include "Classes/quests/ItemCell.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"

gx::GxLayer* AchievementReward::create(gx::GxObject* args, int touchPriority) {
    auto* dialog = new AchievementReward();
    return gx::gxAutoreleaseIfInit(dialog, dialog->init(args, touchPriority));
}

bool AchievementReward::init(gx::GxObject* args, int touchPriority) {
    auto* array = dynamic_cast<gx::GxArray*>(args);
    auto* text = array ? CommonUtils::argumentAt<gx::GxString>(array, 0) : nullptr;
    auto* merit = array ? CommonUtils::argumentAt<gx::GxInteger>(array, 1) : nullptr;
    // Tests the pointers and not the values, so a merit of 0 still opens the dialog.
    if (!text || !merit) {
        return false;
    }
    // Rows and merit are set before initDialog(), since makeRow() reads both.
    m_rows = splitString(text->getString(), "#");
    m_merit = merit->getValue();
    return initDialog(touchPriority, "累计战功奖励", gx::GxPoint(383.0f, 239.0f));
}

gx::GxNode* AchievementReward::makeRow(unsigned int index) const {
    return ItemCell::create(m_rows[index], m_merit);
}
