// The VIP and account-level tables over any bytes (the input is read as both files, so one row may be a
// VIP level and an account level at once). Every stored record is found under its key, and each
// first-level finder answers 99 or the lowest level that has its privilege.
#include <cstddef>
#include <cstdint>

#include "Classes/data/AccountLevelTable.h"
#include "Classes/data/VipLevelTable.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

void checkFinder(const VipLevelTable& table, int found, bool (CVipLevel::*privilege)() const) {
    for (const auto& [level, record] : table.records()) {
        if ((record.get()->*privilege)()) {
            GX_FUZZ_CHECK(found == level);
            return;
        }
    }
    GX_FUZZ_CHECK(found == VipLevelTable::kNoLevel);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxResourceRoot::setPath(gx::fuzz::GxFuzzScratch::folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::fuzz::GxFuzzScratch::write("t_vipinfo.xml", data, size);
    gx::fuzz::GxFuzzScratch::write("t_accountLevel.xml", data, size);
    VipLevelTable::destroyInstance();
    AccountLevelTable::destroyInstance();

    const VipLevelTable* vip = VipLevelTable::getInstance();
    for (const auto& [level, record] : vip->records()) {
        GX_FUZZ_CHECK(vip->find(level) == record.get() && record->getVipLevel() == level);
        record->getIntro();
    }
    checkFinder(*vip, vip->getFirstLevelWithNormalMopUp(), &CVipLevel::getNormalMopUp);
    checkFinder(*vip, vip->getFirstLevelWithEliteMopUp(), &CVipLevel::getEliteMopUp);
    checkFinder(*vip, vip->getFirstLevelWithArmouryMopUp(), &CVipLevel::getArmouryMopUp);
    checkFinder(*vip, vip->getFirstLevelWithExplore(), &CVipLevel::getExplore);

    const AccountLevelTable* levels = AccountLevelTable::getInstance();
    for (const auto& [level, record] : levels->records()) {
        GX_FUZZ_CHECK(levels->find(level) == record.get() && record->getLevel() == level);
    }
    return 0;
}
