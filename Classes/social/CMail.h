#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Classes/data/_ItemInfo.h"

// One mail, read from its server text of seven "#" fields: id, title, body, sender (0 for the system),
// type (1 a friend invitation; 0, 2 and 3 letters, notices and reward mails), the sort key (listed largest
// first) and the attachments, items joined by "$", each an item id and a count joined by ","
// ("101,5$203,1"; empty for none). Numbers are each field's leading number, 0 without one.
//
// Owned by the mailbox, which keeps it until it is removed. Main thread only.
class CMail {
public:
    static constexpr int kFields = 7;
    // The mail list's separators: between a mail's fields and between mails. A title or body holding one
    // comes apart, or passes for another kind of mail; the others mean nothing inside a body.
    static constexpr std::string_view kListSeparators = "#%";
    static constexpr int kTypeInvitation = 1;

    // An empty mail, then parse.
    explicit CMail(std::string_view text = {});
    // Mails of either class are let go as a CMail.
    virtual ~CMail() = default;

    // Takes every field from the text and makes the mail new. A text of fewer than kFields fields changes
    // nothing: false. Attachment items of fewer than two numbers are left out (logged).
    virtual bool parse(std::string_view text);

    int getId() const { return m_id; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getBody() const { return m_body; }
    int getSenderId() const { return m_senderId; }
    int getType() const { return m_type; }
    // Mails are listed by it, largest first.
    int getSortKey() const { return m_sortKey; }
    const std::string& getAttachmentText() const { return m_attachmentText; }

    bool isNew() const { return m_isNew; }
    void setNew(bool isNew) { m_isNew = isNew; }

    // False, out untouched, for a mail without attachments; else out becomes a copy of them (item id and
    // count set).
    bool getAttachments(std::vector<_ItemInfo>& out) const;
    // The same without a copy, for a row drawn again and again.
    const std::vector<_ItemInfo>& getAttachmentItems() const { return m_attachments; }
    bool hasAttachments() const { return !m_attachments.empty(); }
    // After its reward was claimed.
    void clearAttachments();

private:
    int m_id = 0;
    std::string m_title;
    std::string m_body;
    int m_senderId = 0;
    int m_type = 0;
    int m_sortKey = 0;
    std::string m_attachmentText;
    std::vector<_ItemInfo> m_attachments;
    bool m_isNew = false;
};

// The mailbox's order: the sort keys, largest first; a null mail after every mail. A strict weak order.
bool compareByMailOrder(const CMail* a, const CMail* b);

// A mail of type 2: a class of its own, otherwise a CMail.
class CMailRaid : public CMail {
public:
    explicit CMailRaid(std::string_view text = {});
};
