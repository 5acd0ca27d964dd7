#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

class CMail;

namespace gx {
class GxLabelTTF;
class GxObject;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// What the letter window and the system notice window share: a modal window over a dimmed screen, opened
// with a mail's id (a GxInteger), showing a headline between two ornaments and the body on a framed panel,
// with a close button. It keeps the id and asks the mailbox at each use, so a mail removed while the
// window is open leaves it inert. Main thread only.
class MailInfoWindow : public gx::GxLayer {
public:
    // Where a window puts its pieces, relative to its container.
    struct Layout {
        gx::GxPoint container;
        float panelHeight;
        float innerPanelY;
        float headlineY;
        float bodySize;
        float bodyY;
        int bodyZ;
        float closeY;
    };

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onClose(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    int getMailId() const { return m_mailId; }
    gx::GxLabelTTF* getHeadline() const { return m_headline; }
    gx::GxLabelTTF* getBodyLabel() const { return m_body; }
    gx::GxNode* getContainer() const { return m_container; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }

protected:
    // The layer made modal at the priority for the mail of args, when the mailbox holds it.
    bool initMail(gx::GxObject* args, int touchPriority);
    // The mail, while the mailbox holds it.
    CMail* findMail() const;
    void buildPanel(const Layout& layout, const std::string& headline, const std::string& body);

    int m_mailId = 0;
    int m_touchPriority = 0;
    gx::GxNode* m_container = nullptr;

private:
    gx::GxLabelTTF* m_headline = nullptr;
    gx::GxLabelTTF* m_body = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
};
