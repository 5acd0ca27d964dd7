/*
 * Drives a CardPeer with game requests and checks each reply as exact text, first by calling
 * answer directly and then through the game's own managers and a fake server. A peer gets an
 * account's starting state from a login callback and then keeps what earlier requests changed, so
 * the order of requests within a test matters. A reply of "0" is a refusal; a success starts with
 * "1#" and carries the new values. The last test sends the same kinds of action from the client
 * side, waiting for the answers after each request before it reads the account, the bag or the
 * general.
 */
#include "Classes/localserver/CardPeer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/net/CWeb.h"
#include "Classes/ui/CommonUtils.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GeneralChangeRecorder.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;
using Params = std::map<std::string, std::string>;

// The number form for the manager and store calls; the peer's requests carry the same id as text.
constexpr int kGeneral = 110001;

std::string tablesFolder() {
    return std::string(GX_RES_DIR) + "/Data/";
}

// The userid is written last, so it replaces any userid already in params. It selects the account
// whose state the peer uses.
FakeGameRequest requestOf(const std::string& action, Params params, const std::string& user = "10001") {
    FakeGameRequest request;
    request.action = action;
    request.params = std::move(params);
    request.params["userid"] = user;
    return request;
}

// The peer over the sample pack's tables, from the sample login (account 10001: level 1, 25000 copper,
// general 110001 at level 12, grade 2 (200007, 200001, 200002, 200003, 200004, the first worn), rarity 3
// (80 fragments needed, 80 held), 200001 and twelve 5001 in the bag), or for account 10002 the same at
// account level 20.
class CardPeerTest : public AccountRecordFixture<GameServerFixture> {
protected:
    // Any account other than 10002 gets the plain sample login. Field 2, counted from 0, is the
    // account level.
    static std::string loginOf(const std::string& account) {
        return account == "10002" ? loginWith({{2, "20"}}) : sampleLogin();
    }
};

TEST_F(CardPeerTest, TheRulesOfEachActionKeepingTheAccountForTheRun) {
    // The reply is the whole body expected, and the name is printed when a row fails.
    struct Case {
        const char* name;
        const char* action;
        Params params;
        const char* reply;
    };
    // Rows build on each other and can't be reordered freely. The bag starts with twelve 5001 and
    // recipe 6 takes ten, so a count of 2 is refused and a count of 1 leaves two. That exchange
    // makes the 200002 that was missing a few rows earlier, which can then be put on slot 2. Slots
    // count from 0, so src 5 is out of range. The first break-through uses all 80 fragments, which
    // is why the same request then fails.
    const Case cases[] = {
        {"a general not owned", "User/lvup", {{"id", "110005"}}, "0"},
        {"no id", "User/lvup", {}, "0"},
        {"training to the account's level", "User/lvup", {{"id", "110001"}}, "0"},
        {"promote with four slots empty", "User/general_lvup", {{"id", "110001"}}, "0"},
        {"a piece of another slot",
         "user/equip_general",
         {{"id", "110001"}, {"equipid", "200001"}, {"src", "2"}},
         "0"},
        {"a filled slot", "user/equip_general", {{"id", "110001"}, {"equipid", "200007"}, {"src", "0"}}, "0"},
        {"a slot past five",
         "user/equip_general",
         {{"id", "110001"}, {"equipid", "200001"}, {"src", "5"}},
         "0"},
        {"the piece on its slot",
         "user/equip_general",
         {{"id", "110001"}, {"equipid", "200001"}, {"src", "1"}},
         "1#110001#200001#1"},
        {"no piece left", "user/equip_general", {{"id", "110001"}, {"equipid", "200002"}, {"src", "2"}}, "0"},
        {"an exchange twice over", "User/Exchange", {{"id", "6"}, {"count", "2"}}, "0"},
        {"an exchange of no count", "User/Exchange", {{"id", "6"}, {"count", "0"}}, "0"},
        {"no such recipe", "User/Exchange", {{"id", "99"}, {"count", "1"}}, "0"},
        {"an exchange", "User/Exchange", {{"id", "6"}, {"count", "1"}}, "1#6#5001#10#0|5#200002#1#0"},
        {"its piece put on",
         "user/equip_general",
         {{"id", "110001"}, {"equipid", "200002"}, {"src", "2"}},
         "1#110001#200002#2"},
        {"a break-through for 80 fragments", "user/GeneralRarityUp", {{"id", "110001"}}, "1#110001#4"},
        {"none left for the next", "user/GeneralRarityUp", {{"id", "110001"}}, "0"},
    };
    // One peer serves all rows; creating it inside the loop would start each row from the login
    // again.
    CardPeer peer(tablesFolder(), loginOf);
    for (const Case& c : cases) {
        EXPECT_EQ(peer.answer(requestOf(c.action, c.params)).body, c.reply) << c.name;
    }
    // Account 10002 starts from its own login: level 13 costs 13 x 120 + 40.
    EXPECT_EQ(peer.answer(requestOf("User/lvup", {{"id", "110001"}}, "10002")).body, "1#23400#110001#13");
    // Account 10001 has only two 5001 left by now, so this succeeds only because each account's
    // bag is kept apart.
    EXPECT_EQ(peer.answer(requestOf("User/Exchange", {{"id", "6"}, {"count", "1"}}, "10002")).body,
              "1#6#5001#10#0|5#200002#1#0")
        << "its own bag";

    // A login that is none refuses everything.
    CardPeer empty(tablesFolder(), [](const std::string&) { return std::string("1#"); });
    EXPECT_EQ(empty.answer(requestOf("User/Exchange", {{"id", "6"}, {"count", "1"}})).body, "0");
}

// In the login below, field 2 is the account level (2), field 4 the copper (500) and field 9 the
// bag. The general's record reads id, level, grade, five slot flags, three zeros and the rarity.
TEST_F(CardPeerTest, PromotionOnceEverySlotIsFilledAndExchangesThatMakeAGeneral) {
    // Level 1, grade 1 (200006 to 200010, all worn), rarity 6; 30 fragments of 曹操, ten 5001.
    const std::string login =
        "1#0%主公%2%0%500%0%0%0%0%110001,1#310002,30#5001,10%0%%%0%0%0%%110001,1,1,1,1,1,1,"
        "1,0,0,0,6%";
    CardPeer peer(tablesFolder(), [login](const std::string&) { return login; });
    EXPECT_EQ(peer.answer(requestOf("user/GeneralRarityUp", {{"id", "110001"}})).body, "0") << "rarity 6";
    // Promotion raises the grade to 2 and uses up the worn pieces, so the repeat right after it is
    // refused.
    EXPECT_EQ(peer.answer(requestOf("User/general_lvup", {{"id", "110001"}})).body, "1#110001#2");
    EXPECT_EQ(peer.answer(requestOf("User/general_lvup", {{"id", "110001"}})).body, "0") << "slots emptied";
    // Reaching level 2 costs 50 copper: 500 becomes 450 here, and the second general's training
    // below brings it to 400.
    EXPECT_EQ(peer.answer(requestOf("User/lvup", {{"id", "110001"}})).body, "1#450#110001#2");
    // In the reply, entries starting with 6 are what was spent and those starting with 5 what was
    // gained: 20 of the 30 fragments and five of the ten 5001 for one 110002.
    EXPECT_EQ(peer.answer(requestOf("User/Exchange", {{"id", "3"}, {"count", "1"}})).body,
              "1#6#310002#20#0|6#5001#5#0|5#110002#1#0");
    // 曹操 is owned now, at level 1 of the account's 2.
    EXPECT_EQ(peer.answer(requestOf("User/lvup", {{"id", "110002"}})).body, "1#400#110002#2");
}

// The sample login's counsellor 700001 carries slots of category 1 and 3 and the bag holds 600001;
// account 10002 also owns 600003 and the counsellor 700002 (slots of any strategy, category 2 and 4).
TEST_F(CardPeerTest, TheStrategySetupTakesOwnedCardsAndKeepsTheCounsellorForTheRun) {
    // Field 9 is replaced as a whole, so the cards of the sample login that are still needed are
    // listed again.
    CardPeer peer(tablesFolder(), [](const std::string& account) {
        return account == "10002" ? loginWith({{9, "600001,1#600003,1#700001,1#700002,1"}}) : sampleLogin();
    });
    struct Case {
        const char* name;
        const char* action;
        Params params;
        const char* user;
        const char* reply;
    };
    // A list needs exactly four entries, with 0 for an empty slot, and success echoes the
    // counsellor followed by his slots. Only the current counsellor can be edited: once account
    // 10002 changes to 700002, his slots are accepted and those of 700001 refused.
    const Case cases[] = {
        {"a counsellor not owned", "user/ChangeStaff", {{"id", "700002"}}, "10001", "0"},
        {"no counsellor card", "user/ChangeStaff", {{"id", "600001"}}, "10001", "0"},
        {"not the current counsellor",
         "user/EditStaff",
         {{"id", "700002"}, {"list", "0,0,0,0"}},
         "10001",
         "0"},
        {"an owned card",
         "user/EditStaff",
         {{"id", "700001"}, {"list", "600001,0,0,0"}},
         "10001",
         "1#700001,600001,0,0,0"},
        {"a locked slot", "user/EditStaff", {{"id", "700001"}, {"list", "0,0,600001,0"}}, "10001", "0"},
        {"a card not owned", "user/EditStaff", {{"id", "700001"}, {"list", "600002,0,0,0"}}, "10001", "0"},
        {"three slots", "user/EditStaff", {{"id", "700001"}, {"list", "0,0,0"}}, "10001", "0"},
        {"no list", "user/EditStaff", {{"id", "700001"}}, "10001", "0"},
        {"another counsellor", "user/ChangeStaff", {{"id", "700002"}}, "10002", "1#700002"},
        {"his slots",
         "user/EditStaff",
         {{"id", "700002"}, {"list", "600003,600001,0,0"}},
         "10002",
         "1#700002,600003,600001,0,0"},
        {"the former one", "user/EditStaff", {{"id", "700001"}, {"list", "0,0,0,0"}}, "10002", "0"},
        {"his fourth slot is locked",
         "user/EditStaff",
         {{"id", "700002"}, {"list", "0,0,0,600001"}},
         "10002",
         "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(peer.answer(requestOf(c.action, c.params, c.user)).body, c.reply) << c.name;
    }
}

TEST_F(CardPeerTest, EachCardActionOfTheDemoLoginSucceedsOnceThroughTheAccountRecord) {
    m_server.loadDemoReplies(std::string(GX_RES_DIR) + "/Server/");
    // A fatal failure inside the helper would only leave the helper; this macro ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(showLoadingPage());
    // Whatever the account the game sends, the peer starts it from this login.
    const std::string login = loginOf("10002");
    CardPeer::install(
        m_server, std::make_shared<CardPeer>(tablesFolder(), [login](const std::string&) { return login; }));
    // The client reads the same login as the peer, so both sides start from equal levels, copper
    // and bag.
    ASSERT_TRUE(user()->parseUserInfo(login));
    ASSERT_TRUE(waitForAnswers());
    GeneralInfoManager* manager = GeneralInfoManager::getInstance();
    GeneralInfo* info = manager->getInfo(kGeneral);
    ASSERT_NE(info, nullptr);
    // The login's other requests are no concern here (this server has no social peer).
    const size_t popupsAtLogin = popups().size();
    // Created once the login has settled, so the list checked at the end begins with the training.
    GeneralChangeRecorder changes;
    // What the training page would read when told of the equipment.
    struct LastEquipReader final : GeneralInfoDelegate {
        // The reason is tested before the general is read, since some changes come without one, as
        // "5 null" below shows. The slot is copied during the call because the next equip
        // overwrites lastEquip.
        void onGeneralInfoChanged(int reason, GeneralInfo* changed) override {
            if (reason == GeneralInfoManager::kReasonEquipped) {
                slots.push_back(changed->lastEquip.slot);
            }
        }
        std::vector<int> slots;
    } reader;
    manager->addDelegate(&reader, GeneralInfoManager::kReasonEquipped);
    BagManager* bag = BagManager::getInstance();
    GeneralStateStore* store = GeneralStateStore::getInstance();

    EXPECT_TRUE(manager->hasPartRemind()) << "200001 for slot 1";
    // A true result means the request went out, not that it was granted; the outcome is there only
    // after the wait. Level 13 costs 1600, taking 25000 to 23400.
    ASSERT_TRUE(manager->requestTrain(kGeneral));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(info->level, 13);
    EXPECT_EQ(user()->getMoney(), 23400);

    ASSERT_TRUE(manager->requestEquip(kGeneral, 1));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_TRUE(info->equips[1].equipped);
    EXPECT_EQ(bag->getItemCount(200001), 0);
    EXPECT_EQ(info->lastEquip.attack, 60);
    EXPECT_EQ(reader.slots, std::vector<int>{1}) << "set before the fan-out";

    CommonUtils::lockTouches();
    // The client names the piece it wants, 200002, where the peer's request names recipe 6. Ten of
    // the twelve 5001 go, and slot 2 counts the new piece before it is worn.
    ASSERT_TRUE(manager->requestExchange(200002));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(bag->getItemCount(5001), 2);
    EXPECT_EQ(info->equips[2].ownedCount, 1);
    ASSERT_TRUE(manager->requestEquip(kGeneral, 2));
    ASSERT_TRUE(waitForAnswers());
    // Slot 0 still holds the piece id that came with the login, while slots filled during the run
    // are marked 1.
    EXPECT_EQ(store->getEquipSlotFlags(kGeneral), (std::vector<int>{200001, 1, 1, 0, 0}))
        << "the login's flag kept";
    EXPECT_TRUE(info->equips[2].equipped);
    EXPECT_EQ(reader.slots, (std::vector<int>{1, 2}));

    ASSERT_TRUE(manager->requestRarityUp(kGeneral));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(info->rarity, 4);
    EXPECT_EQ(bag->getItemCount(310001), 0) << "the fragments spent";
    EXPECT_EQ(info->fragmentCount, 0);
    EXPECT_EQ(info->fragmentsToBreak, 160);

    // The peer refuses a second break-through: nothing changes, the player is told.
    const size_t toastsBefore = toasts().size();
    // The request is still sent and returns true; the refusal arrives with the answer.
    ASSERT_TRUE(manager->requestRarityUp(kGeneral));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(info->rarity, 4);
    // The general's object and the state store each hold the rarity, so both are checked for
    // staying at 4.
    EXPECT_EQ(store->getRarity(kGeneral), 4);
    EXPECT_EQ(toasts().size(), toastsBefore + 1);
    EXPECT_EQ(popups().size(), popupsAtLogin) << "a refusal is no failure";

    // Each text is a reason and a general's id, in order of arrival. The exchange, between the two
    // equips, names no general, and the refused break-through adds nothing.
    EXPECT_EQ(changes.texts({kGeneral}),
              (Texts{"1 110001", "4 110001", "5 null", "4 110001", "8 110001", "2 110001"}));
    // The reader is a local object and the manager holds its address, so it has to be taken out
    // before the scope ends.
    manager->removeDelegate(&reader, GeneralInfoManager::kReasonEquipped);
}

}  // namespace
}  // namespace gx::test
