/*
 * Plays scripted battle turns through a real BattlePlayback and a real battle model, and checks
 * the order in which things happen. A test writes a reply in the server's text form, the model
 * parses it, and SIGNAL_REPLY sets the playback going from its waiting state. The playback then
 * drives a fake field, fake controls and fake requests, which answer either at once or through the
 * playback's own delayed calls. What they note goes into one log together with the signals the
 * playback takes, so a single list shows the order across all of them. Time passes only when a
 * test updates the fixture's scheduler, usually through run(). The later tests leave the replies
 * aside and check the clock, the counters, the choice of target and the state table directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleControlsView.h"
#include "Classes/battle/BattleFieldView.h"
#include "Classes/battle/BattlePlayback.h"
#include "Classes/battle/BattleTranscript.h"
#include "Classes/battle/EffectItemTable.h"
#include "Classes/battle/NewBattleData.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxRetainRef.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "tests/Classes/battle/BattleModelFixture.h"
#include "tests/support/GxPooledTest.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {
namespace {

// Longer than the 0.02 s after which a figure reports, so a report asked for in one frame arrives
// on the next.
constexpr float kFrame = 1.0f / 30.0f;

// What the playback did, in order: the signals it took ("SIGNAL key"), what it asked of the field and the
// controls, and the requests it sent.
using Log = std::vector<std::string>;

// A unit's figure on the fake field: its place is all the playback may learn of it.
class FakeFigure : public GxObject {
public:
    // Nothing owns a new figure but the autorelease pool, so whoever makes one to keep wraps it in
    // a GxRetainRef at once.
    explicit FakeFigure(int position) : position(position) { autorelease(); }
    int position;
};

// A field without nodes whose figures do at once what they are asked, each reporting 0.02 s later on the
// battle's clock, as the real figures do.
class FakeField : public BattleFieldView {
public:
    // Keeps a reference to the log, not a copy, so that the field's notes fall between the signals
    // and the controls' notes in the order they happened.
    explicit FakeField(Log& log) : m_log(log) {}
    // Set after construction, because the playback's constructor already needs the field. It has
    // to be in place before the first report, which goes through it.
    BattlePlayback* playback = nullptr;

    // A null pointer or an object that is no FakeFigure reads as kNoUnit, since the dynamic_cast
    // gives null for both.
    int figurePosition(GxObject* figure) const override {
        auto* fake = dynamic_cast<FakeFigure*>(figure);
        return fake ? fake->position : NewBattleData::kNoUnit;
    }
    // Puts a new figure at the position in place of one already there. The old one lives on only
    // while something else holds it, such as a report still waiting.
    void addUnit(int position) override { m_units[position] = GxRetainRef(new FakeFigure(position)); }
    // Arrivals carry the key 0, as no attack stands behind them. The figure in the payload is all
    // that tells one arrival from another, so two units walking in leave two equal "MOVE_DONE 0"
    // lines in the log.
    bool walkIn(int position) override {
        note("walk in " + intToString(position));
        report(SIGNAL_MOVE_DONE, 0, unit(position));
        return true;
    }
    void layFallen(int position) override { note("fallen " + intToString(position)); }
    void unitArrived(int position) override { note("arrived " + intToString(position)); }
    // True only when cards were played: two cards give true, none gives false.
    bool lowerCountdowns(int cardsPlayed) override {
        note("countdowns less " + intToString(cardsPlayed));
        return cardsPlayed > 0;
    }
    bool showTurnEnd() override {
        note("turn end shown");
        return true;
    }
    // Answers false and reports nothing, so no signal of a flight ever comes from this field.
    bool enemiesFlee() override { return false; }
    void armyLeaves() override { note("army leaves"); }
    // Drops the field's hold on its figures. A report still waiting keeps its own hold, so its
    // signal can be delivered with a live figure after this. forgetUnits() does the same without a
    // note.
    void removeUnits() override {
        note("units removed");
        m_units.clear();
    }
    void forgetUnits() override { m_units.clear(); }
    void loadBackground() override { note("background"); }
    void clearEffects() override {}
    void showSpeedLines(int level) override {}
    // The player's general gets a new figure for each attack, and only the attack holds it. It
    // never enters m_units, so a hit on a position cannot find it.
    void makeGeneral(AttackAction& attack) override {
        attack.sprite = GxRetainRef(new FakeFigure(attack.record.actorPosition));
    }
    // An enemy strikes with the figure already standing at its place, shared between the attack
    // and the field. That is why it has a place to walk home to, while a general vanishes.
    void readyEnemyAttacker(AttackAction& attack) override {
        attack.sprite = GxRetainRef(unit(attack.record.actorPosition));
    }
    void placeGeneral(GxObject*, int position) override { note("general on " + intToString(position)); }
    void reactBuffs(GxObject*, int) override {}
    // Answers the walk with MOVE_DONE under the attack's key. Unlike the 0 of units walking in,
    // that key lets the playback find the attack that goes on to strike.
    void walkToStrike(GxObject* figure, int key, int, const SkillAnimRecord&) override {
        note("walk to strike " + intToString(key));
        report(SIGNAL_MOVE_DONE, key, figure);
    }
    void strike(GxObject* figure, int key, int) override {
        note("strike " + intToString(key));
        report(SIGNAL_STRIKE, key, figure);
    }
    void hideFigure(GxObject*) override {}
    // Reports only for an effect whose table row sets needInj; for others no signal comes, so a
    // caller waiting for SIGNAL_EFFECT_DONE would wait in vain.
    void throwEffect(GxObject* figure, int key, int, int effectId) override {
        if (EffectItemTable::getInstance()->getById(effectId).needInj) {
            report(SIGNAL_EFFECT_DONE, key, figure);
        }
    }
    // False means nobody stands at the position and no report will come. Otherwise the sign of the
    // value picks the report: below zero is a heal, above zero a wound or a death, and zero
    // returns true with no report at all, so nothing may wait for one.
    bool takeHit(int key, const BattleHit& hit) override {
        note("hit " + intToString(hit.position) + " by " + intToString(hit.value));
        GxObject* target = unit(hit.position);
        if (!target) {
            return false;
        }
        if (hit.value < 0) {
            report(SIGNAL_HEAL_DONE, key, target);
        } else if (hit.value != 0) {
            // Only the last hit of a series can report the death; a killing series still reports
            // its earlier hits as wounds. With a count of 2 and killed set, index 0 gives
            // HURT_DONE and index 1, as 1 + 1 == 2, gives UNIT_DEAD.
            const bool dies = hit.index + 1 == hit.count && hit.killed;
            report(dies ? SIGNAL_UNIT_DEAD : SIGNAL_HURT_DONE, key, target);
        }
        return true;
    }
    // Leaves the point as the caller passed it, and sends no signal: the fade is answered by the
    // return value alone.
    bool fadeDead(GxObject* figure, GxPoint&) override {
        note("fades " + intToString(figurePosition(figure)));
        return true;
    }
    // Reports ATTACKER_HOME directly, so a vanishing attacker is home without a walk. walkHome()
    // instead ends in a MOVE_DONE under the attack's key.
    void vanish(GxObject* figure, int key) override {
        note("vanish " + intToString(key));
        report(SIGNAL_ATTACKER_HOME, key, figure);
    }
    void takeOff(GxObject*) override {}
    void bringBack(GxObject*, int) override {}
    // Figures here are never busy: isIdle() is always true and whenFree() calls back before it
    // returns, so no attack is held up waiting for its attacker.
    bool isIdle(GxObject*) override { return true; }
    void whenFree(GxObject*, std::function<void()> free) override { free(); }
    void walkHome(GxObject* figure, int key, int, int) override {
        note("walk home " + intToString(key));
        report(SIGNAL_MOVE_DONE, key, figure);
    }
    void faceLeft(GxObject*) override {}
    void showBar(int) override {}
    void addBuff(int, int) override {}
    void removeBuff(int, int) override {}
    void changeHp(int position, int delta, int, bool) override {
        note("hp " + intToString(position) + " by " + intToString(delta));
    }
    void setCountdown(int, int) override {}
    void knockDown(int) override {}
    void playInjuredEffect(int, int) override {}

private:
    // Null when no figure stands there. It looks up with find(), because the map's [] would add an
    // empty entry for each position asked about.
    GxObject* unit(int position) {
        const auto found = m_units.find(position);
        return found == m_units.end() ? nullptr : found->second.get();
    }
    void note(const std::string& event) { m_log.push_back("field: " + event); }
    // Sends the signal later through the playback's clock. The 0.02 s lies above the 0.01 s below
    // which a delayed call runs at once, so a signal never arrives from inside the command that
    // caused it. The captured reference keeps the figure alive until then, even if the field has
    // dropped it.
    void report(BattleSignal signal, int key, GxObject* figure) {
        const GxRetainRef held(figure);
        playback->performAfterDelay(
            0.02f,
            [this, signal, key, held] {
                // The key waits as a plain int and is boxed only on delivery, so no GxInteger has
                // to be kept alive during the delay.
                playback->handleSignal(signal, {GxInteger::create(key), held.get()});
            },
            false);
    }

    Log& m_log;
    // Holds one reference to each standing figure by position; the army stands at kArmyPosition
    // beside the enemies at 0, 1 and 2.
    std::map<int, GxRetainRef> m_units;
};

// Controls without nodes: banners, alerts and flights end on the battle's clock, conversations at once.
class FakeControls : public BattleControlsView {
public:
    explicit FakeControls(Log& log) : m_log(log) {}
    BattlePlayback* playback = nullptr;
    // Holds less releases. Above zero the playback still keeps touches locked, so tests expect 0
    // once a turn or the battle is over.
    int touchLocks = 0;
    // The indices of the chosen cards. The default of two makes chosenCardCount() answer 2 in
    // tests that choose nothing, and chooseCards() replaces it for the rest of the test.
    std::string chosen = "0,1";

    void holdTouches() override { ++touchLocks; }
    void releaseTouches() override { --touchLocks; }
    void showBattlePage() override { note("battle page"); }
    void showMainPage() override { note("main page"); }
    bool openRetreatDialog() override {
        note("retreat dialog");
        return true;
    }
    void closeRetreatDialog() override { note("retreat dialog closed"); }
    void showDefeatWindow() override { note("defeat window"); }
    void playMusic(const char* name) override { note(std::string("music ") + name); }
    void stopMusic() override {}
    void playSound(const char* name) override { note(std::string("sound ") + name); }
    void tutorialWave() override {}
    void tutorialTurn() override {}
    void liftFade() override { note("fade lifts"); }
    void fadeToBlack() override { note("fade to black"); }
    // Calls back before it returns, like the conversation, so whatever the playback does next is
    // logged from inside this call and needs no further frame.
    void showBossBanner(int, std::function<void()> done) override {
        note("boss banner");
        done();
    }
    void showWaveDialogue(int wave, std::function<void()> done) override {
        note("conversation " + intToString(wave));
        done();
    }
    void showInterface(bool shown) override { note(shown ? "interface shown" : "interface hidden"); }
    // The turn is not over when the alert is noted: `ended` runs 0.5 s later on the battle's
    // clock, so a test must run on past that before it looks at the state that follows.
    bool playNewRoundAlert(std::function<void()> ended) override {
        note("new-turn alert");
        playback->performAfterDelay(0.5f, ended, false);
        return true;
    }
    void showRetreat(bool) override {}
    void dimAttackButton() override {}
    void dealOpeningHand(const std::string&) override { note("opening hand"); }
    // Notes the deal even when there are no cards, so "drawn 0" in the log differs from no deal at
    // all. The tests of the hand rest on that difference.
    void dealDrawnCards(const std::vector<std::string>& cards) override {
        note("drawn " + intToString(static_cast<int>(cards.size())));
    }
    void addCards(const std::vector<std::string>&) override {}
    void offerTurnCards() override {}
    void chooseCards(const std::string& indices) override {
        note("choose " + indices);
        chosen = indices;
    }
    std::string chosenCardText() override { return chosen; }
    int chosenCardCount() override { return static_cast<int>(splitString(chosen, ",").size()); }
    int handType() override { return 0; }
    void hideUnusedCards() override {}
    void markCardBonus(int, const std::vector<int>&) override {}
    // The landing comes 0.3 s after the throw, which keeps the start of an attack and what follows
    // the card's landing in different frames.
    bool throwCard(int, int, int cardId, int, std::function<void()> landed) override {
        note("card " + intToString(cardId) + " thrown");
        playback->performAfterDelay(0.3f, landed, false);
        return true;
    }
    bool playFriendFlash(int, std::function<void()> done) override {
        note("friend's flash");
        playback->performAfterDelay(0.4f, done, false);
        return true;
    }
    bool playHandBanner(const std::string&, std::function<void()> ended) override {
        note("hand banner");
        playback->performAfterDelay(0.5f, ended, false);
        return true;
    }
    void playHandBurst() override {}
    void showStrategyPoints(bool) override {}
    void addSkillName(const std::string&, int) override {}
    void removeSkillName(int) override {}
    int skillNameOwner() const override { return 0; }
    void reduceBonusPool() override {}
    void transferBonus(int) override {}
    void flyScore(const GxPoint&, int) override {}

private:
    void note(const std::string& event) { m_log.push_back("controls: " + event); }
    Log& m_log;
};

// Writes requests down and answers none. The test plays the server itself, by handing a reply to
// playTurn().
class FakeRequests : public BattleRequests {
public:
    explicit FakeRequests(Log& log) : m_log(log) {}
    // Reads the three parameters with at(), which throws on a missing one, so a request without
    // its stage, cards or enemy fails the test. Further parameters go unnoticed.
    void requestAttack(const std::map<std::string, std::string>& params) override {
        m_log.push_back("request: attack stage=" + params.at("stage") + " poke=" + params.at("poke") +
                        " enemy=" + params.at("enemy"));
    }
    void requestExit() override { m_log.push_back("request: exit"); }
    void requestBattleScore() override { m_log.push_back("request: scores"); }
    void requestBattleEnd() override { m_log.push_back("request: end"); }

private:
    Log& m_log;
};

// The battle's playback over the battle model and the sample pack's tables, with a field, controls and
// requests of the test's own and no GL: a scheduler of its own drives the battle's clock. The battle is the
// first campaign stage at its second wave, the enemies 1000001, 1000002 and 1000003 at 0, 1 and 2 and the
// army at 500 HP. Skill row 7 strikes from the attacker's place with no effect, its reactions 0.3 s later.
class BattlePlaybackTest : public GxPooledTest {
protected:
    // The order matters: paths are set and old singletons dropped before the battle starts and
    // reads its tables, and the battle stands before the playback is built over it.
    void SetUp() override {
        m_temp.write("skeletons/skill_anim.xml", R"(<skills>
            <skill id="7" position="1" areaToInjuredDelay="0.3"/>
        </skills>)");
        GxResourceRoot::setPath(std::string(GX_RES_DIR) + "/");
        // The file utilities and the tables loaded through them are dropped together, so that
        // neither carries paths or rows over from an earlier test.
        GxFileUtils::purgeFileUtils();
        destroyAllConfigSingletons();
        // The temporary directory comes first, so that the skill_anim.xml written above is found
        // ahead of one in the sample data.
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path(), "Data/", "Uncompressed/"});
        NewBattleData::destroyInstance();
        // The listener belongs to the class, not to the instance, so destroying the battle does
        // not reset it. It is put aside here and given back in TearDown.
        m_listener = NewBattleData::getListener();
        NewBattleData::setListener(nullptr);
        startTestBattle(10101, 1, "1000001,1000002,1000003", 500);
        // The test owns this reference and gives it back with release(). The playback is handed
        // plain pointers to the fakes, and they get theirs to it on the next two lines.
        m_playback = new BattlePlayback(&m_field, &m_controls, &m_requests);
        m_field.playback = m_playback;
        m_controls.playback = m_playback;
        // Logs a key only when the first payload entry is a GxInteger; signals without one stand
        // in the log by name alone, such as "PLAYBACK_START". For a reply the key is its type,
        // which gives "REPLY 18" for a turn.
        m_playback->setSignalWatcher([this](BattleSignal signal, const std::vector<GxObject*>& payload) {
            auto* key = payload.empty() ? nullptr : dynamic_cast<GxInteger*>(payload[0]);
            m_log.push_back(BattleTranscript::signalName(signal) +
                            (key ? " " + intToString(key->getValue()) : ""));
        });
        m_scheduler.scheduleUpdateForTarget(m_playback, 0, false);
    }
    // The scheduler lets go of the playback before it is released, and the playback goes while the
    // fakes it points to, members of the test, still exist. The rest puts back the global state
    // that SetUp replaced.
    void TearDown() override {
        m_scheduler.unscheduleAll();
        m_playback->release();
        NewBattleData::destroyInstance();
        NewBattleData::setListener(m_listener);
        destroyAllConfigSingletons();
        GxFileUtils::purgeFileUtils();
        GxResourceRoot::setPath("");
        GxPooledTest::TearDown();
    }

    static NewBattleData* battle() { return NewBattleData::getInstance(); }

    // Steps the clock frame by frame instead of in one leap, since a call made by another call
    // waits for a later frame. 12 seconds make about 360 updates; the sum of floats may add or
    // spare one.
    void run(float seconds) {
        for (float spent = 0.0f; spent < seconds; spent += kFrame) {
            m_scheduler.update(kFrame);
        }
    }
    // The units of the battle placed on the field, standing, and the turn's reply read and played from
    // the state it waits in.
    void playTurn(const std::string& reply) {
        // A figure is put on each place whether or not the model has an enemy there, so the battle
        // of "1000001,0,0" also gets figures at 1 and 2.
        for (const int position : {0, 1, 2, NewBattleData::kArmyPosition}) {
            m_field.addUnit(position);
        }
        // The reply has to be in the model before the signal is sent, because the signal carries
        // only the reply's type and the playback takes the turn itself from the model.
        ASSERT_TRUE(battle()->parseTurnReply(reply)) << reply;
        // Outside the waiting state a turn's reply is ignored. Setting the state also empties the
        // counters left by an earlier turn.
        m_playback->setState(BattlePlayback::kStateWaiting);
        m_playback->handleSignal(SIGNAL_REPLY, {GxInteger::create(NewBattleData::kReplyTurn)});
    }

    // Whether the events stand in the log in this order (others may come between).
    ::testing::AssertionResult inOrder(const Log& events) const {
        auto at = m_log.begin();
        for (const std::string& event : events) {
            // The search goes on from the last match, not from the start, so the list checks order
            // and not mere presence.
            at = std::find(at, m_log.end(), event);
            if (at == m_log.end()) {
                std::string text;
                for (const std::string& line : m_log) {
                    text += "\n  " + line;
                }
                return ::testing::AssertionFailure() << "\"" << event << "\" not found in order in:" << text;
            }
            // Steps past the line just matched, so an event listed twice needs two lines in the
            // log, as with the two "MOVE_DONE 0" of a new wave.
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(m_log.begin(), m_log.end(), event));
    }

    GxTempDir m_temp;
    // Declared before the three fakes, which hold references to it, so it is built before them and
    // destroyed after them.
    Log m_log;
    FakeField m_field{m_log};
    FakeControls m_controls{m_log};
    FakeRequests m_requests{m_log};
    GxScheduler m_scheduler;
    BattlePlayback* m_playback = nullptr;
    BattleDataListener* m_listener = nullptr;
};

TEST_F(BattlePlaybackTest, ATurnOfTwoAttacksPlaysTheSecondOnceTheFirstIsHome) {
    // Attacks are keyed by the serials the model gives them while it parses the reply, so the next
    // serial has to be read before playTurn(). A second attack in the same reply gets the one
    // after it.
    const int first = battle()->getActionSerial() + 1;
    const std::string key1 = intToString(first);
    const std::string key2 = intToString(first + 1);
    // Records are parted by "|" and their fields by "#". In a hit such as 0,1,2,100 the third
    // number is the position struck and the fourth the damage, which the log shows as "hit 2 by
    // 100".
    playTurn("22#110001#1#5#7|1#110001,5#0,1,0,100#1100|22#110002#1#6#7|1#110002,6#0,1,2,100#3000");
    run(12.0f);
    // The second attack begins only after the first one's ATTACKER_HOME; its ATTACKER_FINISH is
    // not enough. What happens between the listed lines is left open.
    EXPECT_TRUE(inOrder({"REPLY 18",
                         "PLAYBACK_START",
                         "PLAYER_PHASE",
                         "ATTACK_BEGIN " + key1,
                         "controls: card 110001 thrown",
                         "UNIT_PLACED " + key1,
                         "field: general on -2",
                         "ATTACKER_MOVE " + key1,
                         "field: walk to strike " + key1,
                         "MOVE_DONE " + key1,
                         "field: strike " + key1,
                         "STRIKE " + key1,
                         "field: hit 0 by 100",
                         "HURT_DONE " + key1,
                         "ATTACKER_FINISH " + key1,
                         "field: vanish " + key1,
                         "ATTACKER_HOME " + key1,
                         "ATTACK_BEGIN " + key2,
                         "field: hit 2 by 100",
                         "ATTACKER_HOME " + key2,
                         "ENEMY_PHASE_BEGIN",
                         "ENEMY_PHASE",
                         "ALL_ATTACKS_DONE",
                         "AFTER_PHASE",
                         "controls: new-turn alert"}));
    // Either attack coming home could start the enemies' phase; only the end of the last one may.
    EXPECT_EQ(count("ENEMY_PHASE_BEGIN"), 1);
    EXPECT_EQ(m_playback->getState(), BattlePlayback::kStatePlayerTurn);
    EXPECT_EQ(m_controls.touchLocks, 0) << "the turn gives its lock back";
}

TEST_F(BattlePlaybackTest, TheEnemyStrikesBackInItsPhaseAndWalksHome) {
    const int first = battle()->getActionSerial() + 1;
    const std::string player = intToString(first);
    const std::string enemy = intToString(first + 1);
    // The player's attack takes the next serial and the enemy's the one after. The enemy at 0 then
    // hits the army, at -1, for 50, and 500 - 50 leaves the 450 that ends the record.
    playTurn("22#110001#1#5#7|1#110001,5#0,1,1,100#1100|8#0#1000001|3#50##450");
    run(12.0f);
    // The enemy's key gets two MOVE_DONE signals, one for each way. Listing it after "walk home"
    // picks the second, and the attacks count as done only after that.
    EXPECT_TRUE(inOrder({"PLAYER_PHASE",
                         "ATTACK_BEGIN " + player,
                         "field: hit 1 by 100",
                         "ATTACKER_HOME " + player,
                         "ENEMY_PHASE_BEGIN",
                         "field: countdowns less 2",
                         "ENEMY_PHASE",
                         "ATTACK_BEGIN " + enemy,
                         "ATTACKER_MOVE " + enemy,
                         "field: walk to strike " + enemy,
                         "STRIKE " + enemy,
                         "field: hit -1 by 50",
                         "HURT_DONE " + enemy,
                         "ATTACKER_FINISH " + enemy,
                         "field: walk home " + enemy,
                         "MOVE_DONE " + enemy,
                         "ALL_ATTACKS_DONE",
                         "field: turn end shown",
                         "AFTER_PHASE",
                         "controls: new-turn alert"}));
    EXPECT_EQ(count("field: walk home " + player), 0) << "the player's general vanishes instead";
    EXPECT_EQ(m_playback->getState(), BattlePlayback::kStatePlayerTurn);
}

TEST_F(BattlePlaybackTest, AUnitKilledMidTurnFadesBeforeItsAttackFinishes) {
    const std::string key = intToString(battle()->getActionSerial() + 1);
    // Two hits under a single attack: 300 leaves 900, and 900 leaves 0. Only the second kills, so
    // the log shows a wound first and then a death.
    playTurn("22#110001#1#5#7|1#110001,5#0,1,0,300#900|1#110001,5#0,1,0,900#0");
    run(12.0f);
    EXPECT_TRUE(inOrder({"STRIKE " + key, "field: hit 0 by 300", "HURT_DONE " + key, "field: hit 0 by 900",
                         "UNIT_DEAD " + key, "field: fades 0", "ATTACKER_FINISH " + key,
                         "ATTACKER_HOME " + key, "ENEMY_PHASE_BEGIN"}));
    // Two hits end, one of them in a fade, but the attacker must be sent off only once.
    EXPECT_EQ(count("ATTACKER_FINISH " + key), 1);
}

TEST_F(BattlePlaybackTest, AWaveEndingBringsTheNextWavesUnitsIn) {
    // The first wave's one enemy falls; the reply names the last wave, with one enemy at 1.
    NewBattleData::destroyInstance();
    // Replaces the battle begun in SetUp, which is already at the last wave, with one at wave 0.
    // The playback reads the model through its singleton, so it needs no rebuilding.
    startTestBattle(10101, 0, "1000001,0,0", 500);
    const std::string key = intToString(battle()->getActionSerial() + 1);
    // The record starting with 7 has the layout used by startTestBattle: the wave, three enemies,
    // then three countdowns. Here it announces wave 1 with 1000002 alone at position 1 and a
    // countdown of 3.
    playTurn("22#110001#1#5#7|1#110001,5#0,1,0,900#0|9#0#0#0#500|7#1#0#1000002#0#0#3#0#0");
    run(16.0f);
    // The old units leave behind the black screen before the new background is laid. The army and
    // the enemy then walk in, and the conversation waits until both have arrived.
    EXPECT_TRUE(inOrder({"UNIT_DEAD " + key,
                         "ENEMY_PHASE_BEGIN",
                         "AFTER_PHASE",
                         "controls: fade to black",
                         "field: army leaves",
                         "field: units removed",
                         "controls: interface hidden",
                         "field: background",
                         "controls: fade lifts",
                         "controls: music tavrel_05",
                         "controls: boss banner",
                         "field: walk in -1",
                         "field: fallen 0",
                         "field: walk in 1",
                         "controls: sound enemy_come_0",
                         "MOVE_DONE 0",
                         "field: arrived -1",
                         "MOVE_DONE 0",
                         "field: arrived 1",
                         "controls: conversation 1",
                         "controls: interface shown",
                         "controls: new-turn alert"}));
    EXPECT_EQ(count("controls: new-turn alert"), 1) << "no turn before the next wave";
    EXPECT_EQ(battle()->getWaveIndex(), 1);
    EXPECT_EQ(m_playback->getState(), BattlePlayback::kStatePlayerTurn);
}

// The hand is dealt after a turn whose reply counts the hand (the chosen cards are spent, cards drawn or
// none) or draws cards; a reply that names no hand and draws nothing leaves the hand as it is.
TEST_F(BattlePlaybackTest, TheHandIsDealtAfterATurnThatSpendsOrDrawsCards) {
    // A null deal means that the hand must not be dealt at all, which is not the same as a deal of
    // no cards.
    struct Case {
        const char* reply;
        const char* deal;
    };
    // The four replies cover a counted hand with nothing drawn, a counted hand with one card, one
    // card without a counted hand, and neither of the two.
    for (const Case& c : {Case{"6#0#110001,0,5$110002,0,6|4#0#3#0", "controls: drawn 0"},
                          Case{"6#0#110001,0,5$110002,0,6|2#110003,0,7", "controls: drawn 1"},
                          Case{"2#110003,0,7", "controls: drawn 1"}, Case{"4#0#3#0", nullptr}}) {
        SCOPED_TRACE(c.reply);
        // The cases share one playback and one battle, so the log has to be emptied for the counts
        // to speak of the current reply alone.
        m_log.clear();
        playTurn(c.reply);
        run(12.0f);
        ASSERT_EQ(m_playback->getState(), BattlePlayback::kStatePlayerTurn);
        // Adds up both sizes, so that a second deal of the other size is caught as well.
        const int deals = count("controls: drawn 0") + count("controls: drawn 1");
        if (!c.deal) {
            EXPECT_EQ(deals, 0);
            continue;
        }
        EXPECT_EQ(deals, 1);
        // The deal falls between the beginning of the enemies' phase and the phase itself, before
        // any enemy strikes.
        EXPECT_TRUE(inOrder({"ENEMY_PHASE_BEGIN", c.deal, "ENEMY_PHASE"}));
    }
}

// A turn that spends the hand and ends the wave deals once: the next wave's start finds nothing left.
TEST_F(BattlePlaybackTest, AWaveEndingTurnThatDrawsNothingDealsOnce) {
    NewBattleData::destroyInstance();
    startTestBattle(10101, 0, "1000001,0,0", 500);
    // The reply counts the hand, kills the only enemy and names the next wave, so both the turn's
    // end and the new wave's start have occasion to deal.
    playTurn(
        "6#0#110001,0,5$110002,0,6|22#110001#1#5#7|1#110001,5#0,1,0,900#0|9#0#0#0#500|"
        "7#1#0#1000002#0#0#3#0#0");
    run(16.0f);
    EXPECT_EQ(battle()->getWaveIndex(), 1);
    EXPECT_EQ(m_playback->getState(), BattlePlayback::kStatePlayerTurn);
    EXPECT_EQ(count("controls: drawn 0"), 1);
}

TEST_F(BattlePlaybackTest, TheArmyDyingInTheEnemyPhaseEndsTheBattleOnce) {
    const int first = battle()->getActionSerial() + 1;
    // There is no player's attack, so the enemy's takes the next serial. Its hit of 500 uses up
    // the army's 500 HP and is reported as a death.
    playTurn("8#0#1000001|3#500##0|9#800#800#800#0");
    run(12.0f);
    EXPECT_TRUE(inOrder({"ENEMY_PHASE", "ATTACK_BEGIN " + intToString(first), "field: hit -1 by 500",
                         "UNIT_DEAD " + intToString(first), "controls: sound battle_fail",
                         "controls: defeat window"}));
    EXPECT_EQ(count("controls: defeat window"), 1);
    EXPECT_EQ(count("ALL_ATTACKS_DONE"), 0) << "the attacks in flight end where they are";
    EXPECT_EQ(count("controls: new-turn alert"), 0);
    EXPECT_EQ(m_playback->getState(), BattlePlayback::kStateEnded);
    // A lost battle has to give back the touch lock of the turn it cuts short, or the lock would
    // outlast the battle.
    EXPECT_EQ(m_controls.touchLocks, 0);
}

TEST_F(BattlePlaybackTest, AStrategyBetweenTurnsPlaysItsHandAsTheTurn) {
    m_playback->setState(BattlePlayback::kStatePlayerTurn);
    // The hand goes to the controls through chooseCards(), and the request carries it as poke=2,4.
    // The playback then waits, holding no touches.
    m_playback->attackWithHand("2,4");
    EXPECT_EQ(m_playback->getState(), BattlePlayback::kStateWaiting);
    EXPECT_EQ(m_controls.touchLocks, 0);
    // The server's reply to the strategy's hand plays as the turn.
    const std::string key = intToString(battle()->getActionSerial() + 1);
    playTurn("22#110001#1#5#7|1#110001,5#0,1,1,100#1100");
    run(12.0f);
    EXPECT_TRUE(inOrder({"controls: choose 2,4", "ATTACK_PRESSED", "request: attack stage=1 poke=2,4 enemy=1",
                         "REPLY 18", "controls: sound no_pair", "PLAYER_PHASE", "ATTACK_BEGIN " + key,
                         "ATTACKER_HOME " + key, "controls: new-turn alert"}));
}

// The battle's clock. A delay below 0.01 s runs at once; others run on the first frame past their delay,
// once or, repeating, every delay since their last run.
TEST_F(BattlePlaybackTest, DelayedCallsRunOnTheBattlesOwnClock) {
    Log calls;
    // Makes a call that writes its name into `calls`. The name is copied into it, because the call
    // outlives the argument.
    const auto note = [&calls](const std::string& name) { return [&calls, name] { calls.push_back(name); }; };
    // The id 0 stands for a call that has already run; calls left waiting get ids above zero, each
    // its own.
    EXPECT_EQ(m_playback->performAfterDelay(0.005f, note("now"), false), 0);
    EXPECT_EQ(calls, Log{"now"});
    const int once = m_playback->performAfterDelay(0.3f, note("once"), false);
    const int again = m_playback->performAfterDelay(0.2f, note("again"), true);
    EXPECT_GT(once, 0);
    EXPECT_NE(once, again);
    calls.clear();
    for (int i = 0; i < 2; ++i) {
        m_scheduler.update(0.1f);
    }
    EXPECT_TRUE(calls.empty()) << "0.2 s is not past 0.2 s";
    m_scheduler.update(0.1f);
    EXPECT_EQ(calls, Log{"again"});
    m_scheduler.update(0.1f);
    EXPECT_EQ(calls, (Log{"again", "once"}));
    // The repeat last ran at 0.3 s, so it is due past 0.5 s. The frames end at 0.5, 0.6 and 0.7 s:
    // it runs once, at 0.6 s, and the next run is not yet due at 0.7 s.
    for (int i = 0; i < 3; ++i) {
        m_scheduler.update(0.1f);
    }
    EXPECT_EQ(calls, (Log{"again", "once", "again"}));
}

// At frames of 1/32 s the clock is exact: 0.25 s has passed after eight frames but is only exceeded on the
// ninth. An idle second does not count, and a repeat counts from its last run.
TEST_F(BattlePlaybackTest, TheClockMovesOnlyWhileCallsWaitAndRunsPastTheDelay) {
    constexpr float kExactFrame = 1.0f / 32.0f;
    const auto frames = [this](int count) {
        for (int i = 0; i < count; ++i) {
            m_scheduler.update(kExactFrame);
        }
    };
    Log calls;
    const auto note = [&calls](const std::string& name) { return [&calls, name] { calls.push_back(name); }; };
    frames(32);
    m_playback->performAfterDelay(0.25f, note("quarter"), false);
    frames(8);
    EXPECT_TRUE(calls.empty()) << "the idle second did not count, and 0.25 s is not past 0.25 s";
    frames(1);
    EXPECT_EQ(calls, Log{"quarter"});
    frames(32);
    EXPECT_EQ(calls, Log{"quarter"}) << "once";

    calls.clear();
    // 0.125 s is four frames, so the first run falls on the fifth. Were the repeat counted from
    // when it was due, frame 4, the next would come on frame 9; counted from its run on frame 5,
    // it comes on frame 10, which the steps of 4 and 1 tell apart.
    m_playback->performAfterDelay(0.125f, note("tick"), true);
    frames(5);
    EXPECT_EQ(calls, Log{"tick"});
    frames(4);
    EXPECT_EQ(calls, Log{"tick"});
    frames(1);
    EXPECT_EQ(calls, (Log{"tick", "tick"})) << "five frames after its last run";
}

// A call added by a call waits for a later frame; a call that takes others away (leaving the battle) keeps
// them from running in the same walk, and a call added after the leave is its own.
TEST_F(BattlePlaybackTest, CallsAddedMeanwhileWaitAndRemovedOnesNeverRun) {
    Log calls;
    const auto note = [&calls](const std::string& name) { return [&calls, name] { calls.push_back(name); }; };
    // Frames of 0.1 s are longer than the 0.05 s delays, so each call is due on the first frame
    // after it was asked for. "second" is asked for during a frame and must still wait for the
    // next.
    m_playback->performAfterDelay(
        0.05f,
        [this, &calls, note] {
            calls.push_back("first");
            m_playback->performAfterDelay(0.05f, note("second"), false);
        },
        false);
    m_scheduler.update(0.1f);
    EXPECT_EQ(calls, Log{"first"});
    m_scheduler.update(0.1f);
    EXPECT_EQ(calls, (Log{"first", "second"}));

    calls.clear();
    m_playback->performAfterDelay(
        0.05f,
        [this, &calls, note] {
            calls.push_back("leave");
            m_playback->exitBattle();
            m_playback->performAfterDelay(0.05f, note("after"), false);
        },
        false);
    // Due on the same frame as the leaving call and added after it, so it would run right behind
    // it if exitBattle() did not take it away.
    m_playback->performAfterDelay(0.05f, note("removed"), false);
    m_scheduler.update(0.1f);
    EXPECT_EQ(calls, Log{"leave"});
    m_scheduler.update(0.1f);
    EXPECT_EQ(calls, (Log{"leave", "after"}));
}

TEST_F(BattlePlaybackTest, ChangingStateEmptiesTheCountersAndMissingKeysReadZero) {
    m_playback->setCounter(11, 3);
    // A combined key, 11 above the low sixteen bits and 4 within them, which makes 720900. It is a
    // counter apart from the plain 11, and a change of state has to empty both.
    m_playback->setCounter(11 * 65536 + 4, 2);
    EXPECT_EQ(m_playback->getCounter(11), 3);
    EXPECT_EQ(m_playback->getCounter(12), 0);
    m_playback->setState(BattlePlayback::kStateWaiting);
    EXPECT_EQ(m_playback->getCounter(11), 0);
    EXPECT_EQ(m_playback->getCounter(11 * 65536 + 4), 0);
    // An unknown key gives a reference to one shared empty attack instead of failing. It reads as
    // serial 0 without a figure, so a caller can test the result without a null check.
    const AttackAction& none = m_playback->getAction(7);
    EXPECT_EQ(none.getSprite(), nullptr);
    EXPECT_EQ(&m_playback->getAction(8), &none) << "one shared empty attack";
    EXPECT_EQ(none.record.serial, 0);
}

// The chosen enemy while it stands; else a taunting one; else the first of 1, 0 and 2 standing.
TEST_F(BattlePlaybackTest, TheTargetMovesToALivingEnemyTauntersFirst) {
    struct Case {
        const char* enemies;
        int chosen;
        int target;
    };
    // 1000001 is the taunting enemy. In the first case the chosen 2 stands and keeps the target
    // although 0 taunts. In the second the chosen 1 is empty and the taunter at 2 goes before 0.
    // The others have no taunter: 0 is taken when 1 is empty, 2 when it stands alone, and 1 before
    // 0 when the chosen 2 is empty.
    for (const Case& c :
         {Case{"1000001,1000002,1000002", 2, 2}, Case{"1000002,0,1000001", 1, 2},
          Case{"1000002,0,1000002", 1, 0}, Case{"0,0,1000002", 1, 2}, Case{"1000002,1000002,0", 2, 1}}) {
        battle()->clear();
        startTestBattle(10101, 0, c.enemies, 3000);
        m_playback->setState(BattlePlayback::kStatePlayerTurn);
        m_playback->handleSignal(SIGNAL_TARGET_SELECTED, {GxInteger::create(c.chosen)});
        EXPECT_EQ(m_playback->getTargetPosition(), c.target) << c.enemies << " " << c.chosen;
    }
}

// The state machine, one signal at a time from a set state: where it goes, what it counts, which signals
// it goes on to take at once, and whether the wave went on to its deal (the interface shown).
TEST_F(BattlePlaybackTest, EachStateTakesItsSignalsAndIgnoresTheRest) {
    battle()->clear();
    startTestBattle(10101, 0, "1000001,1000002,0", 3000);
    // Held for the whole test, because the payloads in the table are plain pointers and keep
    // nothing alive.
    GxObject* figure = new FakeFigure(1);
    const GxRetainRef held(figure);
    // `walking` is the count of arrivals awaited before the signal and `walkingAfter` the count
    // left. `then` lists the signals the playback takes in consequence, without the one sent.
    // `loaded` set to false empties the model for that row.
    struct Case {
        const char* name;
        bool loaded;
        int state;
        int walking;
        BattleSignal signal;
        std::vector<GxObject*> payload;
        int stateAfter;
        int walkingAfter;
        std::vector<int> then;
        bool dealt;
    };
    const auto number = [](int value) -> GxObject* { return GxInteger::create(value); };
    // A reply with nothing chosen plays "no_pair", then the player's phase, which has no attack.
    const std::vector<int> emptyTurn = {SIGNAL_PLAYBACK_START, SIGNAL_PLAYER_PHASE, SIGNAL_ENEMY_PHASE_BEGIN};
    // As the rows' names tell, state 0 is idle, 1 has units walking in, 2 is the player's turn, 3
    // waits for a reply, 4 plays it and 5 is the end. Of the reply types, 17 is a created battle,
    // 18 a turn, 19 a battle left and 24 one ended. The scheduler is not updated in this test, so
    // only what follows at once is seen.
    const std::vector<Case> cases = {
        {"a turn's reply while idle", true, 0, 0, SIGNAL_REPLY, {number(18)}, 0, 0, {}, false},
        {"a turn's reply", true, 3, 0, SIGNAL_REPLY, {number(18)}, 4, 0, emptyTurn, false},
        {"a reply without its type", true, 3, 0, SIGNAL_REPLY, {}, 3, 0, {}, false},
        {"a battle left", true, 3, 0, SIGNAL_REPLY, {number(19)}, 5, 0, {}, false},
        {"a battle ended", true, 3, 0, SIGNAL_REPLY, {number(24)}, 5, 0, {}, false},
        {"a created battle while waiting", true, 3, 0, SIGNAL_REPLY, {number(17)}, 3, 0, {}, false},
        {"no battle loaded", false, 3, 0, SIGNAL_REPLY, {number(18)}, 3, 0, {}, false},
        {"the attack button in playback", true, 4, 0, SIGNAL_ATTACK_PRESSED, {}, 4, 0, {}, false},
        {"a strike of no attack in flight", true, 4, 0, SIGNAL_STRIKE, {number(5), figure}, 4, 0, {}, false},
        {"a walk's end of no attack in flight",
         true,
         4,
         0,
         SIGNAL_MOVE_DONE,
         {number(5), figure},
         4,
         0,
         {},
         false},
        {"the enemies' phase in playback", true, 4, 0, SIGNAL_ENEMY_PHASE_BEGIN, {}, 4, 0, {}, false},
        {"the playback's start",
         true,
         4,
         0,
         SIGNAL_PLAYBACK_START,
         {},
         4,
         0,
         {SIGNAL_PLAYER_PHASE, SIGNAL_ENEMY_PHASE_BEGIN},
         false},
        {"the playback's start in the player's turn", true, 2, 0, SIGNAL_PLAYBACK_START, {}, 2, 0, {}, false},
        {"a strike in the player's turn", true, 2, 0, SIGNAL_STRIKE, {number(5), figure}, 2, 0, {}, false},
        {"a unit arrived", true, 1, 2, SIGNAL_MOVE_DONE, {number(0), figure}, 1, 1, {}, false},
        {"the last unit arrived", true, 1, 1, SIGNAL_MOVE_DONE, {number(0), figure}, 1, 0, {}, true},
        {"an arrival without its figure", true, 1, 1, SIGNAL_MOVE_DONE, {number(0)}, 1, 0, {}, true},
        {"a reply while ended", true, 5, 0, SIGNAL_REPLY, {number(18)}, 5, 0, {}, false},
    };
    std::vector<int> taken;
    // Takes the place of the fixture's watcher, so here m_log holds only what the fakes note.
    m_playback->setSignalWatcher(
        [&taken](BattleSignal signal, const std::vector<GxObject*>&) { taken.push_back(signal); });
    for (const Case& c : cases) {
        if (!c.loaded) {
            battle()->clear();
        }
        m_playback->setState(c.state);
        // Has to follow setState(), which empties the counters.
        m_playback->setCounter(SIGNAL_MOVE_DONE, c.walking);
        m_log.clear();
        taken.clear();
        m_playback->handleSignal(c.signal, c.payload);
        EXPECT_EQ(m_playback->getState(), c.stateAfter) << c.name;
        EXPECT_EQ(m_playback->getCounter(SIGNAL_MOVE_DONE), c.walkingAfter) << c.name;
        // The watcher hears the sent signal before those it leads to, so the first entry is
        // dropped and only the consequences are compared.
        if (!taken.empty()) {
            taken.erase(taken.begin());
        }
        EXPECT_EQ(taken, c.then) << c.name;
        EXPECT_EQ(count("controls: interface shown"), c.dealt ? 1 : 0) << c.name;
        // Brings a battle back after a row that ran without one, as the rows after it count on a
        // loaded battle.
        if (!c.loaded) {
            startTestBattle(10101, 0, "1000001,1000002,0", 3000);
        }
    }
}

}  // namespace
}  // namespace gx::test
