// The server's texts about strategies and exchanges: the input's lines are login field 23, login field 24,
// a strategy change the server accepted and, all that follows, an exchange answer. Whatever they hold, the
// setup keeps four slots whose kinds come from the counsellor's card, the accepted change is kept only for
// the current counsellor, and an exchange answer reaches the bag and ends in exactly one announcement.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CExchangeManager.h"
#include "Classes/data/CStrategyConfig.h"
#include "Classes/net/WebEvent.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "fuzz/support/GxFuzzBag.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzLines.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

using gx::fuzz::nextLine;

class Announcements final : public GameListener {
public:
    Announcements() {
        addListener(CExchangeManager::kEventGeneralObtained, this);
        addListener(CExchangeManager::kEventItemsObtained, this);
    }
    void onEvent(int, std::string) override { ++count; }
    int count = 0;
};

void checkSetup() {
    const CStrategyConfig* setup = CStrategyConfig::getInstance();
    std::vector<int> equipped;
    setup->getEquippedStrategies(equipped);
    GX_FUZZ_CHECK(equipped.size() <= CStrategyConfig::kSlotCount);
    const int counselor = setup->getCounselorId();
    // Counsellor 7's card names two slots of kinds 1 and 3; no other item is a counsellor card.
    const CStrategyConfig::Slots kinds =
        counselor == 7 ? CStrategyConfig::Slots{1, 3, -1, -1} : CStrategyConfig::Slots{-1, -1, -1, -1};
    GX_FUZZ_CHECK(setup->getSlotKinds() == kinds);
    GX_FUZZ_CHECK(setup->getMaxStrategyCount() == (counselor == 7 ? 2 : 0));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using gx::fuzz::GxFuzzScratch;
    gx::GxResourceRoot::setPath(GxFuzzScratch::folder());
    gx::GxWritableFolder::setPath(GxFuzzScratch::folder() + "writable/");
    const std::string items =
        "<t><i itemID=\"7\" itemType=\"19\" ItemValue=\"2,1,3\"/><i itemID=\"8\" itemType=\"14\" "
        "ItemValue=\"9,9\"/>"
        "<i itemID=\"1001\" itemType=\"11\"/><i itemID=\"2001\" itemType=\"13\"/><i itemID=\"80\" "
        "itemType=\"13\"/>"
        "<i itemID=\"3001\" itemType=\"0\"/></t>";
    GxFuzzScratch::write("t_iteminfo.xml", reinterpret_cast<const uint8_t*>(items.data()), items.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    CStrategyConfig::destroyInstance();
    CExchangeManager::destroyInstance();
    gx::fuzz::forgetBagAndOwners();

    size_t at = 0;
    CStrategyConfig* setup = CStrategyConfig::getInstance();
    setup->initStrategies(nextLine(input, at));
    setup->initCounselor(nextLine(input, at));
    checkSetup();
    const std::string change = nextLine(input, at);
    const CStrategyConfig::Slots before = setup->getStrategySlots();
    setup->changeStrategy(change);
    if (stringToInt(change) != setup->getCounselorId()) {
        GX_FUZZ_CHECK(setup->getStrategySlots() == before);
    } else {
        GX_FUZZ_CHECK(setup->getSavedSetup(setup->getCounselorId()) == change);
    }
    checkSetup();

    BagManager::getInstance()->init("2001,50,0#3001,1,0");
    CExchangeManager::getInstance();
    Announcements announcements;
    GameListener::postEvent(kWebEventExchanged, input.substr(at));
    GX_FUZZ_CHECK(announcements.count == 1);
    return 0;
}
