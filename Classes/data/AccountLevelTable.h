#pragma once

#include "Classes/data/AccountLevelRecord.h"
#include "Classes/data/ConfigTable.h"

// The experience each account level needs, from "t_accountLevel.xml" by "toLevel"; a later row with the
// same level replaces the earlier.
class AccountLevelTable : public ConfigTable<AccountLevelTable, AccountLevelRecord> {
public:
    AccountLevelTable();
};
