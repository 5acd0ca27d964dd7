/*
 * Looks up the player's current event, copies its stage list and lets the EventDialog base show
 * one cell per stage.
 */
#include "Classes/quests/ActivitiesReward.h"

#include "Classes/data/DB_User.h"
#include "Classes/data/EventBattlefieldTable.h"
#include "Classes/quests/ActivitiesCell.h"
#include "engine/base/GxLog.h"

gx::GxLayer* ActivitiesReward::create(gx::GxObject*, int touchPriority) {
    auto* dialog = new ActivitiesReward();
    return gx::gxAutoreleaseIfInit(dialog, dialog->init(touchPriority));
}

bool ActivitiesReward::init(int touchPriority) {
    const int eventId = DB_User::getInstance()->getCurEventId();
    if (const EventBattlefieldRecord* event = EventBattlefieldTable::getInstance()->find(eventId)) {
        // Must come before initDialog(), as rowCount() and makeRow() read this list. Without an
        // event row it stays empty and the dialog still opens.
        m_battleIds = event->getBattleList();
    } else {
        gx::GxLog("difficulty rewards: event %d is not in the event table; no stages", eventId);
    }
    return initDialog(touchPriority, "所有难度奖励", gx::GxPoint(383.0f, 239.0f));
}

gx::GxNode* ActivitiesReward::makeRow(unsigned int index) const {
    return ActivitiesCell::create(m_battleIds, index);
}

// Slightly larger than the 693 by 225 plate that ActivitiesCell draws, which leaves 15 points of
// height between rows.
gx::GxSize ActivitiesReward::rowSize() const {
    return gx::GxSize(695.0f, 240.0f);
}
