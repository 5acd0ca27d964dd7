// The local server's saved state ("DemoAccounts.txt"): whatever the file holds, it is either read or set
// aside, and once read, the changes the server counts on it (stamina coming back, copper, gems and
// experience credited by the largest amounts) leave a file the server reads again.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Classes/localserver/DemoAccounts.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"

namespace {

using gx::fuzz::GxFuzzScratch;

void writeTable(const std::string& name, const std::string& text) {
    GxFuzzScratch::write("data/" + name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    writeTable(
        "t_accountLevel.xml",
        "<accountLevel><level toLevel=\"2\" exp=\"150\"/><level toLevel=\"10\" exp=\"900\"/></accountLevel>");
    writeTable("globalConfig.xml",
               "<config><item key=\"secondsPerRegularPowerRecovery\" value=\"300\"/>"
               "<item key=\"regularPowerRecoveryValue\" value=\"1\"/></config>");
    for (const char* empty :
         {"t_iteminfo.xml", "t_general.xml", "t_dayquest.xml", "t_event_quest.xml", "t_event_list.xml"}) {
        writeTable(empty, "<t/>");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = GxFuzzScratch::write("DemoAccounts.txt", data, size);
    const std::string tables = GxFuzzScratch::folder() + "data/";
    std::remove((path + ".unreadable").c_str());
    {
        DemoAccounts accounts(nullptr, tables);
        if (!accounts.keepIn(path)) {
            GX_FUZZ_CHECK(!std::filesystem::exists(path));
            return 0;
        }
        accounts.update("10001", [&accounts](DemoAccounts::Account& account) {
            for (const int item : {DemoAccounts::kCopperId, DemoAccounts::kGemsId, DemoAccounts::kExpId}) {
                accounts.credit(account, item, INT_MAX);
            }
            return 0;
        });
        accounts.loginReply("10001");
    }
    DemoAccounts again(nullptr, tables);
    GX_FUZZ_CHECK(again.keepIn(path));
    return 0;
}
