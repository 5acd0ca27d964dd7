/*
 * Checks the dialog for one equipment slot of a general: which state its button takes, what a
 * press does, what the dialog shows and when it cannot be created. Tests first write the slot's
 * record through slotOf, then create the dialog, which takes its state from that record. A press
 * then leads to one of three results: a request to wear the item, a run of the caller's next
 * action, or nothing. The counter behind that action and the fake server's request count tell
 * these apart.
 */
#include "Classes/cards/CDEquipLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/ItemTable.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/platform/linux/GxEGLView.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/Classes/cards/CardTablesFixture.h"

namespace gx::test {
namespace {

class CDEquipLayerTest : public CardTablesFixture {
protected:
    // His slot 1 asks for the item, worn or not, with that bag.
    static GeneralInfo* slotOf(int itemId, bool worn, const std::string& bag) {
        // The bag is dropped before each login, so that items from an earlier case in the same
        // test cannot count towards this one.
        BagManager::destroyInstance();
        GeneralInfo* info = login(kDetails, "110001,1#" + bag);
        // Slot 1 is overwritten by hand after the login, so a case can put any item there, even
        // one that is no equipment or that the table lacks.
        info->equips[1].itemId = itemId;
        info->equips[1].equipped = worn;
        // The count is read from the bag, so this has to follow the login that supplies the bag's
        // contents.
        info->equips[1].ownedCount = BagManager::getInstance()->getItemCount(itemId);
        // An item the table lacks, such as 4242, stops at the first find and leaves the flag false
        // instead of dereferencing null.
        info->equips[1].exchangeable = ItemTable::getInstance()->find(itemId) &&
                                       ItemTable::getInstance()->find(itemId)->getExchangeId() != 0;
        return info;
    }

    // The dialog's next action is bound to the shared counter, so m_counter->runs tells how often
    // a press passed control on.
    CDEquipLayer* dialogOfSlot1() {
        return place(CDEquipLayer::create(kGeneral, 1, -1000,
                                          GxCallFunc::create(m_counter, gxSelector(&RunCounter::onRun))));
    }
};

TEST_F(CDEquipLayerTest, TheButtonByTheSlotsState) {
    struct Case {
        const char* name;
        int itemId;
        bool worn;
        std::string bag;
        CDEquipLayer::State state;
        const char* title;
        bool glow;
        int nextRuns;
        bool sent;
    };
    // Worn wins over the count: the first case owns three and still offers nothing to do. Compose
    // and obtain both run the next action once and send nothing, so the state and the title are
    // what separate them. Only the put-on cases glow and send a request.
    const Case cases[] = {
        {"worn", 210001, true, "210001,3", CDEquipLayer::kStateWorn, "已穿戴", false, 0, false},
        {"owned", 210001, false, "210001,1", CDEquipLayer::kStatePutOn, "穿戴", true, 0, true},
        {"none owned, a recipe makes it", 210006, false, "5001,1", CDEquipLayer::kStateCompose, "合成", false,
         1, false},
        {"none owned, none makes it", 210003, false, "5001,1", CDEquipLayer::kStateObtain, "获取", false, 1,
         false},
        // Its recipe is missing: its own count decides.
        {"owned, naming no recipe", 210008, false, "210008,1", CDEquipLayer::kStatePutOn, "穿戴", true, 0,
         true},
        {"none owned, naming no recipe", 210008, false, "5001,1", CDEquipLayer::kStateCompose, "合成", false,
         1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slotOf(c.itemId, c.worn, c.bag);
        // The counter outlives the dialogs of the loop, so it restarts at zero and nextRuns can be
        // compared as an absolute number.
        m_counter->runs = 0;
        CDEquipLayer* dialog = dialogOfSlot1();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getState(), c.state);
        EXPECT_NE(labelShowing(dialog->getButton(), c.title), nullptr);
        // Here a button without glow has no glow node at all, so the pointer itself is tested
        // rather than its visibility.
        EXPECT_EQ(dialog->getGlow() != nullptr, c.glow);
        extension::GxScale9Sprite* background =
            dialog->getButton()->getBackgroundSpriteForState(extension::GxControlStateNormal);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->isColorShiftEnabled(), c.worn);
        if (c.worn) {
            EXPECT_FLOAT_EQ(background->getSaturationShift(), -99.9f);
        }

        const size_t before = requestsOf("user/equip_general");
        m_server.reply("user/equip_general", FakeGameReply::success(""));
        press(dialog->getButton());
        ASSERT_TRUE(waitForAnswers());
        EXPECT_TRUE(toasts().empty());
        EXPECT_EQ(m_counter->runs, c.nextRuns);
        // This has to stop the test on a mismatch: without a new request, lastRequest below could
        // return the one sent by an earlier case.
        ASSERT_EQ(requestsOf("user/equip_general"), before + (c.sent ? 1 : 0));
        if (c.sent) {
            const FakeGameRequest request = m_server.lastRequest("user/equip_general");
            EXPECT_EQ(request.params.at("id"), "110001");
            EXPECT_EQ(request.params.at("equipid"), std::to_string(c.itemId));
            EXPECT_EQ(request.params.at("src"), "1");
        }
        dialog->removeFromParentAndCleanup(true);
    }
}

TEST_F(CDEquipLayerTest, TheNameTheIconTheStatsAboveZeroAndTheCountOwned) {
    // 210002 adds no attack: the defence row takes the first place.
    GeneralInfo* info = slotOf(210002, false, "5001,1");
    // The bag holds no 210002, so slotOf has just stored 0. The 7 set here can reach the dialog
    // only through the record, and it must be set before the dialog is created.
    info->equips[1].ownedCount = 7;
    CDEquipLayer* dialog = dialogOfSlot1();
    ASSERT_NE(dialog, nullptr);
    GxLabelTTF* name = labelShowing(dialog, "装备210002");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->getPosition().equals(GxPoint(-70.0f, 140.0f)));
    const std::vector<CItemAvatar*> icons = childrenOf<CItemAvatar>(dialog);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->getItemId(), 210002);
    EXPECT_TRUE(icons[0]->isTouchable());
    EXPECT_TRUE(icons[0]->getPosition().equals(GxPoint(-70.0f, 70.0f)));

    // A stat of zero gets no row and leaves no gap: defence moves up to y 100 and life follows 30
    // points lower, at 70.
    EXPECT_EQ(labelShowing(dialog, "攻击:"), nullptr);
    GxLabelTTF* defence = labelShowing(dialog, "防御:");
    GxLabelTTF* life = labelShowing(dialog, "生命:");
    ASSERT_NE(defence, nullptr);
    ASSERT_NE(life, nullptr);
    EXPECT_TRUE(defence->getParent()->getPosition().equals(GxPoint(-10.0f, 100.0f)));
    EXPECT_TRUE(life->getParent()->getPosition().equals(GxPoint(-10.0f, 70.0f)));
    // The search is limited to the life row, so a "100" elsewhere in the dialog cannot stand in
    // for the value.
    GxLabelTTF* lifeValue = labelShowing(life->getParent(), "100");
    ASSERT_NE(lifeValue, nullptr);
    EXPECT_FLOAT_EQ(lifeValue->getPositionX(), life->getContentSize().width + 10.0f);

    // The record's count, whatever the bag says.
    GxLabelTTF* owned = labelShowing(dialog, "拥有: ");
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->getParent()->getPosition().equals(GxPoint(-120.0f, -105.0f)));
    EXPECT_NE(labelShowing(owned->getParent(), "7"), nullptr);
}

TEST_F(CDEquipLayerTest, AWornSlotsButtonIsGreyOnScreen) {
    // A 64 x 64 design over the 64 x 64 frame, the button's middle 20 points above the frame's centre,
    // so its plate (not its title) is read back.
    director()->getOpenGLView()->setDesignResolutionSize(64.0f, 64.0f, kResolutionExactFit);
    for (const bool worn : {true, false}) {
        SCOPED_TRACE(worn);
        slotOf(210001, worn, "210001,1");
        CDEquipLayer* dialog = CDEquipLayer::create(kGeneral, 1, -1000, nullptr);
        ASSERT_NE(dialog, nullptr);
        dialog->setPosition(GxPoint(32.0f, 32.0f + 147.0f - 20.0f));
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(dialog, 1000);
        // The dialog has to be drawn before its pixel can be read back.
        refresh(2);
        const gxColor4B plate = readPixel(32, 32);
        // Grey means nearly equal channels, hence the tolerance of 3 between neighbours. The
        // unworn plate must keep its colour, with red more than 60 above blue, which shows that
        // the grey comes from the worn state.
        if (worn) {
            EXPECT_NEAR(plate.r, plate.g, 3);
            EXPECT_NEAR(plate.g, plate.b, 3);
        } else {
            EXPECT_GT(plate.r - plate.b, 60) << "bronze";
        }
        dialog->removeFromParentAndCleanup(true);
    }
}

TEST_F(CDEquipLayerTest, NoDialogForWhatIsNoSlotOfEquipment) {
    // This call has to stay ahead of the login, because afterwards the general has a record and
    // the null result would no longer be explained by its absence.
    EXPECT_EQ(CDEquipLayer::create(kGeneral, 0, -1000, nullptr), nullptr) << "no record";
    login();
    EXPECT_EQ(CDEquipLayer::create(kGeneral, 5, -1000, nullptr), nullptr) << "past the grade's five";
    EXPECT_EQ(CDEquipLayer::create(kGeneral, -1, -1000, nullptr), nullptr);
    slotOf(4242, false, "");
    EXPECT_EQ(CDEquipLayer::create(kGeneral, 1, -1000, nullptr), nullptr) << "an item the table lacks";
    // Item 5001 is in the bag, so owning an item is not enough: it must also be equipment.
    slotOf(5001, false, "5001,1");
    EXPECT_EQ(CDEquipLayer::create(kGeneral, 1, -1000, nullptr), nullptr) << "no equipment";
    // A null on-next action: the press does nothing.
    slotOf(210003, false, "");
    CDEquipLayer* dialog = place(CDEquipLayer::create(kGeneral, 1, -1000, nullptr));
    ASSERT_NE(dialog, nullptr);
    press(dialog->getButton());
    EXPECT_TRUE(toasts().empty());
}

}  // namespace
}  // namespace gx::test
