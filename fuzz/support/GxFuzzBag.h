#pragma once

#include "Classes/base/StandInCalls.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/OwnedTroopSet.h"
#include "Classes/shell/NewBadgeFlags.h"

namespace gx::fuzz {

// The bag and everything a grant reaches, fresh for the next input, so no input's state leaks into the
// next one's checks.
inline void forgetBagAndOwners() {
    BagManager::destroyInstance();
    OwnedTroopSet::destroyInstance();
    GeneralStateStore::destroyInstance();
    NewBadgeFlags::destroyInstance();
    DB_User::destroyInstance();
    AnalyticsAgent::getInstance()->forgetRewards();
    // Whatever stand-in a grant reaches writes its calls down; the log must not grow run after run.
    StandInCalls::clear();
}

}  // namespace gx::fuzz
