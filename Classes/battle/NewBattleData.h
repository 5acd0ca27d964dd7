#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Classes/battle/BattleAttackRecord.h"
#include "Classes/battle/BattleTurn.h"
#include "Classes/battle/BattleUnitInfo.h"
#include "engine/base/GxObject.h"

struct WebResponseInfo;
class BattleDataListener;
class BattleStageRecord;

// The battle in progress, as the server has told it: the stage and its wave, the units on the field, the
// player's strategy points, the opening hand, and the attacks and effects of the last turn waiting for the
// battle screen to play them. It decides nothing: every number comes from a server reply, the scripted
// first battle or the tables. One instance for the run. Main thread only.
//
// It is also the battle's side of the exchange with the server: its requests, their replies, and the
// running battle the login finds.
class NewBattleData : public gx::GxObject {
public:
    // Positions: the player's army, and the key of the record answered for a place without a unit.
    static constexpr int kArmyPosition = -1;
    static constexpr int kNoUnit = 9999;
    // `getNextWave` after the last wave is won.
    static constexpr int kBattleWon = 100;
    static constexpr int kMaxStrategyPoints = 100;
    // What `getNextPhase` answers.
    static constexpr int kPhaseNone = 0;
    static constexpr int kPhasePlayerTurn = 1;
    static constexpr int kPhaseDefeat = 2;
    static constexpr int kPhaseWaveOver = 3;
    static constexpr int kPhaseEnemyFled = 4;
    // The types of the battle's replies: a battle created (also a challenge battle) or resumed, a turn
    // played, the battle left, its scores, its end.
    static constexpr int kReplyBattleCreated = 17;
    static constexpr int kReplyTurn = 18;
    static constexpr int kReplyBattleLeft = 19;
    static constexpr int kReplyScores = 23;
    static constexpr int kReplyBattleEnded = 24;
    // The stage of the scripted first battle.
    static constexpr int kScriptedStage = 10000;
    static constexpr size_t kBattleCreatedFields = 11;
    static constexpr size_t kBattleStateFields = 28;

    // Made on the first call, then reset.
    static NewBattleData* getInstance();
    // Lets the instance go, for tests and the end of the run; the next getInstance makes a fresh one.
    static void destroyInstance();

    virtual bool isFriendAttackUsed() const { return m_friendAttackUsed; }
    virtual void setFriendAttackUsed(bool used) { m_friendAttackUsed = used; }
    // The change of strategy points the last turn announced, still to be shown.
    virtual int getStrategyPointChange() const { return m_turn.strategyPointChange; }
    // A card list: cards joined by "$", each four numbers joined by ",".
    virtual std::string getOpeningHand() const { return m_openingHand; }
    virtual bool isScoreBattle() const { return m_scoreBattle; }
    virtual bool hasEnemyFled() const { return m_enemyFled; }

    // Back to the state without a battle: no stage record, no units but the empty one, nothing waiting to
    // be played. Does nothing while the model is in that state already. The stage id, the wave, the
    // points, the hand, the scores and the attack numbering are the next battle's parsers' business.
    void reset(int unused = 0);
    // Resets even a model that is in its reset state: the way to empty it after a battle.
    void clear();
    // Binds the battle to a stage of the stage table; false, and nothing changed, while a battle is bound
    // or for a stage the table lacks.
    bool setStage(int stageId);

    int getStageId() const { return m_stageId; }
    // The stage's record, owned by the stage table; null while no stage is bound.
    const BattleStageRecord* getStageRecord() const { return m_stage; }
    bool isBattleLoaded() const { return m_battleLoaded; }
    // Counted from 0.
    int getWaveIndex() const { return m_waveIndex; }
    // 0 while the wave goes on, else the wave to move to once it is played out; kBattleWon.
    int getNextWave() const { return m_nextWave; }
    bool isLastWave() const;

    // The unit at the position, or the empty record of position kNoUnit (every number 0).
    BattleUnitInfo getUnit(int position) const;
    const std::map<int, BattleUnitInfo>& getUnits() const { return m_units; }
    const std::map<int, WaveEnemySlot>& getNextWaveEnemies() const { return m_nextWaveEnemies; }

    // The last turn read, less what the playback has taken off it.
    const BattleTurn& getTurn() const { return m_turn; }
    bool isPlayerAttackListEmpty() const { return m_turn.playerAttacks.empty(); }
    bool isEnemyAttackListEmpty() const { return m_turn.enemyAttacks.empty(); }
    // The first attack, taken off its list; an empty record when there is none.
    BattleAttackRecord popPlayerAttack();
    BattleAttackRecord popEnemyAttack();
    bool isOpeningInfluenceListEmpty() const { return m_turn.openingInfluences.empty(); }
    bool isPlayerPhaseInfluenceListEmpty() const { return m_turn.playerPhaseInfluences.empty(); }
    bool isEnemyPhaseInfluenceListEmpty() const { return m_turn.enemyPhaseInfluences.empty(); }
    // The first effect, taken off its list; {0, "", kNoUnit} when there is none.
    BattleUnitAttackInfluence popOpeningInfluence();
    BattleUnitAttackInfluence popPlayerPhaseInfluence();
    BattleUnitAttackInfluence popEnemyPhaseInfluence();
    // The card texts dealt after the turn, and those an effect granted in the enemy phase.
    const std::vector<std::string>& getDrawnCards() const { return m_turn.drawnCards; }
    const std::vector<std::string>& getEffectCards() const { return m_turn.effectCards; }
    // Whether the last turn changes the hand: it drew cards, or the server counted its hand, which spends
    // the chosen cards even when nothing is drawn in their place.
    bool hasCardsToDeal() const { return m_turn.handPlayed || !m_turn.drawnCards.empty(); }
    // The hand has taken the turn's cards: the drawn ones are in it, the spent ones gone.
    void markCardsDealt() {
        m_turn.drawnCards.clear();
        m_turn.handPlayed = false;
    }
    // The first count granted cards, taken off their list; none, and the list untouched, when it holds
    // fewer (or count is below 0).
    std::vector<std::string> takeEffectCards(int count);
    // Empties the attacks, the effects and the cards of the last turn, and the announced point change.
    void clearAttackLists();

    // What the screen does once a turn has been played: kPhaseNone without a battle, then defeat, the
    // enemies' flight (score battles only), the end of the wave, else the player's next turn.
    int getNextPhase() const;
    // Moves to the wave the last turn announced: its number and bonus pool, and its enemies into their
    // places (a place the wave leaves empty keeps its unit).
    void advanceWave();

    // Applies the server's account of a turn ("|"-separated records of "#"-separated fields) to the model:
    // the units change at once, and the turn's attacks, effects and cards become the kept BattleTurn, which
    // the listener is given. False when a record cannot be applied: the parse stops there, what the records
    // before it did stays, and the listener hears nothing.
    bool parseTurnReply(const std::string& text);

    // The one listener of every model, made now or later; null for none. Process-wide, as the battle
    // screen that listens is.
    static void setListener(BattleDataListener* listener);
    static BattleDataListener* getListener();

    // The player's strategy points, 0 to 100.
    int getStrategyGauge() const { return m_strategyPoints; }
    // Held to 0 to 100.
    void setStrategyGauge(int points);
    // The players offered for the friend assist in this battle.
    const std::vector<int>& getAssistPlayerIds() const { return m_assistPlayerIds; }
    void setAssistPlayerIds(const std::vector<int>& ids) { m_assistPlayerIds = ids; }
    // The attacks waiting to be played are a friend's.
    bool isPlayingFriendAttack() const { return m_playingFriendAttack; }
    int getKillScore() const { return m_killScore; }
    int getBonusScore() const { return m_bonusScore; }
    int getBonusPool() const { return m_bonusPool; }
    int getNextWaveBonusPool() const { return m_nextWaveBonusPool; }
    // The battle screen counts the three scores up and down as its labels show them.
    void setKillScore(int score) { m_killScore = score; }
    void setBonusScore(int score) { m_bonusScore = score; }
    void setBonusPool(int pool) { m_bonusPool = pool; }
    // By position, what a defeated unit is worth in a score battle.
    const std::map<int, int>& getExtraValues() const { return m_extraValues; }
    // The number the last attack was given; it keeps counting across battles.
    int getActionSerial() const { return m_actionSerial; }

    // The battle's requests: a battle of the stage created, a turn played with the screen's parameters
    // ("stage", "poke", "enemy"), the battle left, its scores asked for, a won battle ended. Each shows the
    // loading overlay and brings its reply to handleResponse. The scripted first battle (stage 10000) sends
    // none of them: its creation, turns and end come from the script's replies instead.
    void requestBattleStart(int stageId);
    void requestAttack(const std::map<std::string, std::string>& params);
    void requestExit();
    void requestBattleScore();
    void requestBattleEnd();

    // The replies of the battle's requests, and of a challenge battle's creation (type 17). A failed
    // request gets the error popup and reaches nothing else; a failed turn's popup also offers to give the
    // turn up, and the others' once the server turned them down again after a retry: a creation given up
    // leaves the legion choice as it was, a leave gives the player's turn back, and the scores or the end
    // of a won battle lead to the town with the account read again. A reply is read into the model, then the
    // screen hears of it (SIGNAL_REPLY with the type), except a creation or a turn the model refuses.
    void handleResponse(int replyType, const WebResponseInfo& info);
    // A battle still running on the server at login (the whole reply, "#"-separated, status character
    // first): taken onto an emptied model, and the screen told as of a creation. False, nothing changed,
    // for a record of fewer than kBattleStateFields fields or a stage the table lacks.
    bool parseBattleInfo(const std::string& text);
    // A friend's attack (the whole reply: status, "#", the cost, then "|" and the turn's records), played
    // as the turn's attacks; false for a second one in the battle or a turn the model refuses.
    bool parseFriendAttack(std::string text);
    // Gives up a turn whose request failed: back to the player's turn with nothing to play.
    void onAttackRequestFailed();

private:
    class TurnReader;
    // Tests place the army, which only the battle's creation does otherwise.
    friend struct NewBattleDataProbe;

    NewBattleData();
    ~NewBattleData() override;

    // The unit at the position, to be changed; null for a place without a unit (the empty record
    // included).
    BattleUnitInfo* findUnit(int position);
    // An enemy as it enters the field from its table record; a boss in the middle of the last wave.
    BattleUnitInfo makeEnemyUnit(int position, int enemyId, int countdown) const;
    // The player's army as one unit, led by the current legion's general.
    void placeArmy(int hp, int maxHp, std::vector<BattleUnitBuff> buffs);
    // Empties the model and binds the stage, unless the table lacks it (then nothing changes).
    bool startOver(int stageId);
    bool parseBattleCreated(const std::string& text);
    bool parseScores(const std::string& text);
    void endBattle(const std::string& reward);
    void sendRequest(const char* action, int replyType, const std::map<std::string, std::string>& params);
    // The script's next reply as a reply of the type, at once or after a moment on the screen's clock.
    void serveScript(int replyType, bool later);
    // A turn the model refused is not played: the battle is left and taken up again from the server's
    // record, which may hold the turn.
    void resumeFromServer();
    void onBattleState(gx::GxObject* text);
    // The error popup's way out of a failed turn.
    void giveUpTurn();
    // The error popup's way out of the other requests, by their reply type.
    static void giveUpRequest(int replyType);
    // The player's attacks run on without a wait only as far as the first that holds the next one: the
    // attack before it is the last of the run, so it lets the next one start after the usual pause.
    void fixUpPlayerChain();

    bool m_friendAttackUsed = false;
    bool m_resetDone = false;
    bool m_battleLoaded = false;
    int m_actionSerial = 0;
    int m_stageId = -1;
    int m_waveIndex = 0;
    int m_nextWave = 0;
    int m_strategyPoints = 0;
    std::string m_openingHand;
    const BattleStageRecord* m_stage = nullptr;
    std::vector<int> m_assistPlayerIds;
    bool m_playingFriendAttack = false;
    std::map<int, BattleUnitInfo> m_units;
    BattleTurn m_turn;
    std::map<int, WaveEnemySlot> m_nextWaveEnemies;
    int m_killScore = 0;
    int m_bonusScore = 0;
    int m_bonusPool = 0;
    int m_nextWaveBonusPool = 0;
    bool m_scoreBattle = false;
    bool m_enemyFled = false;
    std::map<int, int> m_extraValues;
};
