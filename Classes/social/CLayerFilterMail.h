#pragma once

#include "Classes/ui/CLayerFilter.h"

// The mailbox's filter: all mails, system notices, system rewards, friend requests, friend letters. Its
// options' indexes are the mailbox's filter kinds; it always offers all five.
class CLayerFilterMail : public CLayerFilter {
public:
    enum Kind { kAll, kNotices, kRewards, kInvitations, kLetters, kKinds };

    // The window factory; null for arguments that are not an array.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void initOptions() override;
};
