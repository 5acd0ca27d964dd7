#pragma once

#include "Classes/social/MailInfoWindow.h"

// A mail from the system without attachments: its title and body. Modal. Main thread only.
class CLayerSystemMailInfo : public MailInfoWindow {
public:
    // The window factory. args: the mail's id, a GxInteger. Null otherwise, or for a mail the mailbox does
    // not hold.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

private:
    CLayerSystemMailInfo() = default;
    bool init(gx::GxObject* args, int touchPriority);
};
