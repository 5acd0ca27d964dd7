#pragma once

class TableRow;

// One row of "system_open.xml": the account level from which a feature opens. SystemOpenTable owns the
// records.
class SystemOpenRecord {
public:
    // Reads "array_id" and "open_lv"; a missing or unreadable one leaves 0.
    explicit SystemOpenRecord(const TableRow& row);

    // The table's key, the same as getArrayId.
    const int& getId() const { return m_arrayId; }
    int getArrayId() const { return m_arrayId; }
    int getOpenLevel() const { return m_openLevel; }

private:
    int m_arrayId = 0;
    int m_openLevel = 0;
};
