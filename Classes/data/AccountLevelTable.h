#pragma once

#include <string>

#include "Classes/base/ConfigTable.h"
#include "Classes/data/AccountLevelRecord.h"

// The experience each account level needs, from "t_accountLevel.xml" by "toLevel"; a later row with the
// same level replaces the earlier.
class AccountLevelTable : public ConfigTable<AccountLevelTable, AccountLevelRecord> {
public:
    AccountLevelTable();
    // The same from the file at that path: a private copy that a thread other than the main one may make and
    // read (the local server's).
    explicit AccountLevelTable(const std::string& path);

private:
    void storeRow(const TableRow& row);
};
