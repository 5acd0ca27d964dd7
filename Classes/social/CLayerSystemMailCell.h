#pragma once

#include <string>

#include "Classes/social/SocialWindowParts.h"
#include "engine/nodes/GxLayer.h"

class CMail;

namespace gx {
class GxLabelTTF;
class GxSprite;
}  // namespace gx

// The mailbox's row of a mail from the system, a notice or a reward mail: the first attachment's item
// icon (or "company_icon.png" for a mail without any), the title over the red plate and the first
// characters of the body, on the new mails' background or the read ones'. It takes no touch: the mailbox
// handles the row. A row scrolled out of sight is given the next mail to show; it keeps the icons it has
// shown (a few at most) for the rows after. Main thread only.
class CLayerSystemMailCell : public gx::GxLayer {
public:
    static constexpr const char* kNoticeIcon = "company_icon.png";
    // The icons a row keeps for later rows, the one it shows included.
    static constexpr unsigned int kKeptIcons = 8;

    // isNew: the mail was new when the row was built. Null for a null mail.
    static CLayerSystemMailCell* create(CMail* mail, bool isNew);

    // Shows another mail as a row built for it would; a null mail changes nothing.
    void setMail(CMail* mail, bool isNew);

    CMail* getMail() const { return m_mail; }
    bool isNewMail() const { return m_isNew; }
    // The icon shown: the attachment's (a CItemAvatar) or the notice icon (a sprite).
    gx::GxNode* getIcon() const { return m_icon; }
    gx::GxNode* getContent() const { return m_content; }

private:
    CLayerSystemMailCell() = default;
    bool init(CMail* mail, bool isNew);
    void buildView();
    // The icon of the item, or the notice icon for item 0, made the first time it is asked for.
    gx::GxNode* iconFor(int itemId);

    // Owned by the mailbox; read while the row is set.
    CMail* m_mail = nullptr;
    bool m_isNew = false;
    gx::GxNode* m_content = nullptr;
    gx::GxNode* m_icon = nullptr;
    // Every icon the row has made, by item (the notice icon by 0); one shows.
    gx::GxNode* m_icons = nullptr;
    SocialWindowParts::MailBackground m_background;
    gx::GxLabelTTF* m_titleShadow = nullptr;
    gx::GxLabelTTF* m_title = nullptr;
    gx::GxLabelTTF* m_previewLabel = nullptr;
    std::string m_preview;
};
