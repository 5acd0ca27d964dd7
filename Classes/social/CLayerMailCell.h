#pragma once

#include <string>

#include "Classes/social/SocialWindowParts.h"
#include "engine/nodes/GxLayer.h"

class CMail;

namespace gx {
class GxLabelTTF;
class GxSprite;
}  // namespace gx

// The mailbox's row of a letter from another player: the sender's head, his name followed by "的信件" over
// the red plate and the first characters of the body, on the new mails' background or the read ones'. A
// sender the server does not know shows as "未知" with the bare head backing. It takes no touch: the
// mailbox handles the row. A row scrolled out of sight is given the next letter to show. Main thread only.
class CLayerMailCell : public gx::GxLayer {
public:
    // isNew: the mail was new when the row was built. Null for a null mail.
    static CLayerMailCell* create(CMail* mail, bool isNew);

    // Shows another letter as a row built for it would; a null mail changes nothing.
    void setMail(CMail* mail, bool isNew);

    CMail* getMail() const { return m_mail; }
    bool isNewMail() const { return m_isNew; }
    const std::string& getHeadline() const { return m_headline; }

private:
    CLayerMailCell() = default;
    bool init(CMail* mail, bool isNew);
    void buildView();

    // Owned by the mailbox; read while the row is set.
    CMail* m_mail = nullptr;
    bool m_isNew = false;
    std::string m_headline;
    std::string m_preview;
    SocialWindowParts::MailBackground m_background;
    gx::GxSprite* m_head = nullptr;
    gx::GxLabelTTF* m_headlineShadow = nullptr;
    gx::GxLabelTTF* m_headlineLabel = nullptr;
    gx::GxLabelTTF* m_previewLabel = nullptr;
};
