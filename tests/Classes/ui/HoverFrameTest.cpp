/*
 * Checks the panel that appears while an item's icon is held: its kind and size, its place on the
 * screen, its delay, its texts and how it is taken down. HoverFrame is a single shared instance,
 * and a show() while it is already showing keeps the first item, so tests that go through several
 * items call hide() between them. The panel joins its parent at once but becomes visible after 0.2
 * s of step() time. Most contents are checked by finding a label by its exact text and comparing
 * its position.
 */
#include "Classes/ui/HoverFrame.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/TroopTable.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/Classes/ui/InterfaceFixture.h"
#include "tests/support/GxDesignSnapshot.h"

namespace gx::test {
namespace {

constexpr int kSword = 200001;       // equipment: attack 60, quality 4
constexpr int kFireAttack = 600001;  // strategy card, value text "1,2,3"
constexpr int kSpearmen = 120001;    // troop card
constexpr int kGuanYu = 110001;
constexpr int kGuanYuFragment = 310001;  // names general 110001, who needs 30 to be summoned
constexpr int kProvisions = 5001;        // ordinary item

class HoverFrameTest : public InterfaceFixture {
protected:
    static HoverFrame* frame() { return HoverFrame::getInstance(); }

    // Passes no parent, which puts the panel on the game scene. The default half height of 30
    // enters the panel's expected position.
    void showAt(int itemId, const GxPoint& where, float halfHeight = 30.0f, int context = 0) {
        frame()->show(itemId, 1, where, halfHeight, context, nullptr);
    }
    // Null when no label has exactly this text, so a test can check a text's presence and its
    // wording in one go.
    GxLabelTTF* label(const std::string& text) const { return labelShowing(frame()->getContainer(), text); }
};

TEST_F(HoverFrameTest, TheKindAndSizeFollowTheItemTypeAndTheDescriptionsLength) {
    useItems(
        R"(<item itemID="1" itemType="13" itemText="12345678901234567890123456789012345"/>)"
        R"(<item itemID="2" itemType="13" itemText="123456789012345678901234567890123456789012345678901234567890123456789012"/>)"
        R"(<item itemID="3" itemType="13" itemText="1234567890123456789012345678901234567890123456789012345678901234567890123"/>)"
        R"(<item itemID="4" itemType="18" ItemValue="999999"/>)"
        R"(<item itemID="5" itemType="18" ItemValue="110001"/>)"
        R"(<item itemID="6" itemType="9"/><item itemID="7" itemType="10"/><item itemID="8" itemType="14"/>)"
        R"(<item itemID="9" itemType="11"/><item itemID="10" itemType="19"/>)");
    // The text of item 3 is one character longer than that of item 2, and that alone raises the
    // panel from 185 to 210. Items 4 and 5 share type 18, but a fragment's value has to name a
    // known general: 999999 does not, so item 4 falls back to the plain kind, as does the unknown
    // item 404.
    const struct {
        int item;
        int kind;
        float height;
    } cases[] = {
        {1, HoverFrame::kKindOther, 160.0f},    {2, HoverFrame::kKindOther, 185.0f},
        {3, HoverFrame::kKindOther, 210.0f},    {4, HoverFrame::kKindOther, 160.0f},
        {5, HoverFrame::kKindFragment, 160.0f}, {6, HoverFrame::kKindEquipment, 178.0f},
        {7, HoverFrame::kKindTroop, 178.0f},    {8, HoverFrame::kKindStrategy, 160.0f},
        {9, HoverFrame::kKindOther, 160.0f},    {10, HoverFrame::kKindOther, 160.0f},
        {404, HoverFrame::kKindOther, 160.0f},
    };
    for (const auto& c : cases) {
        showAt(c.item, GxPoint(480.0f, 300.0f));
        EXPECT_EQ(frame()->getKind(), c.kind) << c.item;
        EXPECT_EQ(frame()->getBackground()->getContentSize().width, 305.0f) << c.item;
        EXPECT_EQ(frame()->getBackground()->getContentSize().height, c.height) << c.item;
        frame()->hide();
    }
}

// The panel is 305 x 178 and is given by its lower left corner. Centred over the icon it starts at
// 480 - 152.5 = 327.5, and its bottom stands at 300 + 30 + 10 = 340. A margin of 10 is kept at the
// edges of the 960 x 640 screen: 960 - 10 - 305 = 645 at the right and 640 - 10 - 178 = 452 at the
// top.
TEST_F(HoverFrameTest, ThePanelStandsAboveTheIconAndWithinTheScreen) {
    const struct {
        GxPoint icon;
        GxPoint panel;
    } cases[] = {
        {GxPoint(480.0f, 300.0f), GxPoint(327.5f, 340.0f)},
        {GxPoint(20.0f, 300.0f), GxPoint(10.0f, 340.0f)},
        {GxPoint(940.0f, 300.0f), GxPoint(645.0f, 340.0f)},
        {GxPoint(480.0f, 600.0f), GxPoint(327.5f, 630.0f - 178.0f)},
        {GxPoint(480.0f, -100.0f), GxPoint(327.5f, 10.0f)},
    };
    for (const auto& c : cases) {
        showAt(kSword, c.icon);
        EXPECT_TRUE(frame()->getContainer()->getPosition().equals(c.panel))
            << c.icon.x << "," << c.icon.y << " gives " << frame()->getContainer()->getPosition().x << ","
            << frame()->getContainer()->getPosition().y;
        frame()->hide();
    }
}

TEST_F(HoverFrameTest, ThePanelShowsAFifthOfASecondAfterThePressAndAQuickTapShowsNothing) {
    showAt(kSword, GxPoint(480.0f, 300.0f));
    EXPECT_EQ(frame()->getParent(), GameScene::getInstance());
    EXPECT_EQ(frame()->getZOrder(), GameScene::kPopupZOrder);
    // The two steps end at 0.18 and 0.22 s, either side of the 0.2 s delay.
    step(0.18f);
    EXPECT_FALSE(frame()->isVisible());
    step(0.04f);
    EXPECT_TRUE(frame()->isVisible());

    frame()->hide();
    EXPECT_FALSE(frame()->isShowing());
    EXPECT_EQ(frame()->getParent(), nullptr);

    showAt(kSword, GxPoint(480.0f, 300.0f));
    step(0.1f);
    frame()->hide();
    // Waits well past the moment the panel would have appeared, to show that hide() also cancelled
    // the pending reveal.
    step(0.5f);
    EXPECT_FALSE(frame()->isVisible()) << "a tap ended before the delay";
    EXPECT_EQ(frame()->getParent(), nullptr);
    // Hiding a panel that is already down has to be harmless, since a release may come after
    // something else removed it.
    frame()->hide();
}

// The clock reads 0.30 s at the invisible check. A delay still counted from the first show would
// have ended at 0.2 s, so this tells a restarted delay from one that merely ran on.
TEST_F(HoverFrameTest, ASecondShowKeepsTheFirstItemAndRestartsTheDelay) {
    showAt(kSword, GxPoint(480.0f, 300.0f));
    step(0.15f);
    showAt(kProvisions, GxPoint(100.0f, 100.0f));
    EXPECT_EQ(frame()->getItemId(), kSword);
    EXPECT_EQ(frame()->getKind(), HoverFrame::kKindEquipment);
    EXPECT_NE(label("青龙刀"), nullptr);
    step(0.15f);
    EXPECT_FALSE(frame()->isVisible()) << "0.15 s after the second show";
    step(0.07f);
    EXPECT_TRUE(frame()->isVisible());
}

TEST_F(HoverFrameTest, EquipmentShowsItsOwnedCountWithTheUnitAfterItsLastDigitAndItsOwnValues) {
    const struct {
        const char* bag;
        const char* count;
        // The unit moves 11 points right for each further digit: 265, 276, 287. The count itself
        // stays at x 249.
        float unit;
    } cases[] = {{"", "0", 265.0f}, {"200001,12,0", "12", 276.0f}, {"200001,123,0", "123", 287.0f}};
    for (const auto& c : cases) {
        // A fresh bag for each case keeps the previous case's count from lingering.
        BagManager::destroyInstance();
        BagManager::getInstance()->init(c.bag);
        showAt(kSword, GxPoint(480.0f, 300.0f));
        const float line = 178.0f - 66.0f;
        ASSERT_NE(label(c.count), nullptr) << c.count;
        EXPECT_TRUE(label(c.count)->getPosition().equals(GxPoint(249.0f, line)));
        EXPECT_EQ(label(c.count)->getColor().r, 0) << "a green number";
        ASSERT_NE(label("件"), nullptr);
        EXPECT_TRUE(label("件")->getPosition().equals(GxPoint(c.unit, line))) << c.count;
        frame()->hide();
    }
    showAt(kSword, GxPoint(480.0f, 300.0f));
    EXPECT_TRUE(label("青龙刀")->getPosition().equals(GxPoint(200.0f, 178.0f - 36.0f)));
    EXPECT_TRUE(label("+60")->getPosition().equals(GxPoint(183.0f, 76.0f)));
    EXPECT_TRUE(label("攻击")->getPosition().equals(GxPoint(83.0f, 76.0f)));
    EXPECT_TRUE(label("生命")->getPosition().equals(GxPoint(83.0f, 26.0f)));
    EXPECT_EQ(std::string(label("+0")->getString()), "+0");
}

TEST_F(HoverFrameTest, AStrategyShowsItsSecondValueFieldAndMovesItsUnitPastTwoDigits) {
    useItems(R"(<item itemID="1" itemType="14" ItemValue="1,100,3" itemText="a"/>)"
             R"(<item itemID="2" itemType="14" ItemValue="1,99" itemText="b"/>)"
             R"(<item itemID="3" itemType="14" ItemValue="7" itemText="c"/>)"
             R"(<item itemID="4" itemType="14" ItemValue="" itemText="d"/>)");
    // The value is the second comma-separated field: 100 from "1,100,3" and 99 from "1,99", while
    // "7" has no second field and gives 0. The third digit of 100 pushes the unit 13 points right,
    // from 225 to 238.
    const struct {
        int item;
        const char* value;
        float unit;
    } cases[] = {{1, "100", 238.0f}, {2, "99", 225.0f}, {3, "0", 225.0f}, {4, "0", 225.0f}};
    for (const auto& c : cases) {
        showAt(c.item, GxPoint(480.0f, 300.0f));
        const float line = 160.0f - 66.0f;
        ASSERT_NE(label(c.value), nullptr) << c.item;
        EXPECT_TRUE(label(c.value)->getPosition().equals(GxPoint(200.0f, line)));
        EXPECT_TRUE(label("计策值")->getPosition().equals(GxPoint(c.unit, line))) << c.item;
        frame()->hide();
    }
    useItems("");
    showAt(kFireAttack, GxPoint(480.0f, 300.0f));
    EXPECT_EQ(frame()->getKind(), HoverFrame::kKindOther) << "the table without the strategy";
}

TEST_F(HoverFrameTest, AStrategyDescriptionSitsInItsBox) {
    showAt(kFireAttack, GxPoint(480.0f, 300.0f));
    GxLabelTTF* description = label("火计#烧毁敌阵#对全体敌军造成伤害");
    ASSERT_NE(description, nullptr);
    // 47 bytes: a box of 280 x 75.
    EXPECT_TRUE(description->getPosition().equals(GxPoint(160.0f, 20.0f + 37.0f)));
    EXPECT_EQ(description->getDimensions().height, 75.0f);
}

// The star picks the entry in the list of steps, counting from 0. An unowned general uses his
// table star 3, which gives 80; an owned one uses his own, so star 0 gives 10 and star 5 gives
// 320. Star 6 is past the end of the list and shows dashes.
TEST_F(HoverFrameTest, AFragmentShowsOwnedOverNeededByTheGeneralsStar) {
    BagManager::getInstance()->init("310001,7,0");
    const struct {
        bool owned;
        int star;
        const char* progress;
    } cases[] = {{false, 0, "(7/80)"}, {true, 0, "(7/10)"}, {true, 5, "(7/320)"}, {true, 6, "(7/--)"}};
    for (const auto& c : cases) {
        // Both singletons are rebuilt for each case, so neither the owned general nor his star
        // carries over.
        BagManager::destroyInstance();
        GeneralInfoManager::destroyInstance();
        BagManager::getInstance()->init(c.owned ? "310001,7,0#110001,1,0" : "310001,7,0");
        if (c.owned) {
            GeneralInfoManager::getInstance()->refresh(kGuanYu, 7)->rarity = c.star;
        }
        showAt(kGuanYuFragment, GxPoint(480.0f, 300.0f));
        EXPECT_EQ(frame()->getKind(), HoverFrame::kKindFragment);
        ASSERT_NE(label(c.progress), nullptr) << c.progress;
        EXPECT_TRUE(label(c.progress)->getPosition().equals(GxPoint(230.0f, 160.0f - 22.0f)));
        frame()->hide();
    }
    showAt(kGuanYuFragment, GxPoint(480.0f, 300.0f));
    GxLabelTTF* gather = label("集齐");
    // 30 is the number needed to summon the general, which does not depend on the star steps
    // checked above.
    GxLabelTTF* count = label("30");
    GxLabelTTF* rest = label("个可以召唤武将关羽,");
    ASSERT_TRUE(gather && count && rest);
    EXPECT_TRUE(gather->getPosition().equals(GxPoint(15.0f, 57.0f)));
    // The sentence is built from three labels laid end to end. Their widths depend on the font, so
    // each start is worked out from the measured width of the label before it.
    EXPECT_FLOAT_EQ(count->getPositionX(), 15.0f + gather->getContentSize().width);
    EXPECT_FLOAT_EQ(rest->getPositionX(), count->getPositionX() + count->getContentSize().width);
    ASSERT_NE(label("也可以用于关羽升星"), nullptr);
    EXPECT_TRUE(label("也可以用于关羽升星")->getPosition().equals(GxPoint(15.0f, 32.0f)));
}

TEST_F(HoverFrameTest, AShortListOfFragmentStepsShowsNoNeededCount) {
    // Two entries serve stars 0 and 1, so star 3 finds none. The lookup has to check the list's
    // length instead of reading past it.
    useConfig(R"(<item key="fragsNeededToBreak" value="10,20"/>)");
    BagManager::getInstance()->init("310001,7,0");
    showAt(kGuanYuFragment, GxPoint(480.0f, 300.0f));
    EXPECT_NE(label("(7/--)"), nullptr) << "the general's table star is 3";
}

// The expected numbers come from the troop table itself, so the test checks which values the panel
// picks and not what they are. Without a context the plain ones appear; with a general as context,
// those worked out with him.
TEST_F(HoverFrameTest, ATroopCardShowsItsValuesLedByTheGeneralOfTheContext) {
    const CTroop* troop = TroopTable::getInstance()->find(kSpearmen);
    ASSERT_NE(troop, nullptr);
    showAt(kSpearmen, GxPoint(480.0f, 300.0f));
    EXPECT_TRUE(label(std::to_string(troop->getAtk()))->getPosition().equals(GxPoint(183.0f, 76.0f)));
    EXPECT_NE(label(std::to_string(troop->getHp())), nullptr);
    frame()->hide();

    BagManager::getInstance()->init("110001,1,0");
    // The half height is written out because the context comes after it in the parameter list.
    showAt(kSpearmen, GxPoint(480.0f, 300.0f), 30.0f, kGuanYu);
    EXPECT_NE(label(std::to_string(troop->getAtkWithGeneral(kGuanYu))), nullptr);
    EXPECT_NE(label(std::to_string(troop->getDefWithGeneral(kGuanYu))), nullptr);
}

// An item missing from the table must still run through the normal course, shown at once and
// visible after the delay, and not be refused.
TEST_F(HoverFrameTest, AnUnknownItemShowsAnEmptyPlainPanel) {
    showAt(404, GxPoint(480.0f, 300.0f));
    EXPECT_TRUE(frame()->isShowing());
    EXPECT_EQ(frame()->getKind(), HoverFrame::kKindOther);
    step(0.3f);
    EXPECT_TRUE(frame()->isVisible());
}

TEST_F(HoverFrameTest, ThePanelIsDrawnOnceRevealed) {
    showAt(kProvisions, GxPoint(480.0f, 300.0f));
    // The panel's plate is a dark lacquer inside a gold rule; (340, 360) lies inside it, off its texts.
    const gxColor4B plate{52, 30, 22, 255};
    // This first snapshot shows that the scene does not already have the plate's colour at that
    // point, without which the second check would prove nothing.
    EXPECT_FALSE(GxDesignSnapshot(GameScene::getInstance()).near(340.0f, 360.0f, plate));
    step(0.25f);
    GxDesignSnapshot shown(GameScene::getInstance());
    EXPECT_TRUE(shown.near(340.0f, 360.0f, plate));
}

// A parent that leaves has to reset the showing state as well as take the panel away. If the state
// stayed set, the next show() would count as a second one and keep the sword instead of taking the
// provisions.
TEST_F(HoverFrameTest, APageSwitchOrItsParentLeavingTakesThePanelDown) {
    showAt(kSword, GxPoint(480.0f, 300.0f));
    GameScene::getInstance()->removePopups();
    EXPECT_FALSE(frame()->isShowing());
    EXPECT_EQ(frame()->getParent(), nullptr);

    auto* host = GxLayer::create();
    GameScene::getInstance()->addChild(host);
    // Calls show() directly, because showAt cannot name a parent.
    frame()->show(kSword, 1, GxPoint(480.0f, 300.0f), 30.0f, 0, host);
    EXPECT_EQ(frame()->getParent(), host);
    host->removeFromParentAndCleanup(true);
    EXPECT_FALSE(frame()->isShowing());
    showAt(kProvisions, GxPoint(480.0f, 300.0f));
    EXPECT_EQ(frame()->getItemId(), kProvisions) << "a new panel, not the first one's";
    EXPECT_EQ(frame()->getParent(), GameScene::getInstance());
}

}  // namespace
}  // namespace gx::test
