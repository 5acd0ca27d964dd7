#pragma once

class TableRow;

// One row of "t_accountLevel.xml": the experience that takes the account from the level before to this
// one. AccountLevelTable owns the records.
class AccountLevelRecord {
public:
    // Reads "toLevel" and "exp"; a missing or unreadable one leaves 0.
    explicit AccountLevelRecord(const TableRow& row);

    int getLevel() const { return m_level; }
    int getExp() const { return m_exp; }

private:
    int m_level = 0;
    int m_exp = 0;
};
