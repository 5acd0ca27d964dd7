#pragma once

#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/NewBadgeFlags.h"
#include "Classes/data/OwnedTroopSet.h"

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
}

}  // namespace gx::fuzz
