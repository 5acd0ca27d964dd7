#pragma once

#include <string>

// One mail, read from its server text of seven "#" fields (id, title, body, sender, type, sort key,
// attachments). A stand-in until the mailbox is built: only the id and the sort key are kept; a field
// that is not a number reads 0.
class CMail {
public:
    explicit CMail(const std::string& text);

    int getId() const { return m_id; }
    // Mails are listed by it, largest first.
    int getSortKey() const { return m_sortKey; }

private:
    int m_id = 0;
    int m_sortKey = 0;
};
