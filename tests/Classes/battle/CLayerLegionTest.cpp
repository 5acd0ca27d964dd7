/*
 * Drives the legion editor from opening to leaving, with a fake server answering its save and
 * switch requests. Edits arrive as posted events and change the working copy in CFormationConfig;
 * the stored text changes only when the server has taken a save. Leaving or switching with unsaved
 * edits passes through a dialog, which the tests answer by calling its confirm or cancel handler.
 * Requests run on another thread, so a test first waits for the request, checks the state in
 * between, and then waits for the answer.
 */
#include "Classes/battle/CLayerLegion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/battle/CLayerLegionListSelect.h"
#include "Classes/battle/CLayerLegionTeamSel.h"
#include "Classes/battle/GeneralLockStore.h"
#include "Classes/data/NewBadgeFlags.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CLayerRetry.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/Classes/battle/LegionScreenFixture.h"
#include "tests/support/GxFingers.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

// Five filled positions, each a general and three troops. With no position empty, a save of this
// legion reaches the server.
constexpr const char* kFull = "101,301,302,303$102,302,0,0$103,0,0,0$104,0,0,0$105,0,0,0";
// The four empty positions that a legion stored with a single one gains when it becomes the
// current legion.
constexpr const char* kPadding = "$0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0";
// The sample pack's pictures where the 960 x 640 picture falls on the 64 x 64 test window: the lacquer
// of the totals bar and the bronze of the legion choice's button.
constexpr gxColor4B kTotalsBar{120, 28, 24, 255};
constexpr gxColor4B kTeamButton{150, 96, 44, 255};

class CLayerLegionTest : public LegionServerFixture {
protected:
    void SetUp() override {
        LegionServerFixture::SetUp();
        // These are the usual answers; a test that needs another one calls reply again before the
        // save goes out.
        m_server.reply("User/EditBattleArray", FakeGameReply::success("0"));
        m_server.route("User/ChangeBattleArray", [](const FakeGameRequest& request) {
            // Echoes the id that was asked for, because the editor selects the legion named in the
            // answer. The at() throws if a request lacks the id.
            return FakeGameReply::success(request.params.at("id"));
        });
    }

    // The editor over the legions (the first selected), as the wheel opens it.
    CLayerLegion* open(const std::string& legions) {
        CFormationConfig::getInstance()->setFormations(legions);
        // Selecting a legion builds the working copy, so it must come after the texts are set and
        // before the editor reads it.
        CFormationConfig::getInstance()->selectFormation(0);
        windows()->pushWindow(&CLayerLegion::create, nullptr);
        refresh();
        return dynamic_cast<CLayerLegion*>(topWindow());
    }

    // Null when the top window is anything but a dialog, so the same call also tells whether one
    // has opened.
    static CLayerConfirmationDialog* dialog() { return dynamic_cast<CLayerConfirmationDialog*>(topWindow()); }
    // The working copy with its unsaved edits, in contrast to getFormationString, which gives the
    // stored text. It is fetched anew at each use, as selecting or reverting may replace it.
    static LegionFormation* legion() { return CFormationConfig::getInstance()->getCurrentFormation(); }
    std::vector<FakeGameRequest> saves() const { return m_server.requests("User/EditBattleArray"); }
    std::vector<FakeGameRequest> switches() const { return m_server.requests("User/ChangeBattleArray"); }
    // The requests reach the server on its own thread.
    bool sent(size_t count) const { return m_server.waitForRequests(count, std::chrono::seconds(20)); }

    // Scheduler time in one step after the step that starts what was just begun.
    void advance(float seconds) {
        director()->getScheduler()->update(0.0f);
        director()->getScheduler()->update(seconds);
    }

    GxFingers m_fingers;
};

TEST_F(CLayerLegionTest, ShowsTheTotalsTheTitleAndAnInertRevertWhileUnchanged) {
    // Both flags are raised before the editor exists, since opening it is what lowers them.
    NewBadgeFlags::getInstance()->setGeneralNew(true);
    NewBadgeFlags::getInstance()->setFormationNew(true);
    CFormationConfig::getInstance()->setFormations(std::string(kFull) + "#101,0,0,0#102,0,0,0");
    CFormationConfig::getInstance()->selectFormation(2);
    // Pushed by hand, because open() would select the first legion and this test needs the third.
    windows()->pushWindow(&CLayerLegion::create, nullptr);
    refresh();
    auto* editor = dynamic_cast<CLayerLegion*>(topWindow());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getTitle(), "第三军");
    EXPECT_EQ(editor->getShownIndex(), 2);
    EXPECT_EQ(editor->getPowerText(), std::to_string(legion()->getPower()));
    EXPECT_EQ(editor->getHitPointText(), std::to_string(legion()->getHpSum()));
    EXPECT_EQ(editor->getDefenceText(), std::to_string(legion()->getDefSum()));
    // Guards the three comparisons above: a legion without generals could match them with zeros on
    // both sides.
    EXPECT_NE(editor->getPowerText(), "0");
    EXPECT_FALSE(NewBadgeFlags::getInstance()->isArmyNew()) << "the badges are cleared";

    EXPECT_FALSE(editor->isRevertAvailable());
    EXPECT_FALSE(editor->getRevertButton()->isEnabled());
    m_fingers.tap(CLayerLegion::revertButtonCentre());
    EXPECT_EQ(topWindow(), editor) << "no revert dialog";

    // Drawn once the fade has passed: the totals bar and the legion choice's button.
    advance(0.6f);
    refresh();
    EXPECT_TRUE(shownPixelNear(pixelX(380.0f), pixelY(600.0f), kTotalsBar)) << "the totals bar";
    EXPECT_TRUE(shownPixelNear(pixelX(900.0f), pixelY(462.0f), kTeamButton)) << "the legion choice";

    // The index 7 has no title of its own and falls back to that of the first legion.
    for (const int index : {0, 1, 7}) {
        editor->showLegionTitle(index);
        EXPECT_EQ(editor->getTitle(), index == 1 ? "第二军" : "第一军") << index;
    }
}

// The payload is a position, a # and a general. The cases build on one another, so each expected
// text carries the changes of those before it.
TEST_F(CLayerLegionTest, AChosenGeneralTakesHisFirstThreeTroops) {
    CLayerLegion* editor = open("101,301,302,303$102,302,0,0");
    ASSERT_NE(editor, nullptr);
    CLayerLegionListSelect* list = editor->getLegionList();
    struct Case {
        const char* payload;
        std::string legion;
    };
    // 101 brings three troops and 102 only one, the rest being filled with zeros. General 0
    // empties the position together with its troops, and 999, who has no troops here, gets zeros.
    // The editor does not refuse a general who already stands elsewhere: 101 is at positions 0 and
    // 2 after the first case.
    const Case cases[] = {
        {"2#101", "101,301,302,303$102,302,0,0$101,301,302,303$0,0,0,0$0,0,0,0"},
        {"3#102", "101,301,302,303$102,302,0,0$101,301,302,303$102,302,0,0$0,0,0,0"},
        {"0#0", "0,0,0,0$102,302,0,0$101,301,302,303$102,302,0,0$0,0,0,0"},
        {"4#999", "0,0,0,0$102,302,0,0$101,301,302,303$102,302,0,0$999,0,0,0"},
        // Ignored: a position outside the legion, or fewer than two fields.
        {"5#103", "0,0,0,0$102,302,0,0$101,301,302,303$102,302,0,0$999,0,0,0"},
        {"-1#103", "0,0,0,0$102,302,0,0$101,301,302,303$102,302,0,0$999,0,0,0"},
        {"1", "0,0,0,0$102,302,0,0$101,301,302,303$102,302,0,0$999,0,0,0"},
        {"", "0,0,0,0$102,302,0,0$101,301,302,303$102,302,0,0$999,0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        GameListener::postEvent(CLayerLegion::kGeneralChosenEvent, c.payload);
        EXPECT_EQ(legion()->toString(), c.legion);
    }
    EXPECT_NE(editor->getLegionList(), list) << "the list is built again";
    EXPECT_TRUE(editor->isRevertAvailable());

    // Troop places are numbered through the whole legion, three to a position. Place 4 is 4 / 3 =
    // 1 and 4 % 3 = 1, the second troop of position 1; place 14 is the third troop of position 4,
    // and 15 lies outside. A negative number must be refused before the division, as -1 / 3 is 0
    // in C++ and would pass for a position.
    const Case troops[] = {
        {"4#77", "0,0,0,0$102,302,77,0$101,301,302,303$102,302,0,0$999,0,0,0"},
        {"14#78", "0,0,0,0$102,302,77,0$101,301,302,303$102,302,0,0$999,0,0,78"},
        {"15#79", "0,0,0,0$102,302,77,0$101,301,302,303$102,302,0,0$999,0,0,78"},
        {"-1#79", "0,0,0,0$102,302,77,0$101,301,302,303$102,302,0,0$999,0,0,78"},
        {"3", "0,0,0,0$102,302,77,0$101,301,302,303$102,302,0,0$999,0,0,78"},
    };
    for (const Case& c : troops) {
        SCOPED_TRACE(c.payload);
        GameListener::postEvent(CLayerLegion::kTroopChosenEvent, c.payload);
        EXPECT_EQ(legion()->toString(), c.legion);
    }
}

// With nothing changed there is no dialog, but the saved scroll distance is still reset, so the
// next visit starts at the beginning of the strip.
TEST_F(CLayerLegionTest, LeavingWithoutChangesClosesAtOnceAndForgetsTheScroll) {
    CLayerLegion* editor = open(kFull);
    ASSERT_NE(editor, nullptr);
    CFormationConfig::getInstance()->setListOffset(40.0);
    m_fingers.tap(CLayerLegion::backButtonCentre());
    EXPECT_EQ(topWindow(), nullptr);
    EXPECT_EQ(CFormationConfig::getInstance()->getListOffset(), 0.0);
    EXPECT_TRUE(saves().empty());
}

// The legion has generals at positions 0 and 1 only. The editor checks for gaps itself and refuses
// the save before any request is made.
TEST_F(CLayerLegionTest, SavingWithAnEmptyPositionSendsNothingAndKeepsTheEditor) {
    CLayerLegion* editor = open("101,0,0,0");
    ASSERT_NE(editor, nullptr);
    GameListener::postEvent(CLayerLegion::kGeneralChosenEvent, "1#102");
    m_fingers.tap(CLayerLegion::backButtonCentre());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getMessage(), "军团配置发生变化，是否保存");
    EXPECT_EQ(dialog()->getTitle(), "保存编队");
    dialog()->onConfirm();
    EXPECT_EQ(toasts(), std::vector<std::string>{"军团中尚有空位未编入武将"});
    EXPECT_EQ(topWindow(), editor);
    // Input is switched off during a save, so a save refused at this point has to leave it on, or
    // the editor could not be used any more.
    EXPECT_TRUE(editor->isInputEnabled());
    EXPECT_FALSE(editor->isCloseRequested()) << "a later save does not close";
    EXPECT_TRUE(saves().empty());
}

TEST_F(CLayerLegionTest, CancellingTheLeaveDialogDropsTheEditsAndCloses) {
    CLayerLegion* editor = open("101,0,0,0");
    ASSERT_NE(editor, nullptr);
    CFormationConfig::getInstance()->setListOffset(40.0);
    GameListener::postEvent(CLayerLegion::kGeneralChosenEvent, "1#102");
    m_fingers.tap(CLayerLegion::backButtonCentre());
    ASSERT_NE(dialog(), nullptr);
    // Cancel here means leaving without saving, not staying in the editor.
    dialog()->onCancel();
    EXPECT_EQ(topWindow(), nullptr);
    EXPECT_EQ(legion()->toString(), std::string("101,0,0,0") + kPadding) << "the stored legion again";
    // The zeros added to the short stored text do not count as a change.
    EXPECT_FALSE(CFormationConfig::getInstance()->isChanged());
    EXPECT_EQ(CFormationConfig::getInstance()->getListOffset(), 0.0);
    EXPECT_TRUE(saves().empty());
}

TEST_F(CLayerLegionTest, SavingFromTheLeaveDialogCommitsTheLegionOnceTheServerTookIt) {
    CLayerLegion* editor = open(kFull);
    ASSERT_NE(editor, nullptr);
    // The counter has to exist before the save, or it would miss the notice.
    NotificationCounter saved(CLayerLegion::kSavedNotice);
    GameListener::postEvent(CLayerLegion::kGeneralChosenEvent, "4#106");
    m_fingers.tap(CLayerLegion::backButtonCentre());
    ASSERT_NE(dialog(), nullptr);
    dialog()->onConfirm();
    ASSERT_TRUE(sent(1));
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(saves()[0].params.at("id"), "0");
    // Only the generals' ids go to the server, joined by $ in position order; the troops are not
    // part of the request.
    EXPECT_EQ(saves()[0].params.at("info"), "101$102$103$104$106");
    // Input stays off until the answer, so the legion cannot be edited or saved again while the
    // request is under way.
    EXPECT_FALSE(editor->isInputEnabled());
    EXPECT_EQ(CFormationConfig::getInstance()->getFormationString(0), kFull) << "not before the answer";

    // Meanwhile the buttons do nothing (the busy overlay holds the touches besides).
    editor->onAutoButton(nullptr, 0);
    editor->onTeamButton(nullptr, 0);
    editor->onBackButton(nullptr, 0);
    EXPECT_EQ(topWindow(), editor);

    // The answer takes effect only here; the commit, the notice and the closing all belong to it.
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(CFormationConfig::getInstance()->getFormationString(0),
              "101,301,302,303$102,302,0,0$103,0,0,0$104,0,0,0$106,0,0,0")
        << "the four values of every position";
    EXPECT_FALSE(CFormationConfig::getInstance()->isChanged());
    // One save gives one notice, counted after the answer has been handled.
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(topWindow(), nullptr) << "closed, as asked";
}

// Filling starts from the whole bag and not from the present legion: 104, who stood at position 0,
// finds no place among the five. Each general placed brings his own first troops, as with a single
// choice.
TEST_F(CLayerLegionTest, AutoFormFillsWithTheStrongestFreeGenerals) {
    GeneralLockStore::getInstance()->setLock(0, 1);
    GeneralLockStore::getInstance()->setLock(5, 3);
    GeneralLockStore::getInstance()->setLock(6, 0);
    CLayerLegion* editor = open("104,0,0,0");
    ASSERT_NE(editor, nullptr);
    CFormationConfig::getInstance()->setListOffset(40.0);
    m_fingers.tap(CLayerLegion::autoButtonCentre());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getTitle(), "自动编队");
    dialog()->onConfirm();
    EXPECT_EQ(topWindow(), editor);
    EXPECT_EQ(legion()->toString(), "101,301,302,303$102,302,0,0$103,0,0,0$105,0,0,0$106,0,0,0");
    EXPECT_TRUE(editor->isRevertAvailable());
    EXPECT_TRUE(editor->getRevertButton()->isEnabled());
    EXPECT_EQ(editor->getPowerText(), std::to_string(legion()->getPower()));
    EXPECT_EQ(CFormationConfig::getInstance()->getListOffset(), 0.0);
    // The lock entries 1 and 3 both become 2, while the entry that was 0 stays 0.
    EXPECT_EQ(GeneralLockStore::getInstance()->getLock(0), 2);
    EXPECT_EQ(GeneralLockStore::getInstance()->getLock(5), 2);
    EXPECT_EQ(GeneralLockStore::getInstance()->getLock(6), 0);

    // Reverted: the stored legion again.
    m_fingers.tap(CLayerLegion::revertButtonCentre());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getTitle(), "还原编队");
    dialog()->onConfirm();
    EXPECT_EQ(legion()->toString(), std::string("104,0,0,0") + kPadding);
    EXPECT_FALSE(editor->isRevertAvailable());

    // Three generals owned: the last two positions stay empty.
    BagManager::destroyInstance();
    BagManager::getInstance()->init("101,1,5#102,1,9#103,1,5");
    // The event fills the legion directly, without the dialog that the button opens.
    GameListener::postEvent(CLayerLegion::kAutoFormEvent, "");
    // The zeros show that a new filling also clears the positions it has no general for, and does
    // not keep 105 or 106 from before.
    EXPECT_EQ(legion()->toString(), "101,301,302,303$102,302,0,0$103,0,0,0$0,0,0,0$0,0,0,0");
}

// The handler is called on the editor with the index the team selection would hand back. Unsaved
// edits turn the choice into a question first, as a switch would replace the working copy.
TEST_F(CLayerLegionTest, SwitchingWithChangesOffersToSaveAndSendsNothing) {
    CLayerLegion* editor = open(std::string(kFull) + "#102,0,0,0");
    ASSERT_NE(editor, nullptr);
    GameListener::postEvent(CLayerLegion::kGeneralChosenEvent, "4#106");
    m_fingers.tap(CLayerLegion::teamButtonCentre());
    ASSERT_NE(dynamic_cast<CLayerLegionTeamSel*>(topWindow()), nullptr);
    editor->onLegionChosen(GxInteger::create(1));
    ASSERT_NE(dialog(), nullptr);
    // This dialog opens above the team selection, and so has a touch priority of its own.
    EXPECT_EQ(dialog()->getTouchPriority(), CLayerLegion::kSwitchDialogPriority);
    EXPECT_TRUE(switches().empty());

    // Cancelling gives up both the edits and the switch: the first legion stays shown and the
    // server hears nothing.
    dialog()->onCancel();
    EXPECT_EQ(legion()->toString(), kFull) << "reverted";
    EXPECT_NE(dynamic_cast<CLayerLegionTeamSel*>(topWindow()), nullptr) << "the team selection stays";
    EXPECT_EQ(editor->getShownIndex(), 0);
}

TEST_F(CLayerLegionTest, SwitchingWithoutChangesSelectsTheLegionTheServerTook) {
    CLayerLegion* editor = open(std::string(kFull) + "#102,0,0,0");
    ASSERT_NE(editor, nullptr);
    CFormationConfig::getInstance()->setListOffset(40.0);
    m_fingers.tap(CLayerLegion::teamButtonCentre());
    ASSERT_NE(dynamic_cast<CLayerLegionTeamSel*>(topWindow()), nullptr);
    // A text is not taken as an index, even if it reads as a number.
    editor->onLegionChosen(GxString::create("1"));
    EXPECT_TRUE(switches().empty()) << "no index";

    CLayerLegionListSelect* list = editor->getLegionList();
    editor->onLegionChosen(GxInteger::create(1));
    ASSERT_TRUE(sent(1));
    ASSERT_EQ(switches().size(), 1u);
    EXPECT_EQ(switches()[0].params.at("id"), "1");
    // The wanted index waits apart from the shown one, so a switch that is not answered leaves the
    // title and the legion alone.
    EXPECT_EQ(editor->getPendingIndex(), 1);
    EXPECT_EQ(editor->getTitle(), "第一军") << "not before the answer";
    // The scroll distance is reset as the request goes out and not with the answer.
    EXPECT_EQ(CFormationConfig::getInstance()->getListOffset(), 0.0);

    // With the answer, the index, the title, the working copy and the strip all move to the new
    // legion together.
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(editor->getShownIndex(), 1);
    EXPECT_EQ(editor->getTitle(), "第二军");
    EXPECT_EQ(CFormationConfig::getInstance()->getCurrentIndex(), 1);
    EXPECT_EQ(legion()->toString(), std::string("102,0,0,0") + kPadding);
    EXPECT_NE(editor->getLegionList(), list);
    EXPECT_NE(dynamic_cast<CLayerLegionTeamSel*>(topWindow()), nullptr) << "closed only 0.1 s later";
    // The answer also makes the team selection close after its delay; advancing by just that delay
    // brings the editor back to the top.
    advance(CLayerLegionTeamSel::kCloseDelay);
    EXPECT_EQ(topWindow(), editor);
}

// The save refused for an empty position also dropped the request to close: the save of the switch
// dialog later closes nothing, the team selection above the editor least of all.
TEST_F(CLayerLegionTest, ASaveAfterARefusedOneClosesNoWindow) {
    CLayerLegion* editor = open("101,0,0,0");
    ASSERT_NE(editor, nullptr);
    GameListener::postEvent(CLayerLegion::kGeneralChosenEvent, "1#102");
    // The back button asks for a close after the save, and the gaps at positions 2 to 4 then have
    // the save refused.
    m_fingers.tap(CLayerLegion::backButtonCentre());
    ASSERT_NE(dialog(), nullptr);
    dialog()->onConfirm();
    ASSERT_EQ(toasts().size(), 1u);

    // Fills the three gaps, so the legion is 101 to 105 and the next save is not refused.
    for (const char* pick : {"2#103", "3#104", "4#105"}) {
        GameListener::postEvent(CLayerLegion::kGeneralChosenEvent, pick);
    }
    // The toast holds the touches while it shows.
    advance(0.6f);
    m_fingers.tap(CLayerLegion::teamButtonCentre());
    ASSERT_NE(dynamic_cast<CLayerLegionTeamSel*>(topWindow()), nullptr);
    editor->onLegionChosen(GxInteger::create(1));
    ASSERT_NE(dialog(), nullptr);
    // This time the save comes from the switch dialog, which asks for no close.
    dialog()->onConfirm();
    ASSERT_NE(dynamic_cast<CLayerLegionTeamSel*>(topWindow()), nullptr);
    ASSERT_TRUE(sent(1));
    ASSERT_EQ(saves().size(), 1u);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_NE(dynamic_cast<CLayerLegionTeamSel*>(topWindow()), nullptr);
    // The editor and the team selection: the dialog has gone and the answer closed nothing more.
    EXPECT_EQ(windows()->getWindows(windows()->getCurrentPage()).size(), 2u);
    EXPECT_TRUE(editor->isInputEnabled());
}

TEST_F(CLayerLegionTest, ARefusedSaveGivesTheButtonsBack) {
    CLayerLegion* editor = open(kFull);
    ASSERT_NE(editor, nullptr);
    GameListener::postEvent(CLayerLegion::kGeneralChosenEvent, "4#106");
    // Without an answer the save stays under way, so the refusal event below meets an editor that
    // is still waiting.
    m_server.reply("User/EditBattleArray", FakeGameReply::stalled());
    m_fingers.tap(CLayerLegion::backButtonCentre());
    ASSERT_NE(dialog(), nullptr);
    dialog()->onConfirm();
    EXPECT_FALSE(editor->isInputEnabled());
    EXPECT_TRUE(editor->isCloseRequested());

    // The refusal has to undo both things the save set, the blocked input and the wish to close.
    // If that wish stayed, a later save would close a window nobody asked to close.
    GameListener::postEvent(CLayerLegion::kSaveRefusedEvent, "");
    EXPECT_TRUE(editor->isInputEnabled());
    EXPECT_FALSE(editor->isCloseRequested());
    EXPECT_EQ(toasts(), std::vector<std::string>{"军团编成保存失败#保存失败"});
    EXPECT_EQ(topWindow(), editor);
}

// The server turns the save down at every sending: after one retry the popup lets the player give it up,
// and the editor is back as it was before the save, its edits unsaved.
TEST_F(CLayerLegionTest, ASaveTheServerKeepsTurningDownIsGivenUpWithTheEditsKept) {
    CLayerLegion* editor = open(kFull);
    ASSERT_NE(editor, nullptr);
    GameListener::postEvent(CLayerLegion::kGeneralChosenEvent, "4#106");
    // Set before the save and kept for the retry, so both sendings get the same answer.
    m_server.reply("User/EditBattleArray", FakeGameReply::status('0', "0"));
    m_fingers.tap(CLayerLegion::backButtonCentre());
    ASSERT_NE(dialog(), nullptr);
    dialog()->onConfirm();
    ASSERT_TRUE(waitForAnswers());
    // An ASSERT that fails inside a helper ends only the helper, so this wrapper is needed to stop
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(giveUpAfterOneRetry());

    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(topWindow(), editor) << "still open";
    EXPECT_TRUE(editor->isInputEnabled());
    EXPECT_FALSE(editor->isCloseRequested());
    // The working copy still has 106 at position 4 while the stored text has 105, so the player
    // can try again without repeating the edit.
    EXPECT_TRUE(CFormationConfig::getInstance()->isChanged()) << "the edits kept, unsaved";
    EXPECT_EQ(legion()->toString(), "101,301,302,303$102,302,0,0$103,0,0,0$104,0,0,0$106,0,0,0");
    EXPECT_EQ(CFormationConfig::getInstance()->getFormationString(0), kFull);
    EXPECT_EQ(toasts(), std::vector<std::string>{CLayerLegion::kSaveRefusedToast});
    // The first sending and the one retry; giving up sends nothing more.
    EXPECT_EQ(saves().size(), 2u);
    // Once the toast is gone, nothing holds the touches: back asks again whether to save.
    advance(3.0f);
    // Each lock taken during the save and the toast must have been released, as a count above 0
    // would still hold back the tap below.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    m_fingers.tap(CLayerLegion::backButtonCentre());
    EXPECT_NE(dialog(), nullptr);
}

}  // namespace
}  // namespace gx::test
