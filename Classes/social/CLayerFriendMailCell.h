#pragma once

#include <string>

#include "Classes/social/SocialWindowParts.h"
#include "engine/nodes/GxLayer.h"

class CMail;

namespace gx {
class GxLabelTTF;
class GxSprite;
}  // namespace gx

// The mailbox's row of a friend invitation: the sender's head, "好友申请" on its red plate and the sender's
// name followed by "想和你成为好友", on the new mails' background or the seen ones'. It takes no touch: the
// mailbox handles the row. A row scrolled out of sight is given the next invitation to show. Main thread
// only.
class CLayerFriendMailCell : public gx::GxLayer {
public:
    // isNew: the mail was new when the row was built. Null for a null mail.
    static CLayerFriendMailCell* create(CMail* mail, bool isNew);

    // Shows another invitation as a row built for it would; a null mail changes nothing.
    void setMail(CMail* mail, bool isNew);

    CMail* getMail() const { return m_mail; }
    bool isNewMail() const { return m_isNew; }
    gx::GxNode* getContent() const { return m_content; }

private:
    CLayerFriendMailCell() = default;
    bool init(CMail* mail, bool isNew);

    // Owned by the mailbox.
    CMail* m_mail = nullptr;
    bool m_isNew = false;
    gx::GxNode* m_content = nullptr;
    SocialWindowParts::MailBackground m_background;
    gx::GxSprite* m_head = nullptr;
    gx::GxLabelTTF* m_line = nullptr;
    std::string m_lineText;
};
