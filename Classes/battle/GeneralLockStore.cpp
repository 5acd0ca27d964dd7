/*
 * Keeps the marks in memory and copies each accepted one to the user defaults at once, under its
 * own key.
 */
#include "Classes/battle/GeneralLockStore.h"

#include <string>

#include "engine/files/GxUserDefault.h"

bool GeneralLockStore::setLock(unsigned int index, unsigned int value) {
    // A negative int passed in becomes a huge unsigned value and is refused.
    if (index >= kLocks || value > kMaxValue) {
        return false;
    }
    m_locks[index] = static_cast<int>(value);
    gx::GxUserDefault* defaults = gx::GxUserDefault::sharedUserDefault();
    defaults->setIntegerForKey(("GeneralLock" + std::to_string(index)).c_str(), static_cast<int>(value));
    defaults->flush();
    return true;
}

int GeneralLockStore::getLock(unsigned int index) const {
    return index < kLocks ? m_locks[index] : -1;
}
