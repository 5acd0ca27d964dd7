/*
 * Opens the boss popup for the sample's challenge stages on the real window stack, and checks what
 * it shows, what it leaves out and how its fight button hands over to the legion choice. A test
 * pushes the popup with a stage id as its argument, calls refresh() and reads the result from the
 * top of the stack. The stack belongs to the WindowManager singleton, so the loop over several
 * stages closes one popup before it opens the next. A fight is asked for first and carried out by
 * a later refresh(), which is why the tests look at the stack both before and after it.
 */
#include "Classes/campaign/CLayerChallengeBossInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/campaign/BattleLegionSelectView.h"
#include "Classes/campaign/CLayerChallenge.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

// The sample's challenge stages: 40102 (吕布, cavalry of Wei; Loot1 two of 5003, then one of 5001), 40101
// (张角, whose picture names no general; no Loot1), 40103 (张飞, special troops of the warlords).
class CLayerChallengeBossInfoTest : public PopupFixture {
protected:
    static const WindowManager::WindowStack& stack() {
        return WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
    }
    template <class T>
    static T* top() {
        // The cast doubles as a check of the window's kind: an empty stack and a top layer of
        // another class both give null.
        return stack().empty() ? nullptr : dynamic_cast<T*>(stack().back()->getLayer());
    }
    CLayerChallengeBossInfo* open(int stageId) {
        WindowManager::getInstance()->pushWindow(&CLayerChallengeBossInfo::create,
                                                 GxInteger::create(stageId));
        refresh();
        return top<CLayerChallengeBossInfo>();
    }
    // A missing label reads as "(none)", so a case can expect its absence and a failure prints a
    // plain mismatch instead of crashing on null.
    static std::string text(GxLabelTTF* label) { return label ? label->getString() : "(none)"; }
};

TEST_F(CLayerChallengeBossInfoTest, OpensOnlyWithAnInteger) {
    GxArray* array = GxArray::create();
    array->addObject(GxInteger::create(40102));
    // An array that holds a valid id and a string of its digits are refused like null: the
    // argument is neither unwrapped nor parsed. The casts give the list one element type, without
    // which the loop would not compile.
    for (GxObject* arg : {static_cast<GxObject*>(nullptr), static_cast<GxObject*>(array),
                          static_cast<GxObject*>(GxString::create("40102"))}) {
        EXPECT_EQ(CLayerChallengeBossInfo::create(arg, -100), nullptr);
    }
    GxLayer* popup = CLayerChallengeBossInfo::create(GxInteger::create(40102), -100);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTouchPriority(), -100);
}

TEST_F(CLayerChallengeBossInfoTest, ShowsTheBossTroopNationStarsAndFirstLoot) {
    CLayerChallengeBossInfo* popup = open(40102);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup->getEnemyName()), "敌将: 吕布");
    EXPECT_TRUE(shows(popup->getTroopIcon(), "troop_type_13.png"));
    EXPECT_EQ(text(popup->getTroopName()), "骑兵");
    EXPECT_TRUE(shows(popup->getNationIcon(), "color_type_24.png"));
    EXPECT_EQ(text(popup->getNationName()), "魏国");
    ASSERT_NE(popup->getStars(), nullptr);
    EXPECT_FLOAT_EQ(popup->getStars()->getScale(), 0.8f);
    ASSERT_NE(popup->getLootItem(), nullptr);
    EXPECT_EQ(popup->getLootItem()->getItemId(), 5003) << "only the first entry";
    EXPECT_EQ(popup->getLootItem()->getCount(), 2);
    // A lower number is asked first, so the loot item gets a touch before the popup that holds it.
    EXPECT_EQ(popup->getLootItem()->getPriority(), popup->getTouchPriority() - 1);
    EXPECT_TRUE(popup->getBackground()->getContentSize().equals(GxSize(504.0f, 355.0f)));
    EXPECT_TRUE(popup->getCloseButton()->getPosition().equals(GxPoint(504.0f, 326.5f)));
    EXPECT_EQ(popup->getFightButton()->getTouchPriority(), popup->getTouchPriority() - 100);
    EXPECT_NE(labelShowing(popup, "通关可得"), nullptr);
    EXPECT_NE(labelShowing(popup, "人中吕布，马中赤兔。"), nullptr);
}

TEST_F(CLayerChallengeBossInfoTest, WhatARecordLacksIsLeftOut) {
    struct Case {
        int stageId;
        const char* name;
        bool general;
        bool loot;
        bool fight;
    };
    for (const Case& c :
         {Case{40103, "敌将: 张飞", true, true, true}, Case{40101, "敌将: 张角", false, false, true},
          Case{99999, "(none)", false, false, false}}) {
        SCOPED_TRACE(c.stageId);
        CLayerChallengeBossInfo* popup = open(c.stageId);
        // Even stage 99999, which has no record, opens the popup; the caption and the close button
        // are what remains of it.
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(text(popup->getEnemyName()), c.name);
        EXPECT_EQ(popup->getTroopIcon() != nullptr, c.general);
        EXPECT_EQ(popup->getNationName() != nullptr, c.general);
        EXPECT_EQ(popup->getLootItem() != nullptr, c.loot);
        EXPECT_NE(labelShowing(popup, "通关可得"), nullptr) << "the caption stays";
        EXPECT_EQ(popup->getFightButton() != nullptr, c.fight);
        ASSERT_NE(popup->getCloseButton(), nullptr);
        popup->onClose();
        // Closing takes effect inside onClose(), with no refresh() between, and leaves an empty
        // stack for the next case.
        EXPECT_TRUE(stack().empty());
    }
    EXPECT_STREQ(CLayerChallengeBossInfo::troopName(14), "特种兵");
    // An unknown code gives an empty string, not null; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(CLayerChallengeBossInfo::troopName(15), "");
    EXPECT_STREQ(CLayerChallengeBossInfo::nationName(23), "群雄");
    EXPECT_STREQ(CLayerChallengeBossInfo::nationName(7), "");
}

// The fight waits until its press has been handled, then the legion choice takes the popup's place, once,
// straight over the challenge window.
TEST_F(CLayerChallengeBossInfoTest, FightPutsTheLegionChoiceInThePopupsPlaceOnce) {
    m_server.reply(CLayerChallenge::kListAction, FakeGameReply::success("0#40102#"));
    WindowManager::getInstance()->pushWindow(&CLayerChallenge::create, nullptr);
    ASSERT_TRUE(waitForAnswers());
    CLayerChallengeBossInfo* popup = open(40102);
    ASSERT_NE(popup, nullptr);
    popup->onFight();
    EXPECT_EQ(top<CLayerChallengeBossInfo>(), popup) << "not while the press is handled";
    // The second press arrives while the first is still pending and must not queue another
    // replacement.
    popup->onFight();
    refresh(3);
    // Two windows are the challenge window and the legion choice. A choice pushed without removing
    // the popup would give three.
    ASSERT_EQ(stack().size(), 2u);
    auto* legions = top<BattleLegionSelectView>();
    ASSERT_NE(legions, nullptr);
    EXPECT_EQ(legions->getStageId(), 40102);
    EXPECT_NE(dynamic_cast<CLayerChallenge*>(stack().front()->getLayer()), nullptr);
}

// A popup that is no longer on top replaces nothing.
TEST_F(CLayerChallengeBossInfoTest, AFightFromBelowTheTopDoesNothing) {
    CLayerChallengeBossInfo* popup = open(40102);
    ASSERT_NE(popup, nullptr);
    popup->onFight();
    WindowManager::getInstance()->pushWindow(&CLayerChallengeBossInfo::create, GxInteger::create(40103));
    refresh(3);
    // Both popups are still there: the pending fight of 40102 neither removed the newer popup nor
    // put a legion choice over it.
    ASSERT_EQ(stack().size(), 2u);
    ASSERT_NE(top<CLayerChallengeBossInfo>(), nullptr);
    EXPECT_EQ(top<CLayerChallengeBossInfo>()->getStageId(), 40103);
}

}  // namespace
}  // namespace gx::test
