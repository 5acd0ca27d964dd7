#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

class CMail;

// The mailbox's row of a mail from the system, a notice or a reward mail: the first attachment's item
// icon (or "company_icon.png" for a mail without any), the title over the red plate and the first
// characters of the body, on the new mails' background or the read ones'. It takes no touch: the mailbox
// handles the row. Main thread only.
class CLayerSystemMailCell : public gx::GxLayer {
public:
    static constexpr const char* kNoticeIcon = "company_icon.png";

    // isNew: the mail was new when the row was built. Null for a null mail.
    static CLayerSystemMailCell* create(CMail* mail, bool isNew);

    bool isNewMail() const { return m_isNew; }
    // The attachment icon (a CItemAvatar) or the notice icon (a sprite).
    gx::GxNode* getIcon() const { return m_icon; }
    gx::GxNode* getContent() const { return m_content; }

private:
    CLayerSystemMailCell() = default;
    bool init(CMail* mail, bool isNew);
    void buildView();

    // Owned by the mailbox; read while the row is built.
    CMail* m_mail = nullptr;
    bool m_isNew = false;
    gx::GxNode* m_content = nullptr;
    gx::GxNode* m_icon = nullptr;
};
