/*
 * Answers from the account's current data and the tables, keeping nothing between calls, whether a
 * feature may be entered and which week battle is today's.
 */
#include "Classes/ui/FeatureGate.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/DailyBattlefieldTable.h"
#include "Classes/data/SystemOpenTable.h"
#include "Classes/shell/WindowManager.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"

// More than a query: a refusal can show a toast, so it suits the moment the player tries to enter,
// not repeated polling.
bool FeatureGate::isOpen(int feature) {
    const SystemOpenTable* table = SystemOpenTable::getInstance();
    if (table->isOpen(feature, DB_User::getInstance()->getLevel())) {
        return true;
    }
    if (const SystemOpenRecord* record = table->find(feature)) {
        WindowManager::getInstance()->showToast("军团等级达到" + intToString(record->getOpenLevel()) +
                                                "级才能进入");
    }
    return false;
}

gx::GxInteger* FeatureGate::todaysWeekBattle() {
    const int weekday = DB_User::getInstance()->getWeekday();
    // Weekdays count from 1 and rows from 0, so Monday, weekday 1, reads row 0.
    const DailyBattlefieldRecord* day = DailyBattlefieldTable::getInstance()->at(weekday - 1);
    if (!day) {
        gx::GxLog("FeatureGate: the week-battle table has no row for weekday %d; nothing opens", weekday);
        return nullptr;
    }
    return gx::GxInteger::create(day->getId());
}
