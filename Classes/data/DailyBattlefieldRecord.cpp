/*
 * Turns one table row into a day record returned by value, with its stages cut from a list.
 */
#include "Classes/data/DailyBattlefieldRecord.h"

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"

DailyBattlefieldRecord DailyBattlefieldRecord::create(const TableRow& row) {
    DailyBattlefieldRecord day;
    row.readInt("ID", day.m_id);
    day.m_battleList = splitToInts(row.getText("battleList"), ",");
    return day;
}
