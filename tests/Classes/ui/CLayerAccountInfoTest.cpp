/*
 * Checks the account window against the user's data, its buttons and its hold on touches. Each
 * test pushes the window through WindowManager and reads its labels back; the user data comes from
 * a parsed login, and the rename runs through the dialogs stacked above it to a scripted server.
 * The platform bridge decides whether there is a user centre button, so it is set before the
 * window is opened.
 */
#include "Classes/ui/CLayerAccountInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/PlatformBridge.h"
#include "Classes/ui/CLayerChangeName.h"
#include "Classes/ui/CLayerNewNameAlert.h"
#include "Classes/ui/CLayerNewNameConfirm.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/ui/AccountWindowFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

class CLayerAccountInfoTest : public AccountWindowFixture {
protected:
    void TearDown() override {
        // The bridge may hold a callback that captures a local of the test body by reference; it
        // is emptied before the base teardown so that nothing can call it afterwards.
        setPlatformBridge({});
        AccountWindowFixture::TearDown();
    }

    CLayerAccountInfo* open() {
        WindowManager::getInstance()->pushWindow(&CLayerAccountInfo::create, nullptr);
        return top<CLayerAccountInfo>();
    }
    // A missing label gives a text of its own, so a comparison fails with a readable message
    // instead of reading through null.
    static std::string text(GxLabelTTF* label) { return label ? label->getString() : "(none)"; }
};

TEST_F(CLayerAccountInfoTest, TheAccountAsItStandsWithTheNoteAtTheTopLevel) {
    const int top = user()->getMaxLevel();
    // The level below the top is used too, and it must be at least 1.
    ASSERT_GT(top, 1);
    // Both sides of the limit: the note must be missing one level below the top and present at the
    // top.
    for (const int level : {top - 1, top}) {
        // Field 1 is the name, 2 the level and 3 the experience, which the labels below are
        // compared with.
        ASSERT_TRUE(user()->parseUserInfo(loginWith({{1, kName}, {2, intToString(level)}, {3, "1234"}})));
        ASSERT_TRUE(waitForAnswers());
        CLayerAccountInfo* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(text(window->getNameLabel()), kName);
        EXPECT_EQ(text(window->getLevelLabel()), intToString(level));
        EXPECT_EQ(text(window->getTrainingCapLabel()), intToString(level)) << "the cap is the level";
        EXPECT_EQ(text(window->getExpLabel()), "1234 / " + int64ToString(user()->getExpToNextLevel()));
        EXPECT_EQ(text(window->getAccountIdLabel()), std::to_string(user()->getAccountId()));
        if (level == top) {
            EXPECT_EQ(text(window->getMaxLevelLabel()), CLayerAccountInfo::kMaxLevelNote);
        } else {
            EXPECT_EQ(window->getMaxLevelLabel(), nullptr);
        }
        for (const char* caption : {"军团等级:", "军团经验:", "训练上限:", "账号ID:"}) {
            EXPECT_NE(labelShowing(window, caption), nullptr) << caption;
        }
        // The picture is that of the formation's lead general, so the expected file name is built
        // from his id.
        const std::string icon = intToString(CFormationConfig::getInstance()->getLeadGeneral()) + "_icon.png";
        EXPECT_TRUE(shows(dynamic_cast<GxSprite*>(window->getGeneralIcon()), icon)) << icon;
        // Closed in every round, so that the next login is read by a new window and the stack
        // starts empty.
        click(window->getCloseButton());
        EXPECT_TRUE(windows().empty());
    }
}

TEST_F(CLayerAccountInfoTest, ItGrowsInAndTakesEveryTouchItsButtonsDoNot) {
    // Counts the touches that get past the window. It has to stay at 0 through all taps below,
    // those on buttons included.
    watchBelow(WindowManager::getInstance()->getCurrentSceneNode(), -129);
    int centres = 0;
    setPlatformBridge({nullptr, [&centres] { ++centres; }});
    CLayerAccountInfo* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(sounds(), Texts{"popup_window"});
    // The content starts almost at nothing and is at full size after 0.16 s; at 0.1 s it is still
    // growing. The button taps wait for the end, as the positions they use are scaled with the
    // content.
    EXPECT_FLOAT_EQ(window->getContent()->getScale(), 0.001f);
    advance(0.1f);
    EXPECT_LT(window->getContent()->getScale(), 1.0f);
    advance(0.06f);
    EXPECT_FLOAT_EQ(window->getContent()->getScale(), 1.0f);

    // One point in the middle and two towards the corners: none reaches the layer below, and none
    // closes the window.
    for (const GxPoint& at : {GxPoint(100.0f, 100.0f), GxPoint(480.0f, 320.0f), GxPoint(900.0f, 600.0f)}) {
        m_fingers.tap(at);
    }
    EXPECT_EQ(m_touchesBelow, 0);
    EXPECT_EQ(top<CLayerAccountInfo>(), window);

    ASSERT_NE(window->getUserCenterButton(), nullptr);
    // Button positions are relative to the content, while fingers tap in world coordinates.
    const GxPoint userCentre =
        window->getContent()->convertToWorldSpace(window->getUserCenterButton()->getPosition());
    m_fingers.tap(userCentre);
    EXPECT_EQ(centres, 1) << "the store's user centre";
    EXPECT_EQ(top<CLayerAccountInfo>(), window);

    m_fingers.tap(window->getContent()->convertToWorldSpace(window->getCloseButton()->getPosition()));
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(m_touchesBelow, 0);
}

TEST_F(CLayerAccountInfoTest, WithoutAUserCentreThereIsNoButtonForIt) {
    setPlatformBridge({});
    CLayerAccountInfo* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getUserCenterButton(), nullptr);
    EXPECT_EQ(labelShowing(window, "用户中心"), nullptr);
    // Only the user centre depends on the bridge; the rename button stays.
    EXPECT_NE(window->getRenameButton(), nullptr);
    EXPECT_NE(labelShowing(window, "改名"), nullptr);
}

TEST_F(CLayerAccountInfoTest, ARenameWhileOpenChangesOnlyTheName) {
    CLayerAccountInfo* window = open();
    ASSERT_NE(window, nullptr);
    click(window->getRenameButton());
    auto* dialog = top<CLayerChangeName>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(windows().size(), 2u);
    // The answer differs from the name typed below, so the label shows whether the server's name
    // or the typed one was taken.
    m_server.script(AccountPeer::kRenameAction, {FakeGameReply::success("新名#80")});
    typeInto(dialog->getEditBox(), "新名字");
    click(dialog->getConfirmButton());
    ASSERT_NE(top<CLayerNewNameConfirm>(), nullptr);
    click(top<CLayerNewNameConfirm>()->getConfirmButton());
    ASSERT_TRUE(waitForAnswers());
    ASSERT_NE(top<CLayerNewNameAlert>(), nullptr);
    EXPECT_EQ(text(window->getNameLabel()), "新名") << "already while the alert shows";

    const std::string level = text(window->getLevelLabel());
    const std::string exp = text(window->getExpLabel());
    // The name label follows the user while the window is open, but level and experience are read
    // when it opens: changing them leaves their labels at the texts taken above.
    user()->setLevel(user()->getLevel() + 1);
    user()->setExp(user()->getExp() + 1);
    user()->setName("又一名");
    EXPECT_EQ(text(window->getNameLabel()), "又一名");
    EXPECT_EQ(text(window->getLevelLabel()), level);
    EXPECT_EQ(text(window->getExpLabel()), exp);
    click(top<CLayerNewNameAlert>()->getOkButton());
    // Closing the alert uncovers the same account window, not a new one.
    EXPECT_EQ(top<CLayerAccountInfo>(), window);
}

}  // namespace
}  // namespace gx::test
