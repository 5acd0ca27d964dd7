/*
 * Turns a mail's server text into fields and attachment items, and defines the order in which
 * mails are listed. The constructor and later calls share parse, which replaces all earlier
 * contents or, on too few fields, none.
 */
#include "Classes/social/CMail.h"

#include <array>

#include "Classes/base/TextUtils.h"
#include "engine/base/GxLog.h"

CMail::CMail(std::string_view text) {
    CMail::parse(text);
}

bool CMail::parse(std::string_view text) {
    std::array<std::string_view, kFields> field;
    if (!takeFields(text, "#", field)) {
        return false;
    }
    m_id = stringToInt(field[0]);
    m_title.assign(field[1]);
    m_body.assign(field[2]);
    m_senderId = stringToInt(field[3]);
    m_type = stringToInt(field[4]);
    m_sortKey = stringToInt(field[5]);
    m_attachmentText.assign(field[6]);
    m_attachments.clear();
    if (!m_attachmentText.empty()) {
        forEachField(m_attachmentText, "$", [this](std::string_view item) {
            // Guards the two reads below: "101" alone is skipped, while "101,5" becomes item 101
            // with a count of 5.
            if (countFields(item, ",") < 2) {
                gx::GxLog("mail %d: an attachment without an item and a count is left out", m_id);
                return;
            }
            const std::vector<int> numbers = splitToInts(item, ",");
            _ItemInfo attachment;
            attachment.itemId = numbers[0];
            attachment.count = numbers[1];
            m_attachments.push_back(attachment);
        });
    }
    m_isNew = true;
    return true;
}

bool CMail::getAttachments(std::vector<_ItemInfo>& out) const {
    if (m_attachments.empty()) {
        return false;
    }
    out = m_attachments;
    return true;
}

void CMail::clearAttachments() {
    m_attachmentText.clear();
    m_attachments.clear();
}

CMailRaid::CMailRaid(std::string_view text) : CMail(text) {}

// Equal keys, or two nulls, give false both ways, as sorting requires; keys 9 and 4 put the 9
// first.
bool compareByMailOrder(const CMail* a, const CMail* b) {
    return a && (!b || a->getSortKey() > b->getSortKey());
}
