/*
 * Tests the manager that keeps one record per owned general: how a login builds the records, how a
 * refresh with a reason number updates parts of them, and how changes fan out to delegates and a
 * reminder notice. The request tests edit a record directly, call a rule and then look at the
 * toast, the touch locks and what the fake server received. Records are changed in place, so a
 * test that compares states takes a copy first. Cases run in a loop destroy the singletons before
 * each login where leftovers of the previous case would matter.
 */
#include "Classes/cards/GeneralInfoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/CGeneral.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/TroopTable.h"
#include "Classes/ui/CommonUtils.h"
#include "tests/Classes/cards/CardTablesFixture.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

using Names = std::set<std::string>;
using Texts = std::vector<std::string>;

// The form of std::equal with both ends also answers false when the lengths differ, so a lost or
// added troop counts as a change.
bool sameTroops(const std::vector<GeneralTroopInfo>& a, const std::vector<GeneralTroopInfo>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.troopId == y.troopId && x.attack == y.attack && x.defence == y.defence &&
               x.hitPoints == y.hitPoints;
    });
}

// Compares slot by slot, so the same pieces in another order are different.
bool sameEquips(const std::vector<GeneralEquipInfo>& a, const std::vector<GeneralEquipInfo>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.itemId == y.itemId && x.ownedCount == y.ownedCount && x.equipped == y.equipped &&
               x.exchangeable == y.exchangeable;
    });
}

// The groups of fields that differ between two states of a record.
Names changedFields(const GeneralInfo& a, const GeneralInfo& b) {
    // Collects group names instead of stopping at the first difference, so that a test can compare
    // the whole set and also catch a group that changed when it should not have.
    Names names;
    const auto check = [&names](const char* name, bool same) {
        if (!same) {
            names.insert(name);
        }
    };
    // Introduction lines are compared by count alone; a changed text or highlight within a line
    // does not show up here.
    check("texts", a.name == b.name && a.title == b.title && a.introLines.size() == b.introLines.size());
    check("level", a.level == b.level);
    check("values", a.attack == b.attack && a.defence == b.defence && a.hitPoints == b.hitPoints);
    check("bonuses", a.equipAttack == b.equipAttack && a.equipDefence == b.equipDefence &&
                         a.equipHitPoints == b.equipHitPoints);
    check("troops", sameTroops(a.troops, b.troops));
    check("rarity", a.rarity == b.rarity && a.fragmentsToBreak == b.fragmentsToBreak);
    check("fragments", a.fragmentCount == b.fragmentCount && a.fragmentId == b.fragmentId);
    check("nextRarity", a.nextRarityAttack == b.nextRarityAttack &&
                            a.nextRarityDefence == b.nextRarityDefence &&
                            a.nextRarityHitPoints == b.nextRarityHitPoints);
    check("grade", a.grade == b.grade && a.gradeName == b.gradeName);
    check("equips", sameEquips(a.equips, b.equips));
    check("levelCap", a.levelCap == b.levelCap && a.trainCost == b.trainCost);
    check("nextLevel", a.nextLevelAttack == b.nextLevelAttack && a.nextLevelDefence == b.nextLevelDefence &&
                           a.nextLevelHitPoints == b.nextLevelHitPoints);
    check("lastEquip",
          a.lastEquip.generalId == b.lastEquip.generalId && a.lastEquip.slot == b.lastEquip.slot);
    return names;
}

// Writes its calls to a log and runs an action of the test's after each.
class LoggingDelegate final : public GeneralInfoDelegate {
public:
    // The log is held by reference and shared between delegates, which is what makes their
    // relative order visible. It has to outlive them.
    LoggingDelegate(std::string name, Texts& log) : m_name(std::move(name)), m_log(log) {}
    void onGeneralInfoChanged(int reason, GeneralInfo*) override {
        m_log.push_back(m_name + " " + std::to_string(reason));
        if (then) {
            then();
        }
    }
    // Runs after the call is logged, so the log holds the entry even when the action removes or
    // frees delegates. Left empty, it does nothing.
    std::function<void()> then;

private:
    std::string m_name;
    Texts& m_log;
};

class GeneralInfoManagerTest : public CardTablesFixture {
protected:
    // The toasts shown since the count given.
    static Texts toastsAfter(size_t before) {
        // The start is clamped to the present size: toasts may have gone since the count was
        // taken, and an offset past the end would be undefined. With 3 counted and 1 left, the
        // answer is empty.
        const Texts all = toasts();
        return Texts(all.begin() + static_cast<long>(std::min(before, all.size())), all.end());
    }
};

// Each expected value can be traced to the fixture's tables, the details string or the default
// bag; computed values are compared with the general's and the troops' own getters.
TEST_F(GeneralInfoManagerTest, TheLoginBuildsEveryFieldFromTheTablesTheStoreAndTheBag) {
    GeneralInfo* info = login();
    ASSERT_NE(info, nullptr);
    const CGeneral* general = GeneralTable::getInstance()->find(kGeneral);

    EXPECT_EQ(info->name, "关羽");
    EXPECT_EQ(info->title, "武圣");
    ASSERT_EQ(info->introLines.size(), 2u);
    EXPECT_EQ(info->introLines[0].text, "初阶");
    EXPECT_TRUE(info->introLines[0].highlighted);
    EXPECT_FALSE(info->introLines[1].highlighted);
    EXPECT_EQ(info->level, 10);
    EXPECT_EQ(info->grade, 0);
    EXPECT_EQ(info->gradeName, "无");
    EXPECT_EQ(info->rarity, 3);
    EXPECT_EQ(info->equipAttack, 11);
    EXPECT_EQ(info->equipDefence, 12);
    EXPECT_EQ(info->equipHitPoints, 13);

    // Six listed, five kept; slots 0 and 2 filled; the bag's counts.
    ASSERT_EQ(info->equips.size(), 5u);
    // From the default bag, which holds two 210001 and one 210002 and none of the next three
    // pieces.
    const int owned[] = {2, 1, 0, 0, 0};
    for (size_t slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(info->equips[slot].itemId, 210001 + static_cast<int>(slot)) << slot;
        EXPECT_EQ(info->equips[slot].ownedCount, owned[slot]) << slot;
        EXPECT_EQ(info->equips[slot].equipped, slot == 0 || slot == 2) << slot;
        EXPECT_FALSE(info->equips[slot].exchangeable) << slot;
    }

    ASSERT_EQ(info->troops.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // The troop's values depend on the general leading it, so the expectation asks the troop
        // for its values under him and does not repeat the table's plain numbers.
        const CTroop* troop = TroopTable::getInstance()->find(120001 + static_cast<int>(i));
        EXPECT_EQ(info->troops[i].troopId, troop->getId());
        EXPECT_EQ(info->troops[i].attack, troop->getAtkWithGeneral(kGeneral));
        EXPECT_EQ(info->troops[i].defence, troop->getDefWithGeneral(kGeneral));
        EXPECT_EQ(info->troops[i].hitPoints, troop->getHpWithGeneral(kGeneral));
    }

    EXPECT_EQ(info->fragmentId, 310001);
    EXPECT_EQ(info->fragmentCount, 25);
    // Rarity 3 picks the fourth value of "10,20,40,80,160,320", counting from rarity 0.
    EXPECT_EQ(info->fragmentsToBreak, 80);
    // The account's level from the fixture, not the highest player level of 80.
    EXPECT_EQ(info->levelCap, 30);
    EXPECT_EQ(info->trainCost, trainCostAtLevel(10, 80));
    EXPECT_EQ(info->attack, general->getAtk());
    EXPECT_EQ(info->defence, general->getDef());
    EXPECT_EQ(info->hitPoints, general->getHp());
    EXPECT_GT(info->attack, 100) << "level, rarity and bonuses applied";
    EXPECT_EQ(info->nextLevelAttack, general->getAtkAt(11, 0));
    EXPECT_EQ(info->nextLevelHitPoints, general->getHpAt(11, 0));
    EXPECT_EQ(info->nextRarityAttack, general->getNextRarityAtk());
    EXPECT_GT(info->nextRarityAttack, info->attack);
}

// A bad entry must not stop the good ones around it from loading, and a record's address must
// survive a later login, since callers may hold the pointer.
TEST_F(GeneralInfoManagerTest, TheLoginSkipsWhatIsNoGeneralAndALaterLoginRefreshesInPlace) {
    GeneralInfo* info = login(
        "110001,10,0,1,0,1,0,0,11,12,13,3#110002,1,0,0,0,0,0,0,0,0,0#5001,1,0,0,0,0,0,0,0,0,0,1#"
        "110009,1,0,0,0,0,0,0,0,0,0,1#garbage");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(manager()->getInfo(kOtherGeneral), nullptr) << "eleven numbers";
    EXPECT_EQ(manager()->getInfo(5001), nullptr) << "no general card";
    EXPECT_EQ(manager()->getInfo(110009), nullptr) << "a card the general table lacks";

    // An empty string leaves the existing records alone; it does not mean that no general is
    // owned.
    manager()->loadFromUserInfo("");
    EXPECT_EQ(manager()->getInfo(kGeneral), info);
    EXPECT_EQ(info->level, 10);

    // A marker that no login string carries. It is gone after the next login although the pointer
    // is the same, which shows that the contents are rebuilt and not merely patched.
    info->lastEquip.generalId = kGeneral;
    EXPECT_EQ(login("110001,12,2,0,0,0,0,0,0,0,0,4"), info) << "the same record";
    EXPECT_EQ(info->level, 12);
    EXPECT_EQ(info->grade, 2);
    EXPECT_EQ(info->gradeName, "八品");
    EXPECT_EQ(info->rarity, 4);
    // Grade 2 lists 210008 first, and that piece names recipe 3.
    EXPECT_EQ(info->equips[0].itemId, 210008);
    EXPECT_TRUE(info->equips[0].exchangeable) << "names a recipe, even one that does not exist";
    EXPECT_EQ(info->lastEquip.generalId, 0) << "a fresh record";
}

TEST_F(GeneralInfoManagerTest, EachReasonReDerivesOnlyItsFields) {
    struct Case {
        int reason;
        Names changed;
    };
    // Attack, defence and life follow from level, rarity, grade and bonuses, so reasons 1 to 4
    // move them together with the two previews.
    const Names values = {"values", "nextLevel", "nextRarity"};
    const auto with = [&values](Names names) {
        names.insert(values.begin(), values.end());
        return names;
    };
    // The sets are exact. Reason 8 takes the fragment count from 25 to 26 and must leave level,
    // rarity and grade at their old values, although the store has already moved on. Reason 7 is
    // left out here, as it is the one that creates a record.
    const Case cases[] = {
        {1, with({"level", "troops", "levelCap"})},
        {2, with({"fragments", "rarity"})},
        {3, with({"grade", "equips", "bonuses", "troops"})},
        {4, with({"equips", "bonuses"})},
        {5, {"equips"}},
        {6, {"levelCap"}},
        {8, {"fragments"}},
        {9, {"equips"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The store, the bag and the records all changed in the previous case. The account is
        // destroyed with them, so its levels are set again before the login derives the level cap
        // from them.
        destroyAllConfigSingletons();
        DB_User::getInstance()->setMaxLevel(80);
        DB_User::getInstance()->setLevel(30);
        GeneralInfo* info = login();
        ASSERT_NE(info, nullptr);
        // A copy, because the refresh writes into the record that info points to.
        const GeneralInfo before = *info;
        // Every source changes at once; the reason decides what the record takes up.
        GeneralStateStore* store = GeneralStateStore::getInstance();
        store->setLevel(kGeneral, 20);
        store->setRarity(kGeneral, 4);
        store->putOnEquip(kGeneral, 1, 5, 6, 7);
        store->setGrade(kGeneral, 2);
        DB_User::getInstance()->setLevel(40);
        BagManager::getInstance()->init("210001,7#310001,26");

        // Reasons 5, 6 and 9 are given general 0: the answer is null, yet the existing record is
        // still brought up to date.
        const int generalId = c.reason == 5 || c.reason == 6 || c.reason == 9 ? 0 : kGeneral;
        GeneralInfo* answered = manager()->refresh(generalId, c.reason);
        EXPECT_EQ(answered, generalId == 0 ? nullptr : info);
        EXPECT_EQ(changedFields(before, *info), c.changed);
        // The fourth troop stays as it was even for reasons 1 and 3, which change the troops group
        // through the first three.
        EXPECT_TRUE(sameTroops({before.troops[3]}, {info->troops[3]})) << "only the first three troops";
    }
}

// A refresh must not create a record as a side effect, because having a record is what makes a
// general count as owned. Reason 7 is the exception, and it too needs a general the table knows.
TEST_F(GeneralInfoManagerTest, RefreshesOfGeneralsWithoutARecordAddNothing) {
    login();
    // 0 and 10 lie outside the reasons 1 to 9 and must be just as harmless.
    for (const int reason : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10}) {
        SCOPED_TRACE(reason);
        EXPECT_EQ(manager()->refresh(0, reason), nullptr) << "general 0";
        if (reason != 7) {
            EXPECT_EQ(manager()->refresh(kOtherGeneral, reason), nullptr);
            EXPECT_EQ(manager()->getInfo(kOtherGeneral), nullptr) << "an empty record would read as owned";
        }
    }
    EXPECT_EQ(manager()->refresh(110009, 7), nullptr) << "the general table lacks him";
    EXPECT_EQ(manager()->refresh(4242, 7), nullptr);
    EXPECT_EQ(manager()->getInfo(110009), nullptr);

    // Obtained: level 1, grade 0, the table's rarity, no slot filled.
    GeneralInfo* obtained = manager()->refresh(kOtherGeneral, 7);
    ASSERT_NE(obtained, nullptr);
    EXPECT_EQ(obtained->name, "曹操");
    EXPECT_EQ(obtained->level, 1);
    EXPECT_EQ(obtained->grade, 0);
    EXPECT_EQ(obtained->gradeName, "无");
    EXPECT_EQ(obtained->rarity, 2);
    // Rarity 2 picks the third value of the setting.
    EXPECT_EQ(obtained->fragmentsToBreak, 40);
    ASSERT_EQ(obtained->equips.size(), 1u);
    EXPECT_FALSE(obtained->equips[0].equipped);
    // Owned pieces are counted from the bag, whichever general they are shown for: the two 210001
    // appear here as well.
    EXPECT_EQ(obtained->equips[0].ownedCount, 2);
    EXPECT_EQ(obtained->equipAttack, 0);
}

// The rarity is the index into the setting, valid from 0 to 5. A setting with fewer than six
// values is refused as a whole, so "10,20,40,80,160" gives -1 even at rarity 0, while a seventh
// value is ignored. A negative entry also gives -1.
TEST_F(GeneralInfoManagerTest, TheFragmentsABreakThroughTakesByRarity) {
    struct Case {
        const char* setting;
        int rarity;
        int fragments;
    };
    const Case cases[] = {
        {"10,20,40,80,160,320", 0, 10},  {"10,20,40,80,160,320", 5, 320},     {"10,20,40,80,160,320", 6, -1},
        {"10,20,40,80,160,320", -1, -1}, {"10,20,40,80,160", 0, -1},          {"", 0, -1},
        {"10,-20,40,80,160,320", 1, -1}, {"10,20,40,80,160,320,640", 5, 320},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeneralInfoManager::fragmentsToBreakAt(c.setting, c.rarity), c.fragments)
            << c.setting << " at " << c.rarity;
    }

    // At rarity 6 there is nothing left to break through to: the cost reads -1 and the preview
    // repeats the present values.
    GeneralInfo* info = login("110001,10,0,0,0,0,0,0,0,0,0,6");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->fragmentsToBreak, -1);
    EXPECT_EQ(info->nextRarityAttack, info->attack) << "no rarity above 6";
    EXPECT_EQ(info->nextRarityDefence, info->defence);
    EXPECT_EQ(info->nextRarityHitPoints, info->hitPoints);
    login("110001,10,0,0,0,0,0,0,0,0,0,5");
    EXPECT_EQ(info->fragmentsToBreak, 320) << "the sixth value";
}

TEST_F(GeneralInfoManagerTest, TheFanOutCallsTheReasonsDelegatesThenEveryReasonsThenPostsTheReminder) {
    GeneralInfo* info = login();
    Texts log;
    // The recorder writes to the same log as the delegates, so the notice's place after them is
    // checked too.
    NotificationRecorder reminder(GeneralInfoManager::kRemindNotice, log);
    LoggingDelegate rarityFirst("rarity-first", log);
    LoggingDelegate every("every", log);
    LoggingDelegate raritySecond("rarity-second", log);
    LoggingDelegate grade("grade", log);
    // Registered twice for reason 2 further down, yet called once. Reason 0 stands for every
    // reason, and its delegates run after those of the specific reason even when they were added
    // earlier.
    manager()->addDelegate(&rarityFirst, 2);
    manager()->addDelegate(&every, 0);
    manager()->addDelegate(&raritySecond, 2);
    manager()->addDelegate(&rarityFirst, 2);
    manager()->addDelegate(&grade, 3);

    manager()->onGeneralInfoChanged(2, info);
    // A null record is passed on to the delegates, as some reasons concern no single general.
    manager()->onGeneralInfoChanged(9, nullptr);
    EXPECT_EQ(log, (Texts{"rarity-first 2", "rarity-second 2", "every 2",
                          "note GeneralPartRemindNotice: ", "every 9", "note GeneralPartRemindNotice: "}));

    // A removal names the same reason as the registration.
    for (auto* delegate : {&rarityFirst, &raritySecond, &grade}) {
        manager()->removeDelegate(delegate, delegate == &grade ? 3 : 2);
    }
    manager()->removeDelegate(&every, 0);
    log.clear();
    manager()->onGeneralInfoChanged(3, info);
    // The notice goes out even when no delegate is left.
    EXPECT_EQ(log, (Texts{"note GeneralPartRemindNotice: "}));
}

// Guards the fan-out against a list that changes under it: it must neither call a delegate freed
// meanwhile nor skip the one after it.
TEST_F(GeneralInfoManagerTest, ADelegateMayRemoveItselfAndFreeAnotherDuringTheFanOut) {
    Texts log;
    auto* first = new LoggingDelegate("first", log);
    auto* second = new LoggingDelegate("second", log);
    LoggingDelegate third("third", log);
    for (GeneralInfoDelegate* delegate :
         {static_cast<GeneralInfoDelegate*>(first), static_cast<GeneralInfoDelegate*>(second),
          static_cast<GeneralInfoDelegate*>(&third)}) {
        manager()->addDelegate(delegate, 0);
    }
    // The first delegate is removed here but not deleted, since its own function is still running;
    // the test deletes it at the end. The second is removed before it is freed, so the manager
    // holds no pointer to it.
    first->then = [first, &second] {
        manager()->removeDelegate(first, 0);
        manager()->removeDelegate(second, 0);
        delete second;
        second = nullptr;
    };
    manager()->onGeneralInfoChanged(1, nullptr);
    EXPECT_EQ(log, (Texts{"first 1", "third 1"}));

    log.clear();
    manager()->onGeneralInfoChanged(1, nullptr);
    EXPECT_EQ(log, (Texts{"third 1"}));
    // The third lives on the stack and has to be unregistered before it goes out of scope.
    manager()->removeDelegate(&third, 0);
    delete first;
}

// Where two rules fail at once, the case fixes which text wins. A null toast with a null action
// means a silent refusal, as for a slot outside the grade's list.
TEST_F(GeneralInfoManagerTest, TheRulesRefuseWithTheFirstFailingRulesToastOrSendTheRequest) {
    struct Case {
        const char* name;
        // Runs after the login and edits the record itself, so a case can set up states that the
        // tables do not offer.
        std::function<void(GeneralInfo&)> arrange;
        std::function<bool()> act;
        const char* toast;
        const char* action;
        std::map<std::string, std::string> params;
    };
    const auto train = [] { return manager()->requestTrain(kGeneral); };
    const auto promote = [] { return manager()->requestPromote(kGeneral); };
    const auto equip = [](int slot) { return [slot] { return manager()->requestEquip(kGeneral, slot); }; };
    // Recipe 1 makes 210006 from two 5001 and one 5002. The default bag's three and one suffice,
    // and the request then carries the recipe's id 1, not the item's.
    const auto exchange = [](int item) { return [item] { return manager()->requestExchange(item); }; };
    const auto allWorn = [](GeneralInfo& info) {
        for (GeneralEquipInfo& piece : info.equips) {
            piece.equipped = true;
        }
    };
    const Case cases[] = {
        {"copper short below the cap",
         [](GeneralInfo& info) { DB_User::getInstance()->setMoney(info.trainCost - 1); },
         train,
         "铜币不足",
         nullptr,
         {}},
        {"copper short at the cap: the money text first",
         [](GeneralInfo& info) {
             // Level 30 equals the cap, so both the money rule and the level rule fail here.
             info.level = 30;
             DB_User::getInstance()->setMoney(info.trainCost - 1);
         },
         train,
         "铜币不足",
         nullptr,
         {}},
        {"at the highest player level, costing 0",
         [](GeneralInfo& info) {
             // With a cost of 0 and no copper the money rule passes, and the level rule answers.
             // Level 80 is also above the account's 30, but the text for the highest level takes
             // precedence.
             info.level = 80;
             info.trainCost = 0;
             DB_User::getInstance()->setMoney(0);
         },
         train,
         "武将已达等级上限",
         nullptr,
         {}},
        {"at the account's level",
         [](GeneralInfo& info) { info.level = 30; },
         train,
         "武将等级无法高于账户等级，请提升账户等级后再来训练",
         nullptr,
         {}},
        {"copper enough below the cap",
         [](GeneralInfo& info) { DB_User::getInstance()->setMoney(info.trainCost); },
         train,
         nullptr,
         "User/lvup",
         {{"id", "110001"}}},
        {"grade 9 with a slot empty",
         [](GeneralInfo& info) {
             // Both promotion rules fail, and the empty slot is reported before the top grade.
             info.grade = 9;
             info.equips[0].equipped = false;
         },
         promote,
         "目前装备不完全不能升官",
         nullptr,
         {}},
        {"grade 9 with every slot filled",
         [allWorn](GeneralInfo& info) {
             info.grade = 9;
             allWorn(info);
         },
         promote,
         "已经满级不能继续升官",
         nullptr,
         {}},
        {"grade 8 with every slot filled",
         [allWorn](GeneralInfo& info) {
             // The last grade that can still rise.
             info.grade = 8;
             allWorn(info);
         },
         promote,
         nullptr,
         "User/general_lvup",
         {{"id", "110001"}}},
        {"a grade listing two pieces, both worn",
         [allWorn](GeneralInfo& info) {
             // The rule goes by the pieces the record lists, not by a fixed five.
             info.equips.resize(2);
             allWorn(info);
         },
         promote,
         nullptr,
         "User/general_lvup",
         {{"id", "110001"}}},
        {"a filled slot with pieces owned",
         [](GeneralInfo& info) { info.equips[0].ownedCount = 3; },
         equip(0),
         "已经装备",
         nullptr,
         {}},
        {"an empty slot with a piece owned",
         [](GeneralInfo&) {},
         equip(1),
         nullptr,
         "user/equip_general",
         {{"id", "110001"}, {"equipid", "210002"}, {"src", "1"}}},
        {"an empty slot with none owned", [](GeneralInfo&) {}, equip(3), "装备数量不足", nullptr, {}},
        {"a slot past the grade's", [](GeneralInfo&) {}, equip(5), nullptr, nullptr, {}},
        {"a negative slot", [](GeneralInfo&) {}, equip(-1), nullptr, nullptr, {}},
        {"materials short",
         [](GeneralInfo&) { BagManager::getInstance()->init("5001,1"); },
         exchange(210006),
         "素材不足",
         nullptr,
         {}},
        {"materials enough",
         [](GeneralInfo&) {},
         exchange(210006),
         nullptr,
         "User/Exchange",
         {{"id", "1"}, {"count", "1"}}},
        {"no recipe", [](GeneralInfo&) {}, exchange(210008), "素材不足", nullptr, {}},
        {"an item the table lacks", [](GeneralInfo&) {}, exchange(4242), "素材不足", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        destroyAllConfigSingletons();
        DB_User* user = DB_User::getInstance();
        user->setMaxLevel(80);
        user->setLevel(30);
        user->setMoney(100000);
        GeneralInfo* info = login();
        ASSERT_NE(info, nullptr);
        c.arrange(*info);
        // Counted first, because toasts of earlier cases may still be showing.
        const size_t toastsBefore = toasts().size();
        const size_t requestsBefore = m_server.requestCount();
        // A case that expects no request prepares its reply under a name no rule uses.
        m_server.reply(c.action ? c.action : "none", FakeGameReply::success(""));

        // The rule answers true exactly when it sends a request.
        EXPECT_EQ(c.act(), c.action != nullptr);
        EXPECT_EQ(toastsAfter(toastsBefore), c.toast ? Texts{c.toast} : Texts{});
        // Waiting comes before counting, so that a request sent by mistake has arrived and is
        // noticed.
        ASSERT_TRUE(waitForAnswers());
        if (c.action) {
            ASSERT_EQ(m_server.requestCount(), requestsBefore + 1);
            const FakeGameRequest request = m_server.lastRequest(c.action);
            for (const auto& [key, value] : c.params) {
                EXPECT_EQ(request.params.at(key), value) << key;
            }
        } else {
            EXPECT_EQ(m_server.requestCount(), requestsBefore);
        }
    }
    // Without a record these refuse before any field is read.
    EXPECT_FALSE(manager()->requestTrain(kOtherGeneral)) << "no record";
    EXPECT_FALSE(manager()->requestPromote(kOtherGeneral));
    EXPECT_FALSE(manager()->requestEquip(kOtherGeneral, 0));
}

// The caller locks touches before asking. A refusal has to release that lock, as no reply will
// come to do it; a sent request has to leave it.
TEST_F(GeneralInfoManagerTest, ARefusedExchangeGivesBackItsCallersLock) {
    login("110001,10,0,1,0,1,0,0,11,12,13,3", "110001,1#5001,1");
    CommonUtils::lockTouches();
    EXPECT_FALSE(manager()->requestExchange(210006));
    // Two locks were taken, the caller's and the toast's, and one is left.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "the toast's own";

    // A sent one keeps it for the reply.
    BagManager::getInstance()->init("5001,2#5002,1");
    // The first refusal's toast still holds its lock, so the caller's new one makes two.
    CommonUtils::lockTouches();
    m_server.reply("User/Exchange", FakeGameReply::success(""));
    EXPECT_TRUE(manager()->requestExchange(210006));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 2) << "the toast's and the caller's";
}

// The reminder is due when an unowned general can be summoned, or when an empty slot's piece is
// owned or can be made from the bag.
TEST_F(GeneralInfoManagerTest, TheCardReminder) {
    struct Case {
        const char* name;
        std::string bag;
        std::function<void(GeneralInfo&)> arrange;
        bool remind;
    };
    // Clears what the login derived from the bag and the tables, so that a case is decided by the
    // one thing it adds back.
    const auto noPieces = [](GeneralInfo& info) {
        for (GeneralEquipInfo& piece : info.equips) {
            piece.ownedCount = 0;
            piece.exchangeable = false;
        }
    };
    // Slot 4 is empty in kDetails, so a piece that can be made for it counts.
    const auto onlySlot4 = [noPieces](int itemId, bool exchangeable) {
        return [noPieces, itemId, exchangeable](GeneralInfo& info) {
            noPieces(info);
            info.equips[4].itemId = itemId;
            info.equips[4].exchangeable = exchangeable;
        };
    };
    const Case cases[] = {
        {"nothing to do", "110001,1", noPieces, false},
        {"fragments of an owned general, however many", "110001,1#310001,999", noPieces, false},
        {"one fragment short of summoning", "110001,1#310002,19", noPieces, false},
        {"exactly enough to summon", "110001,1#310002,20", noPieces, true},
        {"an empty slot's piece owned", "110001,1",
         [noPieces](GeneralInfo& info) {
             // Slot 1 is empty; slot 0, used by the next case, is filled, and a spare piece for it
             // is no reason to remind.
             noPieces(info);
             info.equips[1].ownedCount = 1;
         },
         true},
        {"a worn slot's piece owned", "110001,1",
         [noPieces](GeneralInfo& info) {
             noPieces(info);
             info.equips[0].ownedCount = 1;
         },
         false},
        {"materials for an empty slot's piece", "110001,1#5001,2#5002,1", onlySlot4(210006, true), true},
        {"materials short", "110001,1#5001,1#5002,1", onlySlot4(210006, true), false},
        {"an empty recipe is made of nothing", "110001,1", onlySlot4(210007, true), true},
        {"a missing recipe makes nothing", "110001,1#5001,99#5002,99", onlySlot4(210008, true), false},
        {"materials for a piece no recipe makes", "110001,1#5001,2#5002,1", onlySlot4(210006, false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        destroyAllConfigSingletons();
        GeneralInfo* info = login(kDetails, c.bag);
        ASSERT_NE(info, nullptr);
        // Has to follow the login, which would overwrite the edits.
        c.arrange(*info);
        EXPECT_EQ(manager()->hasPartRemind(), c.remind);
    }
}

}  // namespace
}  // namespace gx::test
