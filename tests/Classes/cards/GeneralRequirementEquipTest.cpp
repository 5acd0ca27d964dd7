/*
 * Checks how an equipment slot of a general gets its state, pictures and marks, and how it answers
 * fingers. The state comes from the general's record, the bag and the recipe of the piece, and a
 * slot reads them while it is created, so a test prepares all three first. Slots that are only
 * looked at stay off the scene. Those that are touched go through place, which hangs them on a
 * shared host node and logs their callbacks.
 */
#include "Classes/cards/GeneralRequirementEquip.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/ui/HoverFrame.h"
#include "Classes/ui/SKAnimationSprite.h"
#include "tests/Classes/ui/InterfaceFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

constexpr int kGuanYu = 110001;
constexpr int kSword = 200001;   // quality 4
constexpr int kArmour = 200002;  // quality 2

class GeneralRequirementEquipTest : public InterfaceFixture {
protected:
    // Guan Yu's slots: each entry as given.
    static void useSlots(const std::vector<GeneralEquipInfo>& slots) {
        // The whole list is replaced, not merged, so the valid slot numbers run from 0 to one
        // below the number of entries given. The record has to exist for this, and refresh hands
        // it back.
        GeneralInfoManager::getInstance()->refresh(kGuanYu, 7)->equips = slots;
    }

    GeneralRequirementEquip* place(int slotIndex, const GxPoint& where) {
        // The callback captures the fixture and appends the index it is given, so m_selections
        // keeps the order of the selections as well as their number.
        GeneralRequirementEquip* slot = GeneralRequirementEquip::create(
            kGuanYu, slotIndex, [this](int index) { m_selections.push_back(index); });
        // The host keeps its default position, so the same point serves to place a slot and to tap
        // it.
        slot->setPosition(where);
        m_host->addChild(slot);
        return slot;
    }

    void SetUp() override {
        InterfaceFixture::SetUp();
        m_host = GxNode::create();
        GameScene::getInstance()->addChild(m_host);
    }

    // Parent of the placed slots and also of their refresh effects, which lets a test count the
    // effects still running by listing its children.
    GxNode* m_host = nullptr;
    std::vector<int> m_selections;
    GxFingers m_fingers;
};

TEST_F(GeneralRequirementEquipTest, TheStateFollowsTheSlotTheBagAndTheRecipe) {
    // A piece of equipment made by recipe 1 (ten of 5001, two of 5002).
    // Guan Yu's card stays, so that he keeps his record.
    useItems(R"(<item itemID="9001" itemType="3" image="item_200004" Rarity="2" exchangeID="1"/>)"
             R"(<item itemID="110001" itemType="11" image="general_110001"/>)");
    // A true third value means fitted, whatever the bag holds. Failing that, a second value of 1
    // makes the slot ready. Otherwise the fourth value and the materials decide together: ten 5001
    // and two 5002 give craftable when the flag is true, but missing when it is false, and with
    // the flag true a single 5002 is one short of the recipe and gives missing again.
    const struct {
        GeneralEquipInfo entry;
        const char* bag;
        int state;
        const char* marker;
    } cases[] = {
        {{9001, 0, true, true}, "", GeneralRequirementEquip::kStateFitted, nullptr},
        {{9001, 1, false, true},
         "",
         GeneralRequirementEquip::kStateReady,
         "wu_jiang_xin_ke_zhuang_bei_zi.png"},
        {{9001, 0, false, false},
         "5001,10,0#5002,2,0",
         GeneralRequirementEquip::kStateMissing,
         "wu_jiang_xin_wu_zhuang_bei_zi.png"},
        {{9001, 0, false, true},
         "5001,10,0#5002,2,0",
         GeneralRequirementEquip::kStateCraftable,
         "wu_jiang_xin_ke_he_cheng_zi.png"},
        {{9001, 0, false, true},
         "5001,10,0#5002,1,0",
         GeneralRequirementEquip::kStateMissing,
         "wu_jiang_xin_wu_zhuang_bei_zi.png"},
    };
    for (const auto& c : cases) {
        // A new bag for each case, so that materials of the case before cannot count towards the
        // next one.
        BagManager::destroyInstance();
        BagManager::getInstance()->init(c.bag);
        useSlots({c.entry});
        GeneralRequirementEquip* slot = GeneralRequirementEquip::create(kGuanYu, 0, nullptr);
        EXPECT_EQ(slot->getState(), c.state) << c.bag;
        EXPECT_EQ(slot->getEquipId(), 9001);
        // The marker, the grey icon and the grey frame are shown or hidden together: a fitted slot
        // has none of them, every other state has all three.
        const bool fitted = c.state == GeneralRequirementEquip::kStateFitted;
        EXPECT_EQ(slot->getStateMarker()->isVisible(), !fitted);
        EXPECT_EQ(slot->getGreyIcon()->isVisible(), !fitted);
        EXPECT_EQ(slot->getGreyFrame()->isVisible(), !fitted);
        // The fitted case names no picture, since its marker is hidden.
        if (c.marker) {
            EXPECT_TRUE(shows(slot->getStateMarker(), c.marker)) << c.marker;
        }
        EXPECT_FALSE(slot->getSelectionMark()->isVisible());
    }
}

TEST_F(GeneralRequirementEquipTest, GreyCopiesAreDesaturatedPicturesOfTheSameImages) {
    useSlots({{kSword, 0, false, false}});
    GeneralRequirementEquip* slot = GeneralRequirementEquip::create(kGuanYu, 0, nullptr);
    // The number that ends the frame's name is the quality of the piece: 4 for the sword here, 2
    // for the armour below.
    EXPECT_TRUE(shows(slot->getIcon(), "item_200001_icon.png"));
    EXPECT_TRUE(shows(slot->getFrame(), "wu_pin_bian_kuang_4.png"));
    EXPECT_TRUE(shows(slot->getGreyFrame(), "wu_pin_bian_kuang_4.png"));
    EXPECT_TRUE(slot->getGreyIcon()->isColorShiftEnabled());
    EXPECT_FLOAT_EQ(slot->getGreyIcon()->getSaturationShift(), -99.9f);
    // The order among the slot's children is part of the look, because the grey frame has to be
    // drawn over the coloured one.
    EXPECT_EQ(slot->getGreyFrame()->getZOrder(), 50);

    // Setting another piece has to swap four pictures, the coloured pair and the grey pair. A grey
    // copy left behind would show the sword on top of the armour.
    slot->setEquip(kArmour);
    EXPECT_EQ(slot->getEquipId(), kArmour);
    EXPECT_TRUE(shows(slot->getIcon(), "item_200002_icon.png"));
    EXPECT_TRUE(shows(slot->getFrame(), "wu_pin_bian_kuang_2.png"));
    EXPECT_TRUE(shows(slot->getGreyIcon(), "item_200002_icon.png"));
    EXPECT_TRUE(shows(slot->getGreyFrame(), "wu_pin_bian_kuang_2.png"));
    EXPECT_TRUE(slot->getGreyIcon()->isVisible()) << "the state stays until it is read again";
}

TEST_F(GeneralRequirementEquipTest, ASlotWithoutRecordOrOutsideTheListIsMissing) {
    // Has to come before useSlots, which creates the record this slot must do without.
    GeneralRequirementEquip* noRecord = GeneralRequirementEquip::create(kGuanYu, 0, nullptr);
    EXPECT_EQ(noRecord->getState(), GeneralRequirementEquip::kStateMissing);
    EXPECT_EQ(noRecord->getEquipId(), 0);
    useSlots({{kSword, 0, true, false}});
    // With one entry only index 0 is valid: -1 lies before the list, 1 just past its end and 5
    // well past it. The entry is a fitted sword, so a slot that fell back to it would give itself
    // away by its id and its state.
    for (int index : {-1, 1, 5}) {
        GeneralRequirementEquip* outside = GeneralRequirementEquip::create(kGuanYu, index, nullptr);
        EXPECT_EQ(outside->getState(), GeneralRequirementEquip::kStateMissing) << index;
        EXPECT_EQ(outside->getEquipId(), 0);
    }
}

TEST_F(GeneralRequirementEquipTest, SelectingOneSlotClearsTheOther) {
    useSlots({{kSword, 0, false, false}, {kArmour, 0, false, false}});
    GeneralRequirementEquip* first = place(0, GxPoint(300.0f, 300.0f));
    GeneralRequirementEquip* second = place(1, GxPoint(500.0f, 300.0f));
    refresh();
    m_fingers.tap(GxPoint(300.0f, 300.0f));
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(first->getSelectionMark()->isVisible());
    // Nothing but this tap tells the first slot that it lost the selection, so its flag and its
    // mark both have to follow from the tap on the other.
    m_fingers.tap(GxPoint(500.0f, 300.0f));
    EXPECT_TRUE(second->isSelected());
    EXPECT_TRUE(second->getSelectionMark()->isVisible());
    EXPECT_FALSE(first->isSelected());
    EXPECT_FALSE(first->getSelectionMark()->isVisible());
    EXPECT_EQ(m_selections, (std::vector<int>{0, 1}));

    // Halfway, 100 points from each slot's position. A miss must not call back, so the log keeps
    // its two entries.
    m_fingers.tap(GxPoint(400.0f, 300.0f));
    EXPECT_EQ(m_selections.size(), 2u) << "between the slots";
}

TEST_F(GeneralRequirementEquipTest, APressShowsTheTooltipWithTheGeneralAndACancelHidesIt) {
    useSlots({{kSword, 0, false, false}});
    GeneralRequirementEquip* slot = place(0, GxPoint(300.0f, 300.0f));
    refresh();
    // The finger is only put down here, because the tooltip belongs to the press and not to the
    // finished tap.
    m_fingers.down(GxPoint(300.0f, 300.0f));
    HoverFrame* tooltip = HoverFrame::getInstance();
    ASSERT_TRUE(tooltip->isShowing());
    EXPECT_EQ(tooltip->getItemId(), kSword);
    EXPECT_EQ(tooltip->getContext(), kGuanYu);
    EXPECT_FLOAT_EQ(tooltip->getHalfHeight(), slot->getFrame()->getContentSize().height * 0.5f + 5.0f);
    // A cancelled touch ends the press without a selection, hence the empty log.
    m_fingers.cancel(GxPoint(300.0f, 300.0f));
    EXPECT_FALSE(tooltip->isShowing());
    EXPECT_TRUE(m_selections.empty());

    m_fingers.down(GxPoint(300.0f, 300.0f));
    // The tooltip is a singleton that outlives the slot, so a slot removed in mid-press has to
    // hide it itself; no finger event does it here.
    slot->removeFromParentAndCleanup(true);
    EXPECT_FALSE(tooltip->isShowing()) << "the slot left";
}

// The refresh effect plays over the slot; its end brings the selection mark back, and the effect goes on a
// later frame.
TEST_F(GeneralRequirementEquipTest, TheRefreshEffectHidesTheMarkUntilItEnds) {
    useSlots({{kSword, 0, false, false}});
    GeneralRequirementEquip* slot = place(0, GxPoint(300.0f, 300.0f));
    refresh();
    m_fingers.tap(GxPoint(300.0f, 300.0f));
    // The mark of an unselected slot is hidden anyway, so without this the next check on the mark
    // would prove nothing.
    ASSERT_TRUE(slot->isSelected());
    slot->playRefreshAnimate();
    EXPECT_FALSE(slot->getSelectionMark()->isVisible());
    // The effect is a child of the host and not of the slot, so it needs the slot's position and a
    // high z-order to cover it.
    const std::vector<SKAnimationSprite*> effects = childrenOf<SKAnimationSprite>(m_host);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->getSkeletonFile(), "Skeleton/wu_jiang_fang_kuai_1.json");
    EXPECT_EQ(effects[0]->getZOrder(), 100);
    EXPECT_TRUE(effects[0]->getPosition().equals(slot->getPosition()));
    // After 1.2 s the mark is back; the further 0.1 s gives the effect the later frame in which it
    // is removed.
    step(1.2f);
    EXPECT_TRUE(slot->getSelectionMark()->isVisible());
    step(0.1f);
    EXPECT_TRUE(childrenOf<SKAnimationSprite>(m_host).empty());
}

TEST_F(GeneralRequirementEquipTest, AnEffectOutlivingItsSlotNeverReachesIt) {
    useSlots({{kSword, 0, false, false}});
    GeneralRequirementEquip* slot = place(0, GxPoint(300.0f, 300.0f));
    refresh();
    slot->playRefreshAnimate();
    // The effect stays behind on the host while its slot goes, so its end arrives with no slot
    // left to give the mark back to.
    slot->removeFromParentAndCleanup(true);
    // As long as both steps of the test above together, so the end of the effect and its removal
    // both fall within it.
    step(1.3f);
    EXPECT_TRUE(childrenOf<SKAnimationSprite>(m_host).empty());
}

}  // namespace
}  // namespace gx::test
