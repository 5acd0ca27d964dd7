#pragma once

#include <array>

#include "Classes/base/ConfigSingleton.h"

// Ten small marks (0 to 3), one per legion position index 0 to 9, which the legion screens set to 2 when a
// position is tapped or auto-formed. Every accepted change is written through to the user defaults under
// "GeneralLock" + the index; the store never reads them back. Main thread only.
class GeneralLockStore : public ConfigSingleton<GeneralLockStore> {
public:
    static constexpr unsigned int kLocks = 10;
    static constexpr unsigned int kMaxValue = 3;

    // False, changing nothing, for an index above 9 or a value above 3; otherwise stores the mark, writes
    // it to the user defaults and flushes them.
    bool setLock(unsigned int index, unsigned int value);
    // The mark, 0 before any write; -1 for an index above 9.
    int getLock(unsigned int index) const;

private:
    std::array<int, kLocks> m_locks{};
};
