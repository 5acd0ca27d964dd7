/*
 * Splits a ranking text at "#" and supplies its pieces to the dialog as rows.
 */
#include "Classes/quests/HeroAchievement.h"

#include "Classes/base/TextUtils.h"
#include "Classes/quests/HeroItemCell.h"
#include "engine/base/GxString.h"

gx::GxLayer* HeroAchievement::create(gx::GxObject* args, int touchPriority) {
    auto* dialog = new HeroAchievement();
    return gx::gxAutoreleaseIfInit(dialog, dialog->init(args, touchPriority));
}

bool HeroAchievement::init(gx::GxObject* args, int touchPriority) {
    auto* text = dynamic_cast<gx::GxString*>(args);
    if (!text) {
        return false;
    }
    // Filled before initDialog, so that rowCount and makeRow can already answer while the dialog
    // is set up.
    m_rows = splitTrimmed(text->getString(), "#");
    return initDialog(touchPriority, "本日排行", gx::GxPoint(383.0f, 239.0f));
}

gx::GxNode* HeroAchievement::makeRow(unsigned int index) const {
    // The index is not checked; it must be below rowCount().
    return HeroItemCell::create(m_rows[index]);
}
