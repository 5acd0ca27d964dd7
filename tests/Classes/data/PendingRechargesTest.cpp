/*
 * Checks the store of recharges that the server has not yet answered for, and their resending at
 * login. The store lives in the user defaults as a flag, a count kept as text, and numbered id and
 * data keys. Adding and removing rewrite these keys; resending sends the entries to User/AddGold
 * if the flag is set and removes those the server answers. The read cases write the raw keys
 * themselves, so the stored format is tested apart from the functions that produce it.
 */
#include "Classes/data/PendingRecharges.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/net/WebEvent.h"
#include "engine/files/GxUserDefault.h"
#include "tests/support/GameServerFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

GxUserDefault* defaults() {
    return GxUserDefault::sharedUserDefault();
}

// Writes the keys directly, so flag, count and entries may contradict each other, which
// addPendingRecharge would not produce. The count is text and need not be a number.
void storeRaw(bool flag, const std::string& count, const Texts& ids, const Texts& data) {
    defaults()->setBoolForKey("RechargeKeyFlag", flag);
    defaults()->setStringForKey("RechargeCount", count);
    for (size_t i = 0; i < ids.size(); ++i) {
        defaults()->setStringForKey(("RechargeId" + std::to_string(i)).c_str(), ids[i]);
    }
    for (size_t i = 0; i < data.size(); ++i) {
        defaults()->setStringForKey(("RechargeData" + std::to_string(i)).c_str(), data[i]);
    }
}

class PendingRechargesTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        showLoadingPage();
    }

    static Texts storedIds() {
        Texts ids;
        Texts data;
        loadPendingRecharges(ids, data);
        return ids;
    }

    Texts sentRecharges() const {
        Texts sent;
        for (const FakeGameRequest& request : sentRequests("User/AddGold")) {
            // The request parameter named id carries the stored data ("da"), not the stored id
            // ("a"). The expected lists below rely on this.
            sent.push_back(request.params.at("id"));
        }
        return sent;
    }
};

struct ReadCase {
    const char* name;
    bool flag;
    const char* count;
    Texts ids;
    Texts data;
    bool empty;
    Texts loadedIds;
    Texts loadedData;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class PendingRechargeReadTest : public PendingRechargesTest,
                                public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PendingRechargeReadTest, ReadsTheStoredKeys) {
    const ReadCase& c = GetParam();
    storeRaw(c.flag, c.count, c.ids, c.data);
    // The flag and the count are read independently: in the case "zero" the flag is up while the
    // list is empty.
    EXPECT_EQ(hasPendingRecharge(), c.flag);
    EXPECT_EQ(isPendingRechargeListEmpty(), c.empty);
    // The lists start with an entry to show that loading replaces what the caller passes in and
    // does not append to it.
    Texts ids{"stale"};
    Texts data{"stale"};
    loadPendingRecharges(ids, data);
    EXPECT_EQ(ids, c.loadedIds);
    EXPECT_EQ(data, c.loadedData);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PendingRechargeReadTest,
    ::testing::Values(
        ReadCase{"two", true, "2", {"a", "b"}, {"da", "db"}, false, {"a", "b"}, {"da", "db"}},
        ReadCase{"flagOffStillLoads", false, "2", {"a", "b"}, {"da", "db"}, false, {"a", "b"}, {"da", "db"}},
        ReadCase{"missingKeysReadAsZero", true, "2", {"a"}, {}, false, {"a", "0"}, {"0", "0"}},
        ReadCase{"zero", true, "0", {"a"}, {"da"}, true, {}, {}},
        ReadCase{"notANumber", true, "x", {"a"}, {"da"}, true, {}, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(PendingRechargesTest, NothingStoredReadsAsAnEmptyListWithoutTheFlag) {
    EXPECT_FALSE(hasPendingRecharge());
    EXPECT_TRUE(isPendingRechargeListEmpty());
    EXPECT_TRUE(storedIds().empty());
}

TEST_F(PendingRechargesTest, AddingAndRemovingKeepTheStoredFormatAndReachTheDisk) {
    addPendingRecharge("a", "da");
    addPendingRecharge("b", "db");
    addPendingRecharge("c", "dc");
    EXPECT_TRUE(removePendingRecharge("b", "db"));
    // The entry is gone after the first removal, so a second try finds nothing and says so.
    EXPECT_FALSE(removePendingRecharge("b", "db"));
    // The id and the data must both match. "a" is stored, but with other data.
    EXPECT_FALSE(removePendingRecharge("a", "other"));

    // From here on the values come from disk, so the checks cover what was really saved.
    GxUserDefault::purgeSharedUserDefault();
    EXPECT_TRUE(hasPendingRecharge());
    EXPECT_EQ(defaults()->getStringForKey("RechargeCount"), "2");
    // Removing "b" from place 1 moved "c" down from place 2, because the entries must stay
    // numbered without gaps from 0 up to the count.
    EXPECT_EQ(defaults()->getStringForKey("RechargeId1"), "c");
    EXPECT_EQ(defaults()->getStringForKey("RechargeData1"), "dc");
    // The place the last entry left holds nothing that a later count could bring back.
    EXPECT_EQ(defaults()->getStringForKey("RechargeId2", "none"), "none");

    EXPECT_TRUE(removePendingRecharge("a", "da"));
    EXPECT_TRUE(removePendingRecharge("c", "dc"));
    // The flag goes down with the last entry, not with the first removal.
    EXPECT_FALSE(hasPendingRecharge());
    EXPECT_TRUE(isPendingRechargeListEmpty());
}

TEST_F(PendingRechargesTest, WithoutTheFlagNothingIsSent) {
    // Two complete entries that would load, as the case flagOffStillLoads shows, so it is the flag
    // alone that holds the sending back.
    storeRaw(false, "2", {"a", "b"}, {"da", "db"});
    resendPendingRecharges();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_TRUE(sentRecharges().empty());
}

// Each entry leaves the store once the server has answered for it: credited or refused. A transport
// failure keeps it for the next login.
TEST_F(PendingRechargesTest, EachEntryIsSentInOrderAndLeavesOnlyWhenTheServerAnswered) {
    // Notes the event numbers and drops the text, since the test asks which outcomes were reported
    // and not what they said.
    struct Recorder : GameListener {
        void onEvent(int eventId, std::string) override { events.push_back(eventId); }
        std::vector<int> events;
    } recorder;
    GameListener::addListener(kWebEventRecharged, &recorder);
    GameListener::addListener(kWebEventRechargeRefused, &recorder);
    storeRaw(true, "3", {"a", "b", "c"}, {"da", "db", "dc"});
    // One reply for each way a request can end: "da" is credited, "db" is refused with status 0,
    // and anything else, here "dc", fails as HTTP 500.
    m_server.route("User/AddGold", [](const FakeGameRequest& request) {
        const std::string& id = request.params.at("id");
        if (id == "da") {
            return FakeGameReply::success("100");
        }
        if (id == "db") {
            return FakeGameReply::status('0', "used");
        }
        return FakeGameReply::httpError(500);
    });

    resendPendingRecharges();
    // Removal happens as the answers come in, so the store may be checked only after all of them
    // have arrived.
    ASSERT_TRUE(waitForAnswers());

    EXPECT_EQ(sentRecharges(), (Texts{"da", "db", "dc"}));
    // Answered as they arrive.
    std::sort(recorder.events.begin(), recorder.events.end());
    EXPECT_EQ(recorder.events, (std::vector<int>{kWebEventRecharged, kWebEventRechargeRefused}));
    // "c" failed on the way and raised neither event, so it is kept and the flag stays up for
    // another try.
    EXPECT_EQ(storedIds(), Texts{"c"});
    EXPECT_TRUE(hasPendingRecharge());
    EXPECT_EQ(popups().size(), 1u);
}

}  // namespace
}  // namespace gx::test
