#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/battle/BattleControlsView.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxNode.h"

namespace gx {
class GxCallFunc;
class GxLabelBMFont;
class GxLabelTTF;
class GxSprite;
}  // namespace gx
class BattlePlayback;
class CButtonAttack;
class CLayerBattleATK;
class CLayerPokerTable;
class CPoker;
class CPokerManager;
class SKAnimationSprite;
class StrategyButton;

// The battle's controls, and the battle screen's interface container (tag 5) itself: the hand's card table
// and its cards, the strategy button, the multiplier panel, the play-cards button, the retreat button behind
// its arrow, the score panel of a score battle, the long-press card detail, the banners (the hand type, the
// new turn, the skill name, the boss) and the wave's fade, the retreat dialog, the defeat window and a
// friend's flash. It shows what the playback asks of it (BattleControlsView) and hands the player's presses
// to the playback. What it puts outside itself goes into the screen's other containers, which the screen
// lends it (attach) and empties as it leaves the stage. Main thread only.
class BattleControls : public gx::GxNode, public BattleControlsView {
public:
    static constexpr int kTopZ = 2147483646;
    static constexpr int kRetreatDialogTag = 346762;
    static constexpr int kRetreatDialogPriority = INT_MIN + 103;
    static constexpr int kFadeTag = 1234321;
    static constexpr int kNewRoundAlertZ = 10000;

    // What the battle screen lends its controls: its other containers, its playback (the clock, the hand's
    // level, the presses), where a unit of a position stands, and its touch lock.
    struct Screen {
        gx::GxNode* groundHits = nullptr;
        gx::GxNode* reactions = nullptr;
        gx::GxNode* overlays = nullptr;
        gx::GxNode* dialogs = nullptr;
        BattlePlayback* playback = nullptr;
        std::function<gx::GxPoint(int position)> standingPoint;
        std::function<void()> holdTouches;
        std::function<void()> releaseTouches;
    };

    static BattleControls* create();
    ~BattleControls() override;
    // Given once, before the first battle.
    void attach(Screen screen);

    // A battle starts: the buttons free, no banner made yet, the long-press card details off in the
    // scripted first battle. leaveStage forgets every node before the screen empties its containers;
    // dropHand then lets the hand go and gives the card details back.
    void enterStage();
    void leaveStage();
    void dropHand();
    // The interface emptied and hidden, then built anew (the screen loads the wave's background between):
    // the card table at z 1 handed to the hand, at z 2 the strategy button at (890, 95) at opacity 0
    // showing the battle's points, the multiplier panel, the play-cards button, the retreat button behind
    // its arrow and, in a score battle, the score panel. The scripted first battle has no retreat.
    void clearInterface();
    void buildInterface();

    // The hand of cards, made on first use and kept until dropHand; never null.
    CPokerManager* getPokerManager();
    StrategyButton* getStrategyButton() const { return m_strategyButton; }
    CLayerPokerTable* getPokerTable() const { return m_pokerTable; }

    // The retreat button and its arrow hidden and deaf for the whole battle.
    void lockButtons();
    // The bursts of the thrown cards at the hand's level ("no_pair" alone below level 1); level 3 adds the
    // thunder and shakes the running scene, which ends back at (0, 0).
    void playHandBurst() override;
    // The frames prefix + separator + k + ".png" of the sheet prefix + ".plist", 0.04 s each, loops times,
    // then endCall, then the sprite leaves its parent; the caller places it. Without frame 0 there is no
    // sprite (null) and endCall runs at once, so whoever waits on it is not left waiting.
    gx::GxSprite* createFrameAnimation(const std::string& prefix, int frameCount, unsigned int loops,
                                       gx::GxCallFunc* endCall, const std::string& separator);
    // The score fields of the battle model behind the score panel's labels.
    enum ScoreField { kKillScore, kBonusScore, kBonusPool };
    // Counts the field by delta over duration seconds, never below 0 nor past the range of int, the label
    // following; a change while the label counts adds to the target it counts to.
    void updateScoreLabel(gx::GxLabelBMFont* label, ScoreField field, int delta, float duration);
    // The bonus pool less the cards played this turn, never below 0, with its pop.
    void reduceBonusPool() override;
    // The amount counted from the bonus pool over to the bonus score.
    void transferBonus(int amount) override;
    // A score flying up from the point and into the kill score.
    void flyScore(const gx::GxPoint& point, int score) override;
    // The detail panel of the hand's card of that index (a GxInteger); another press replaces it.
    void onPokerLongTouchIn(gx::GxObject* object);
    void onPokerLongTouchOut(gx::GxObject* object);

    CLayerBattleATK* getAttackPanel() const { return m_attackPanel; }
    CButtonAttack* getAttackButton() const { return m_attackButton; }
    CommonUtils::ButtonNode* getExitButton() const { return m_exitButton; }
    CommonUtils::ButtonNode* getMenuArrowButton() const { return m_menuArrowButton; }
    gx::GxNode* getScorePanel() const { return m_scorePanel; }
    gx::GxLabelBMFont* getKillScoreLabel() const { return m_killScoreLabel; }
    gx::GxLabelBMFont* getBonusScoreLabel() const { return m_bonusScoreLabel; }
    gx::GxLabelBMFont* getBonusPoolLabel() const { return m_bonusPoolLabel; }
    gx::GxNode* getCardDetailPanel() const { return m_cardDetailPanel; }
    int getDetailCardIndex() const { return m_detailCardIndex; }
    bool isArrowOpened() const { return m_arrowOpened; }
    bool isArrowMoving() const { return m_arrowMoving; }
    bool areButtonsLocked() const { return m_buttonsLocked; }
    SKAnimationSprite* getSkillNameBanner() const { return m_skillNameBanner; }
    gx::GxLabelTTF* getSkillNameLabel() const { return m_skillNameLabel; }
    SKAnimationSprite* getPokerTypeAnimation() const { return m_pokerTypeAnimation; }
    SKAnimationSprite* getNewRoundAlert() const { return m_newRoundAlert; }

    // What the playback asks of the controls (BattleControlsView).
    void holdTouches() override;
    void releaseTouches() override;
    void showBattlePage() override;
    void showMainPage() override;
    bool openRetreatDialog() override;
    void closeRetreatDialog() override;
    void showDefeatWindow() override;
    void playMusic(const char* name) override;
    void stopMusic() override;
    void playSound(const char* name) override;
    void tutorialWave() override;
    void tutorialTurn() override;
    void liftFade() override;
    void fadeToBlack() override;
    void showBossBanner(int unitId, std::function<void()> done) override;
    void showWaveDialogue(int wave, std::function<void()> done) override;
    void showInterface(bool shown) override;
    bool playNewRoundAlert(std::function<void()> ended) override;
    void showRetreat(bool shown) override;
    void dimAttackButton() override;
    void dealOpeningHand(const std::string& hand) override;
    void dealDrawnCards(const std::vector<std::string>& cards) override;
    void addCards(const std::vector<std::string>& cards) override;
    void offerTurnCards() override;
    void chooseCards(const std::string& indices) override;
    std::string chosenCardText() override;
    int chosenCardCount() override;
    int handType() override;
    void hideUnusedCards() override;
    void markCardBonus(int bonus, const std::vector<int>& indices) override;
    bool throwCard(int position, int handLevel, int cardId, int number,
                   std::function<void()> landed) override;
    bool playFriendFlash(int position, std::function<void()> done) override;
    bool playHandBanner(const std::string& name, std::function<void()> ended) override;
    void showStrategyPoints(bool gained) override;
    // The skill-name banner over the battle shows the name for the attack; only that attack takes it away.
    void addSkillName(const std::string& name, int attackKey) override;
    void removeSkillName(int attackKey) override;
    int skillNameOwner() const override { return m_skillNameOwner; }

private:
    BattleControls() = default;

    // The presses, handed to the playback.
    void onAttackPressed();
    void onExitPressed();
    void onExitConfirmed();
    void onExitCancelled();
    // The playback's clock.
    void after(float delay, std::function<void()> fn);
    int handLevel() const;
    // The calls of the nodes that finish what the controls were asked to show.
    void onBossBannerDone();
    void onWaveDialogueDone();
    void onFriendFlashDone(gx::GxNode* flash);

    void buildRetreatButtons();
    void buildScorePanel();
    void onArrowPressed();
    void onArrowSlid();
    void startArrowBob();
    void flipArrowImages(bool flipped);
    void shakeScene();
    void addCardDetail(gx::GxNode* inner, const CPoker* card);
    // The pointers to the interface's nodes forgotten as it is emptied.
    void forgetInterface();

    Screen m_screen;
    bool m_buttonsLocked = false;
    // The card details were switched off for the scripted first battle, and go back on as it is left.
    bool m_cardDetailsHeld = false;
    CPokerManager* m_pokerManager = nullptr;  // retained
    // The interface's nodes are children of the controls, the tickers children of the score panel.
    StrategyButton* m_strategyButton = nullptr;
    CLayerPokerTable* m_pokerTable = nullptr;
    CLayerBattleATK* m_attackPanel = nullptr;
    CButtonAttack* m_attackButton = nullptr;
    CommonUtils::ButtonNode* m_exitButton = nullptr;
    CommonUtils::ButtonNode* m_menuArrowButton = nullptr;
    bool m_arrowOpened = false;
    bool m_arrowMoving = false;
    gx::GxNode* m_scorePanel = nullptr;
    gx::GxLabelBMFont* m_killScoreLabel = nullptr;
    gx::GxLabelBMFont* m_bonusScoreLabel = nullptr;
    gx::GxLabelBMFont* m_bonusPoolLabel = nullptr;
    struct ScoreTicker {
        gx::GxNode* node = nullptr;
        int64_t start = 0;
        int64_t target = 0;
        float elapsed = 0.0f;
    };
    std::map<gx::GxLabelBMFont*, ScoreTicker> m_scoreTickers;
    int m_detailCardIndex = -1;
    gx::GxNode* m_cardDetailPanel = nullptr;
    // The skill-name banner, made on first use, a child of the controls.
    SKAnimationSprite* m_skillNameBanner = nullptr;
    gx::GxLabelTTF* m_skillNameLabel = nullptr;
    bool m_skillNameShowing = false;
    bool m_skillNameHiding = false;
    int m_skillNameOwner = 0;
    SKAnimationSprite* m_pokerTypeAnimation = nullptr;  // in the reactions container
    SKAnimationSprite* m_newRoundAlert = nullptr;       // a child of the controls
    // What the controls were asked to finish, run as their nodes end.
    std::function<void()> m_bossBannerDone;
    std::function<void()> m_waveDialogueDone;
    std::function<void()> m_handBannerEnded;
    std::map<gx::GxNode*, std::function<void()>> m_flashesDone;
};
