/*
 * Splits the tier text it is opened with into rows and lets the EventDialog base show them,
 * building one cell whenever the base asks for a row.
 */
#include "Classes/quests/AchievementRanking.h"

#include "Classes/base/TextUtils.h"
#include "Classes/quests/RankingItemCell.h"
#include "engine/base/GxString.h"

gx::GxLayer* AchievementRanking::create(gx::GxObject* args, int touchPriority) {
    auto* dialog = new AchievementRanking();
    return gx::gxAutoreleaseIfInit(dialog, dialog->init(args, touchPriority));
}

bool AchievementRanking::init(gx::GxObject* args, int touchPriority) {
    auto* text = dynamic_cast<gx::GxString*>(args);
    if (!text) {
        return false;
    }
    // Filled before initDialog(), so rowCount() and makeRow() already answer from the finished
    // list when the base calls them.
    m_rows = splitString(text->getString(), "#");
    return initDialog(touchPriority, "战功排行奖励", gx::GxPoint(383.0f, 302.0f));
}

gx::GxNode* AchievementRanking::makeRow(unsigned int index) const {
    return RankingItemCell::create(m_rows[index]);
}
