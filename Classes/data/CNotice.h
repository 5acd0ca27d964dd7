#pragma once

#include <string>

class TableRow;

// One line of the start screen's notices, a row of "t_notice.xml". NoticeTable owns the records.
class CNotice {
public:
    // Reads "ID" and "text"; a missing one leaves 0 or the empty text.
    explicit CNotice(const TableRow& row);
    virtual ~CNotice() = default;

    virtual int getId() const { return m_id; }
    // "空行" stands for an empty line.
    virtual std::string getText() const { return m_text; }

private:
    int m_id = 0;
    std::string m_text;
};
