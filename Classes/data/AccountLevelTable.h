#pragma once

#include "Classes/base/ConfigTable.h"
#include "Classes/data/AccountLevelRecord.h"

// The experience each account level needs, from "t_accountLevel.xml" by "toLevel"; a later row with the
// same level replaces the earlier.
class AccountLevelTable : public ConfigTable<AccountLevelTable, AccountLevelRecord> {
public:
    AccountLevelTable();
};
