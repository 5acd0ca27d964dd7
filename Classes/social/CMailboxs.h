#pragma once

#include "Classes/base/ConfigSingleton.h"

// The player's mailbox. A stand-in until the mailbox is built: it only counts the times it was asked to
// fetch the mail list when due (the real one asks the server when ready and 30 s of server time have
// passed since its last request), and whether some mail is new is set by hand. Main thread only.
class CMailboxs : public ConfigSingleton<CMailboxs> {
public:
    void refreshIfDue() { ++m_refreshRequests; }
    int getRefreshRequests() const { return m_refreshRequests; }

    // True when some mail of the list is new.
    bool hasNewMail() const { return m_hasNewMail; }
    void setHasNewMail(bool hasNew) { m_hasNewMail = hasNew; }

private:
    int m_refreshRequests = 0;
    bool m_hasNewMail = false;
};
