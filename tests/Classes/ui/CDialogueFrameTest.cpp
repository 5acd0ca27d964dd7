/*
 * Exercises the battle conversation from the draw of the player's speaker to the closing of the
 * window. The fixture writes a small stage table and a small line table, which BattleDialogue and
 * CDialogueFrame then work from. Some tests go through BattleDialogue, which first prepares a
 * stage and then shows a wave's conversation; the others push the window themselves with hand-made
 * arguments. Time moves only by explicit scheduler steps and the random source is replaced where a
 * draw matters, so typing progress and speaker choice can be checked exactly or within narrow
 * bounds.
 */
#include "Classes/ui/CDialogueFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/data/BattleDialogueTable.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/ui/BattleDialogue.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/nodes/GxLayerColor.h"
#include "tests/Classes/ui/InterfaceFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

constexpr int kGuanYu = 110001;
constexpr int kSunQuan = 110003;
constexpr int kCaoCao = 110002;

// Counts its calls, so that a test can tell a completion that ran once from one that ran twice or
// not at all.
class Completion : public GxObject {
public:
    void done() { ++calls; }
    int calls = 0;
};

// The conversations of these tests: stage 10103 (three waves) speaks before its third; its lines are a
// player's line of 23 characters, the other side's of 50, and an id no line has.
class CDialogueFrameTest : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        showLoadingPage();
        m_completion = new Completion();
        const std::string line23 = "一二三四五六七八九十一二三四五六七八九十一二三";
        const std::string line50 =
            "甲乙丙丁戊己庚辛壬癸甲乙丙丁戊己庚辛壬癸甲乙丙丁戊己庚辛壬癸甲乙丙丁戊己庚辛壬癸甲乙丙丁戊己庚辛"
            "壬癸";
        // The waveID in the table counts from 1 while showForWave() counts from 0: waveID 3 is
        // reached by showForWave(2), and waveID 1 by showForWave(0).
        m_temp.write("writable/Update/t_battledialogue.xml",
                     R"(<c><c battleID="10103" waveID="3" dialogueID="1,2,99" bossEnemyId="110001,110002"/>)"
                     R"(<c battleID="10101" waveID="1" dialogueID="98,99" bossEnemyId="0"/></c>)");
        m_temp.write(
            "writable/Update/t_dialogue.xml",
            R"(<c><l dialogueID="1" speakerType="1" speakerPic="" speakerName="" content=")" + line23 +
                R"("/><l dialogueID="2" speakerType="2" speakerPic="zhangjiao" speakerName="张角" content=")" +
                line50 + R"("/></c>)");
        // Dropped only after both files are written, so that the next use of the table builds it
        // from these rows and not from rows an earlier test loaded.
        BattleDialogueTable::destroyInstance();
    }
    void TearDown() override {
        // The sources set by the tests capture locals of the test body by reference. Those locals
        // are gone when TearDown() runs, so the source is taken away before anything else can draw
        // from it.
        GameRandom::setSource(nullptr);
        InterfaceFixture::TearDown();
        // The test's own reference is given up last, so the completion still exists while the base
        // fixture tears down whatever may point to it.
        m_completion->release();
    }

    // The legion has five positions parted by $, each starting with its general's id, where 0
    // means an empty position. The text has to be set before formation 0 is selected from it.
    static void useLegion(const std::string& legion) {
        CFormationConfig::getInstance()->setFormations(legion);
        CFormationConfig::getInstance()->selectFormation(0);
    }
    GxCallFunc* completion() { return GxCallFunc::create(m_completion, gxSelector(&Completion::done)); }
    // Builds the window's arguments in their fixed order: the ids as a comma-separated string, the
    // player's speaker, then the completion. Without a completion the third entry is left out
    // altogether, so the array has two entries. The result is null if no CDialogueFrame was made.
    CDialogueFrame* open(const char* ids, int speaker, bool withCompletion) {
        GxArray* args = GxArray::create();
        args->addObject(GxString::create(ids));
        args->addObject(GxInteger::create(speaker));
        if (withCompletion) {
            args->addObject(completion());
        }
        return dynamic_cast<CDialogueFrame*>(
            WindowManager::getInstance()->pushWindow(&CDialogueFrame::create, args));
    }
    static CDialogueFrame* top() {
        const auto& windows = WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
        return windows.empty() ? nullptr : dynamic_cast<CDialogueFrame*>(windows.back()->getLayer());
    }
    // Scheduler steps of a fifth of the typing delay.
    void tick(int steps) {
        // The delay is thus 0.02 s, five steps of 0.004 s. Many small steps are used instead of
        // one long one because the tests check how many characters have appeared along the way.
        for (int i = 0; i < steps; ++i) {
            director()->getScheduler()->update(0.004f);
        }
    }
    // Each typed character has a label of its own, so the number of labels is the number of
    // characters typed so far.
    static size_t shown(CDialogueFrame* frame) { return frame->getCharacterLabels().size(); }

    Completion* m_completion = nullptr;
    GxFingers m_fingers;
};

TEST_F(CDialogueFrameTest, OnlyTheThirdWavesConversationOpensAndTheBossesNeverSpeak) {
    useLegion("110001,0,0,0$0,0,0,0$110003,0,0,0$110002,0,0,0$0,0,0,0");
    std::vector<int> asked;
    GameRandom::setSource([&asked](int n) {
        asked.push_back(n);
        // Always takes the first position left: Guan Yu, who is a boss, then the empty second
        // position, then Sun Quan in the third. That makes three draws, out of 5, 4 and 3.
        return 1;
    });
    BattleDialogue* dialogue = BattleDialogue::getInstance();
    EXPECT_EQ(dialogue->prepare(10103), kSunQuan) << "Guan Yu and Cao Cao are the third wave's bosses";
    EXPECT_EQ(asked, (std::vector<int>{5, 4, 3})) << "each position once, drawn from those left";
    EXPECT_EQ(dialogue->getSpeakerGeneral(), kSunQuan);

    // False means that no window was opened, and then showForWave() runs the completion itself.
    // The battle would stop here if it did not.
    EXPECT_FALSE(dialogue->showForWave(0, completion()));
    EXPECT_FALSE(dialogue->showForWave(1, completion()));
    EXPECT_EQ(m_completion->calls, 2) << "waves without a conversation go on at once";
    EXPECT_EQ(windowsOnLoadingPage(), 0u);
    EXPECT_TRUE(dialogue->showForWave(2, completion()));
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->getDialogueIds(), (std::vector<int>{1, 2, 99}));
    EXPECT_EQ(top()->getPlayerSpeakerId(), kSunQuan);
    EXPECT_EQ(top()->getPlayerSpeakerName(), "孙权");
    // Still 2: with a window open, the completion is left for the window to run after the last
    // line.
    EXPECT_EQ(m_completion->calls, 2);
}

TEST_F(CDialogueFrameTest, TheSpeakerDrawEndsWhenNoPositionFits) {
    int draws = 0;
    GameRandom::setSource([&draws](int n) {
        ++draws;
        // The draw counts from 1, so returning n takes the last of the positions left.
        return n;
    });
    // Only the two bosses and three empty positions: all five are drawn and turned down, and the
    // result is 0 instead of an endless search.
    useLegion("110001,0,0,0$0,0,0,0$0,0,0,0$110002,0,0,0$0,0,0,0");
    EXPECT_EQ(BattleDialogue::getInstance()->prepare(10103), 0);
    EXPECT_EQ(draws, 5);
    useLegion("110001,0,0,0$0,0,0,0$110003,0,0,0$110002,0,0,0$0,0,0,0");
    // From the end: the fifth position is empty, the fourth holds the boss Cao Cao, and the third
    // gives Sun Quan.
    EXPECT_EQ(BattleDialogue::getInstance()->prepare(10103), kSunQuan) << "the last position first";
    EXPECT_EQ(BattleDialogue::getInstance()->prepare(10102), 0) << "no conversation";
    EXPECT_EQ(BattleDialogue::getInstance()->prepare(404), 0) << "unknown stage";
    // The entry found for 10103 must not survive a later prepare() that finds none, or its
    // conversation would still be current for another stage.
    EXPECT_EQ(BattleDialogue::getInstance()->getCurrentEntry(), nullptr);
}

TEST_F(CDialogueFrameTest, AConversationWithoutAKnownLineOpensNoWindow) {
    // This stage has a table entry for its first wave, but neither 98 nor 99 is in the line table.
    // It is treated like a wave without a conversation: the completion runs at once.
    BattleDialogue::getInstance()->prepare(10101);
    EXPECT_FALSE(BattleDialogue::getInstance()->showForWave(0, completion()));
    EXPECT_EQ(m_completion->calls, 1);
    EXPECT_EQ(windowsOnLoadingPage(), 0u);
}

TEST_F(CDialogueFrameTest, ALineTypesItsFirst44CharactersInTwoRowsOf22) {
    CDialogueFrame* frame = open("2", kGuanYu, false);
    ASSERT_NE(frame, nullptr);
    // The first character is there on opening, before any scheduler step.
    EXPECT_EQ(shown(frame), 1u);
    tick(4);
    EXPECT_EQ(shown(frame), 1u) << "0.016 s later";
    // 0.24 s: about a dozen characters (a step more each, as an action's first step counts no time).
    tick(56);
    // After 60 steps, at five steps a character there are 12 beyond the first, 13 in all; at six
    // steps there are 10 beyond it, 11 in all. The bounds allow for both.
    EXPECT_GE(shown(frame), 9u);
    EXPECT_LE(shown(frame), 13u);
    tick(500);
    ASSERT_EQ(shown(frame), 44u) << "of 50";
    // The six characters past the two rows are never typed, and the line still counts as complete;
    // otherwise a tap could not move on from it.
    EXPECT_TRUE(frame->isLineComplete());
    const std::vector<GxLabelTTF*> labels = frame->getCharacterLabels();
    // Characters stand 28 points apart and rows 30: the 22nd is at 170 + 21 * 28 = 758, and the
    // 23rd goes back to 170 one row down.
    EXPECT_TRUE(labels[0]->getPosition().equals(GxPoint(170.0f, 65.0f)));
    EXPECT_TRUE(labels[21]->getPosition().equals(GxPoint(758.0f, 65.0f)));
    EXPECT_TRUE(labels[22]->getPosition().equals(GxPoint(170.0f, 35.0f)));
    EXPECT_TRUE(labels[43]->getPosition().equals(GxPoint(758.0f, 35.0f)));
    // The text repeats every ten characters, so index 10 is the first one again. This holds only
    // if the text is cut by characters and not by its UTF-8 bytes.
    EXPECT_STREQ(labels[10]->getString(), "甲");

    CDialogueFrame* short23 = open("1", kGuanYu, false);
    tick(200);
    ASSERT_EQ(shown(short23), 23u);
    EXPECT_TRUE(short23->getCharacterLabels()[22]->getPosition().equals(GxPoint(170.0f, 35.0f)))
        << "the 23rd starts the second row";
}

TEST_F(CDialogueFrameTest, TheSpeakingSideHasThePlateAndTheOtherIsDimmed) {
    CDialogueFrame* frame = open("1,2", kGuanYu, false);
    ASSERT_NE(frame, nullptr);
    // A line of speakerType 1 belongs to the player's side on the left. Its name is empty in the
    // table, so the plate shows the name of the general passed to the window.
    EXPECT_FALSE(frame->getLeftCover()->isVisible());
    EXPECT_TRUE(frame->getRightCover()->isVisible());
    EXPECT_TRUE(frame->getNamePlate()->getPosition().equals(GxPoint(297.5f, 116.0f)));
    EXPECT_TRUE(frame->getNameLabel()->getPosition().equals(GxPoint(290.0f, 126.0f)));
    EXPECT_STREQ(frame->getNameLabel()->getString(), "关羽");

    refresh();
    // Long enough for all 23 characters; a tap on an unfinished line would only hurry it and leave
    // the current line at 0.
    tick(200);
    m_fingers.tap(GxPoint(480.0f, 300.0f));
    EXPECT_EQ(frame->getCurrentLine(), 1);
    EXPECT_TRUE(frame->getLeftCover()->isVisible());
    EXPECT_FALSE(frame->getRightCover()->isVisible());
    EXPECT_TRUE(frame->getNamePlate()->getPosition().equals(GxPoint(667.5f, 116.0f)));
    EXPECT_TRUE(frame->getNameLabel()->getPosition().equals(GxPoint(660.0f, 126.0f)));
    EXPECT_STREQ(frame->getNameLabel()->getString(), "张角");
    EXPECT_TRUE(shows(frame->getRightPortrait(), "zhangjiao_icon.png"));
}

TEST_F(CDialogueFrameTest, ATapWhileTypingCompletesTheLineOneCharacterAFrame) {
    CDialogueFrame* frame = open("1,2", kGuanYu, true);
    ASSERT_NE(frame, nullptr);
    refresh();
    tick(10);
    // Ten steps add at most two characters to the first.
    EXPECT_LE(shown(frame), 3u);
    m_fingers.tap(GxPoint(480.0f, 300.0f));
    EXPECT_EQ(frame->getCurrentLine(), 0) << "no line skipped";
    // At the normal speed 30 steps type about five characters.
    tick(30);
    EXPECT_EQ(shown(frame), 23u) << "a character a step";
    EXPECT_TRUE(frame->isLineComplete());

    m_fingers.tap(GxPoint(480.0f, 300.0f));
    EXPECT_EQ(frame->getCurrentLine(), 1);
    EXPECT_EQ(shown(frame), 1u) << "the next line's first character";
    tick(30);
    // The hurry must end with its line. Thirty steps at the normal speed give five or six more
    // characters; still hurried, the line would have about 31.
    EXPECT_GE(shown(frame), 4u);
    EXPECT_LE(shown(frame), 7u) << "at the normal speed again";
}

TEST_F(CDialogueFrameTest, AfterTheLastLineTheWindowClosesAndTheCompletionRunsOnce) {
    CDialogueFrame* frame = open("1,99,2", kGuanYu, true);
    ASSERT_NE(frame, nullptr);
    refresh();
    tick(200);
    m_fingers.tap(GxPoint(480.0f, 300.0f));
    // The current line is an index into the ids as given, so skipping 99 moves it from 0 to 2.
    EXPECT_EQ(frame->getCurrentLine(), 2) << "a line the table lacks is passed over";
    tick(300);
    // The last line is fully typed, yet the window waits for a tap before it closes and runs the
    // completion.
    EXPECT_EQ(m_completion->calls, 0);
    m_fingers.tap(GxPoint(480.0f, 300.0f));
    EXPECT_EQ(m_completion->calls, 1);
    EXPECT_EQ(windowsOnLoadingPage(), 0u);
    refresh();
    // With the window gone, a further tap must not reach it and run the completion again.
    m_fingers.tap(GxPoint(480.0f, 300.0f));
    EXPECT_EQ(m_completion->calls, 1);
}

TEST_F(CDialogueFrameTest, WithoutLinesOrCompletionATapCloses) {
    // The arguments must be an array; a bare string is refused with null.
    EXPECT_EQ(CDialogueFrame::create(GxString::create("1"), -100000), nullptr);
    CDialogueFrame* frame = open("98,99", kGuanYu, false);
    ASSERT_NE(frame, nullptr);
    // Pushed directly, the window opens even though no id is known. It has nothing to type, so it
    // counts as complete from the start and the first tap closes it.
    EXPECT_TRUE(frame->isLineComplete());
    refresh();
    m_fingers.tap(GxPoint(480.0f, 300.0f));
    EXPECT_EQ(windowsOnLoadingPage(), 0u);
    EXPECT_EQ(m_completion->calls, 0);
}

}  // namespace
}  // namespace gx::test
