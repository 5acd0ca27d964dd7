// What the battle's controls draw: the interface with its buttons and panels, the card bursts and the
// shake, the score panel with its counting labels, and the long-press card detail.
#include <algorithm>
#include <climits>
#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleControls.h"
#include "Classes/battle/BattlePlayback.h"
#include "Classes/battle/CButtonAttack.h"
#include "Classes/battle/CLayerBattleATK.h"
#include "Classes/battle/CLayerPokerTable.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/StrategyButton.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/TroopTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/ui/BaseItemAvatar.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/CPokerView.h"
#include "Classes/ui/FrameAnimationSprite.h"
#include "Classes/ui/UpdateNode.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxBezierTo.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxShow.h"
#include "engine/actions/GxSpawn.h"
#include "engine/actions/GxTargetedAction.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxScene.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

// The battle interface in container 5: the card table under the buttons and panels.
constexpr int kTableZ = 1;
// The picture buttons and the drawn panels share one level, so they all lie above the card table
// at 1 whatever order buildInterface adds them in.
constexpr int kButtonZ = 2;
constexpr int kPanelZ = 2;
const gx::GxPoint kStrategyButtonAt(890.0f, 95.0f);
const gx::GxPoint kAttackPanelAt(140.0f, 210.0f);
const gx::GxPoint kAttackButtonAt(70.0f, 255.0f);

// The retreat button and its arrow slide along one row.
constexpr float kButtonsY = 490.0f;
// Closed, the retreat button rests at x -20 and the arrow at 30; opened, they rest at 50 and 115.
// Both travel for the same time, so they move as a pair.
constexpr float kExitClosedX = -20.0f;
constexpr float kExitOpenedX = 50.0f;
constexpr float kArrowClosedX = 30.0f;
constexpr float kArrowOpenedX = 115.0f;
constexpr float kSlideTime = 0.3f;
// A little longer than kSlideTime, so both slides have ended when onArrowSlid runs. The bob it
// starts moves by steps relative to where the arrow stands and would otherwise set off from a
// point short of the resting place.
constexpr float kSlideDone = 0.31f;
constexpr float kBobTime = 0.5f;
constexpr float kBobStep = 3.0f;
constexpr int kButtonPriority = -1;

constexpr int kTopLevel = 3;
constexpr float kFrameTime = 0.04f;
// A loop count large enough to stand for "until removed": the thunder that uses it goes away with
// its holder node, not by finishing its loops.
constexpr unsigned int kEndless = 2147483646u;
// The scene's shake at a level-3 burst: the moves of 0.04 s each after 0.08 s, then home.
constexpr float kShakeDelay = 0.08f;
constexpr float kShakeStep = 0.04f;
// The moves are relative and do not cancel out: they add up to (5, 5), which is why shakeScene
// closes with an absolute move to (0, 0). The whole shake lasts 0.08 + 8 * 0.04 + 0.04 = 0.44 s.
const gx::GxPoint kShakeMoves[] = {{-9.0f, -12.0f},  {16.0f, 25.0f}, {-17.0f, -22.0f}, {17.0f, 19.0f},
                                   {-15.0f, -18.0f}, {15.0f, 15.0f}, {-13.0f, -13.0f}, {11.0f, 11.0f}};

// Flight, rest and fade follow one another, so a score lands 0.3 + 0.2 + 0.2 = 0.7 s after
// flyScore is called, and the kill score then counts for another 0.6 s.
constexpr float kFlightTime = 0.3f;
constexpr float kFlightRest = 0.2f;
constexpr float kFlightFade = 0.2f;
constexpr float kKillCount = 0.6f;
constexpr float kTransferTime = 0.4f;

constexpr const char* kDetailFont = "Arial-BoldMT";
const gx::gxColor3B kLockedRow = {97, 96, 96};
const gx::gxColor3B kOpenRow = {255, 236, 180};
constexpr float kDetailTextWidth = 300.0f;
constexpr float kDetailRowGap = 6.0f;

NewBattleData* battle() {
    return NewBattleData::getInstance();
}

// Keeps a hand's level inside the range used to build art names: 0 gives 1 and 5 gives 3, so the
// names end in 1, 2 or 3.
int levelWithin(int level) {
    return std::clamp(level, 1, kTopLevel);
}

// The bonus pool is the default branch, here and in setScore; a new ScoreField value needs its own
// case in both, or it would read and write the pool.
int scoreOf(BattleControls::ScoreField field) {
    const NewBattleData* model = NewBattleData::getInstance();
    switch (field) {
        case BattleControls::kKillScore:
            return model->getKillScore();
        case BattleControls::kBonusScore:
            return model->getBonusScore();
        default:
            return model->getBonusPool();
    }
}

void setScore(BattleControls::ScoreField field, int64_t value) {
    // The clamp happens in 64 bits, before the narrowing to int, so a value past INT_MAX is held
    // at INT_MAX instead of wrapping to a negative score.
    const int held = static_cast<int>(std::clamp<int64_t>(value, 0, INT_MAX));
    NewBattleData* model = NewBattleData::getInstance();
    switch (field) {
        case BattleControls::kKillScore:
            model->setKillScore(held);
            break;
        case BattleControls::kBonusScore:
            model->setBonusScore(held);
            break;
        default:
            model->setBonusPool(held);
            break;
    }
}

gx::GxSprite* pictureAt(gx::GxNode* parent, const char* name, const gx::GxPoint& at) {
    gx::GxSprite* sprite = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name));
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

// A number in a bitmap font, or null (logged) when the font cannot be loaded.
gx::GxLabelBMFont* numberLabel(const std::string& font, int64_t value) {
    gx::GxLabelBMFont* label = gx::GxLabelBMFont::create(int64ToString(value).c_str(), font.c_str());
    if (!label) {
        gx::GxLog("battle: the font %s cannot be loaded", font.c_str());
    }
    return label;
}

// A width of 0 makes a label that is not wrapped. A positive width wraps the text at that width
// and leaves the height open, so the label's content height grows with its lines; addCardDetail
// relies on this to stack its rows.
gx::GxLabelTTF* detailText(const std::string& text, float size, const gx::GxPoint& anchor,
                           const gx::GxPoint& at, float width = 0.0f) {
    gx::GxLabelTTF* label = width > 0.0f
                                ? gx::GxLabelTTF::create(text.c_str(), kDetailFont, size,
                                                         gx::GxSize(width, 0.0f), gx::kGxTextAlignmentLeft)
                                : gx::GxLabelTTF::create(text.c_str(), kDetailFont, size);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

}  // namespace

// Clears pointers only and removes no node, so it belongs right after the nodes have been removed.
// The null members are what later calls test: a delayed onArrowSlid or a score still in flight
// finds null here instead of a destroyed node. The tickers must go too, as they are keyed by label
// address and a new label could get an old address.
void BattleControls::forgetInterface() {
    m_strategyButton = nullptr;
    m_pokerTable = nullptr;
    m_attackPanel = nullptr;
    m_attackButton = nullptr;
    m_exitButton = nullptr;
    m_menuArrowButton = nullptr;
    m_scorePanel = nullptr;
    m_killScoreLabel = nullptr;
    m_bonusScoreLabel = nullptr;
    m_bonusPoolLabel = nullptr;
    m_scoreTickers.clear();
    m_cardDetailPanel = nullptr;
    m_detailCardIndex = -1;
    m_arrowOpened = false;
    m_arrowMoving = false;
}

void BattleControls::clearInterface() {
    // Every entry builds the interface afresh.
    removeAllChildrenWithCleanup(true);
    forgetInterface();
    // buildInterface does not undo this: the new interface stays hidden until the controls are
    // made visible separately.
    setVisible(false);
}

// Expects an emptied interface, an attached screen and a battle model that is already filled in,
// since the strategy points, the score battle and the stage are all read here. The card table and
// strategy button are used straight away, while the two attack widgets may fail to be created and
// then stay null.
void BattleControls::buildInterface() {
    m_strategyButton = StrategyButton::create();
    m_strategyButton->setPosition(kStrategyButtonAt);
    m_strategyButton->setOpacity(0);
    m_strategyButton->setValueAtOnce(battle()->getStrategyGauge());
    addChild(m_strategyButton, kButtonZ);
    m_pokerTable = CLayerPokerTable::create();
    addChild(m_pokerTable, kTableZ);
    // The card manager outlives the interface, so each build has to hand it the new table's nodes;
    // otherwise it would keep working with those of the interface just removed.
    getPokerManager()->setTable(m_pokerTable->getCardHolder(), m_pokerTable->getBackground());
    getPokerManager()->setEffectLayer(m_screen.groundHits);

    if ((m_attackPanel = CLayerBattleATK::create())) {
        m_attackPanel->setPosition(kAttackPanelAt);
        // The panel gets a function rather than a list, so each call asks the manager for the
        // cards held at that moment.
        m_attackPanel->setHandCards([this] { return getPokerManager()->getHandCards(); });
        addChild(m_attackPanel, kPanelZ);
    }
    if ((m_attackButton = CButtonAttack::create(this, gx::gxSelector(&BattleControls::onAttackPressed)))) {
        m_attackButton->setPosition(kAttackButtonAt);
        addChild(m_attackButton, kPanelZ);
    }
    buildRetreatButtons();
    if (battle()->isScoreBattle()) {
        buildScorePanel();
    }
    // Comes after buildRetreatButtons because lockButtons acts on the buttons that exist when it
    // is called; called earlier, it would hide nothing.
    if (battle()->getStageId() == NewBattleData::kScriptedStage) {
        lockButtons();
    }
}

void BattleControls::buildRetreatButtons() {
    m_exitButton = CommonUtils::getImageButton("xin_zhan_dou_tui_chu_an.png",
                                               "xin_zhan_dou_tui_chu_an_down.png", [this] {
                                                   // m_arrowOpened flips as soon as the arrow is
                                                   // pressed, before the slide, so the moving flag has
                                                   // to be tested as well. A press counts only when the
                                                   // button is at rest in its opened place.
                                                   if (!m_arrowMoving && m_arrowOpened) {
                                                       onExitPressed();
                                                   }
                                               });
    m_menuArrowButton = CommonUtils::getImageButton(
        "xin_zhan_dou_chu_jian_tou.png", "xin_zhan_dou_chu_jian_tou.png", [this] { onArrowPressed(); });
    m_exitButton->setTouchPriority(kButtonPriority);
    m_menuArrowButton->setTouchPriority(kButtonPriority);
    m_exitButton->setPosition(gx::GxPoint(kExitClosedX, kButtonsY));
    m_menuArrowButton->setPosition(gx::GxPoint(kArrowClosedX, kButtonsY));
    addChild(m_exitButton, kButtonZ);
    addChild(m_menuArrowButton, kButtonZ);
    m_arrowOpened = false;
    m_arrowMoving = false;
    // Flipped is the closed look, matching onArrowSlid, which flips the images whenever the arrow
    // is not opened.
    flipArrowImages(true);
    startArrowBob();
}

// Tolerates missing buttons, in which case only the flag is set. Nothing in this function is
// reversible by calling it again; it does not toggle.
void BattleControls::lockButtons() {
    m_buttonsLocked = true;
    for (CommonUtils::ButtonNode* button : {m_exitButton, m_menuArrowButton}) {
        if (button) {
            button->setTouchEnabled(false);
            button->setVisible(false);
        }
    }
}

// The flip is applied to the sprites inside the button, not to the button node, and to each of
// them, so the normal and pressed pictures point the same way. Children that are not sprites are
// left alone.
void BattleControls::flipArrowImages(bool flipped) {
    if (!m_menuArrowButton || !m_menuArrowButton->getChildren()) {
        return;
    }
    gx::GxArray* images = m_menuArrowButton->getChildren();
    for (unsigned int i = 0; i < images->count(); ++i) {
        if (auto* image = dynamic_cast<gx::GxSprite*>(images->objectAtIndex(i))) {
            image->setFlipX(flipped);
        }
    }
}

// The arrow drifts 3 points right and 3 back, one round per second, with no net movement. The
// steps are relative, so it must be at its resting place, with no earlier bob still running. The
// caller makes sure that the arrow exists.
void BattleControls::startArrowBob() {
    m_menuArrowButton->runAction(gx::GxRepeatForever::create(
        gx::makeSequence(gx::GxMoveBy::create(kBobTime, gx::GxPoint(kBobStep, 0.0f)),
                         gx::GxMoveBy::create(kBobTime, gx::GxPoint(-kBobStep, 0.0f)))));
}

// Presses during a slide are dropped, so the opened flag and the positions cannot get out of step.
// The new state is set at once, and the slide targets are chosen from it.
void BattleControls::onArrowPressed() {
    if (m_arrowMoving || !m_menuArrowButton || !m_exitButton) {
        return;
    }
    m_arrowMoving = true;
    m_arrowOpened = !m_arrowOpened;
    // The endless bob would otherwise keep pushing the arrow during the slide. Stopping it may
    // leave the arrow up to 3 points off, but the slide goes to an absolute x, so the offset
    // vanishes: an arrow halted at 32 still ends at 115.
    m_menuArrowButton->stopAllActions();
    m_exitButton->stopAllActions();
    m_menuArrowButton->runAction(gx::GxMoveTo::create(
        kSlideTime, gx::GxPoint(m_arrowOpened ? kArrowOpenedX : kArrowClosedX, kButtonsY)));
    m_exitButton->runAction(gx::GxMoveTo::create(
        kSlideTime, gx::GxPoint(m_arrowOpened ? kExitOpenedX : kExitClosedX, kButtonsY)));
    after(kSlideDone, [this] { onArrowSlid(); });
}

void BattleControls::onArrowSlid() {
    // Cleared before the null test, because the interface may have been emptied during the slide
    // and the flag must not stay set in that case either.
    m_arrowMoving = false;
    if (!m_menuArrowButton) {
        return;
    }
    flipArrowImages(!m_arrowOpened);
    startArrowBob();
}

gx::GxSprite* BattleControls::createFrameAnimation(const std::string& prefix, int frameCount,
                                                   unsigned int loops, gx::GxCallFunc* endCall,
                                                   const std::string& separator) {
    // Holds endCall for the whole function, so it is still alive to be executed below when no
    // sprite has taken it. A null endCall is allowed; the thunder passes one.
    const gx::GxRetainRef held(endCall);
    gx::GxSprite* sprite =
        createFrameAnimationSprite(prefix, frameCount, loops, endCall, separator, kFrameTime);
    if (!sprite) {
        gx::GxLog("battle: the frame animation %s has no first frame", prefix.c_str());
        // The call runs before this function returns, so a caller must have everything the
        // callback touches in place before asking for the animation.
        if (endCall) {
            endCall->execute();
        }
    }
    return sprite;
}

// Each selected card whose view is on the stage gets its own burst, placed in the view's parent so
// that it shares the card's coordinates. Cards without a view or a parent are skipped, but the
// sound and the level-3 shake do not depend on them.
void BattleControls::playHandBurst() {
    if (handLevel() < 1) {
        CAudio::getInstance()->playEffect("no_pair");
        return;
    }
    const int level = levelWithin(handLevel());
    CAudio::getInstance()->playEffect("Texas_holdem");
    for (CPoker* card : getPokerManager()->getSelectedList()) {
        CPokerView* view = card->getView();
        gx::GxNode* parent = view ? view->getParent() : nullptr;
        if (!parent) {
            continue;
        }
        const gx::GxPoint at = view->getPosition();
        gx::GxCallFunc* end = nullptr;
        if (level == kTopLevel) {
            // One holder carries both thunder sprites of a card, so a single removal ends them
            // together and the scale of 0.7 applies to both.
            gx::GxNode* holder = gx::GxNode::create();
            holder->setPosition(at);
            holder->setScale(0.7f);
            parent->addChild(holder);
            for (const bool flipped : {false, true}) {
                if (gx::GxSprite* thunder = createFrameAnimation("cardThunder", 4, kEndless, nullptr, "_")) {
                    // The anchors mirror each other: at 0.9 the plain sprite reaches mostly to the
                    // left of the card's point, at 0.1 the flipped one reaches mostly to the
                    // right.
                    thunder->setAnchorPoint(gx::GxPoint(flipped ? 0.1f : 0.9f, 0.5f));
                    thunder->setFlipX(flipped);
                    holder->addChild(thunder);
                }
            }
            // The thunder loops practically without end, so the burst's end call is what removes
            // it. If the burst has no first frame, createFrameAnimation runs this call at once and
            // the holder still goes, which is why the holder is in the tree before the burst is
            // made.
            end = gx::GxCallFunc::create(holder, gx::gxSelector(&gx::GxNode::removeFromParent));
        }
        // Level 3 has 7 frames and lasts 7 * 0.04 = 0.28 s; levels 1 and 2 have 9 and last 0.36 s.
        const int frames = level == kTopLevel ? 7 : 9;
        if (gx::GxSprite* burst =
                createFrameAnimation("cardBurst_" + intToString(level), frames, 1, end, "_")) {
            burst->setPosition(gx::GxPoint(at.x, at.y + 30.0f));
            parent->addChild(burst);
        }
    }
    if (level == kTopLevel) {
        shakeScene();
    }
}

void BattleControls::shakeScene() {
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        return;
    }
    gx::GxArray* steps = gx::GxArray::create();
    steps->addObject(gx::GxDelayTime::create(kShakeDelay));
    for (const gx::GxPoint& move : kShakeMoves) {
        steps->addObject(gx::GxMoveBy::create(kShakeStep, move));
    }
    steps->addObject(gx::GxMoveTo::create(kShakeStep, gx::GxPoint(0.0f, 0.0f)));
    scene->runAction(gx::GxSequence::create(steps));
}

// The labels start from the model's present scores. A label whose font fails to load stays null
// and is left out, and updateScoreLabel then changes that score without showing it.
void BattleControls::buildScorePanel() {
    const NewBattleData* model = battle();
    m_scorePanel = gx::GxNode::create();
    addChild(m_scorePanel, kButtonZ);
    pictureAt(m_scorePanel, "xin_zhan_dou_tou_ming_bei.png", gx::GxPoint(480.0f, 580.0f));
    pictureAt(m_scorePanel, "xin_zhan_dou_zhan_gong.png", gx::GxPoint(340.0f, 580.0f));
    if ((m_killScoreLabel = numberLabel("num_jun_tuan_02.fnt", model->getKillScore()))) {
        // Anchored at its right edge, so a longer number grows left, away from the picture at 565;
        // the bonus score is anchored at its left edge and grows right from 600.
        m_killScoreLabel->setAnchorPoint(gx::GxPoint(1.0f, 0.5f));
        m_killScoreLabel->setPosition(gx::GxPoint(530.0f, 580.0f));
        m_scorePanel->addChild(m_killScoreLabel);
    }
    pictureAt(m_scorePanel, "xin_zhan_dou_pai_bei.png", gx::GxPoint(565.0f, 580.0f));
    if ((m_bonusScoreLabel = numberLabel("num_huo_zhan_04.fnt", model->getBonusScore()))) {
        m_bonusScoreLabel->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
        m_bonusScoreLabel->setPosition(gx::GxPoint(600.0f, 585.0f));
        m_scorePanel->addChild(m_bonusScoreLabel);
    }
    if (auto* strip = gx::extension::GxScale9Sprite::createWithSpriteFrame(
            CommonUtils::getSpriteFrame("xin_zhan_dou_tou_ming_bei.png"))) {
        strip->setPreferredSize(gx::GxSize(270.0f, strip->getContentSize().height));
        strip->setPosition(gx::GxPoint(840.0f, 195.0f));
        m_scorePanel->addChild(strip);
    }
    pictureAt(m_scorePanel, "xin_zhan_dou_che_tui.png", gx::GxPoint(780.0f, 195.0f));
    pictureAt(m_scorePanel, "xin_zhan_dou_pai_bei.png", gx::GxPoint(874.0f, 198.0f));
    if ((m_bonusPoolLabel = numberLabel("num_huo_zhan_04.fnt", model->getBonusPool()))) {
        m_bonusPoolLabel->setPosition(gx::GxPoint(920.0f, 210.0f));
        m_scorePanel->addChild(m_bonusPoolLabel);
    }
}

// The model's field is moved along with the label, frame by frame, so reading a score during a
// count gives the value on display, not the final one. A first count sets off from the model's
// value, and a further change extends the target already being counted to.
void BattleControls::updateScoreLabel(gx::GxLabelBMFont* label, ScoreField field, int delta, float duration) {
    const int64_t current = scoreOf(field);
    if (delta <= 0 && current == 0) {
        return;
    }
    const auto running = label ? m_scoreTickers.find(label) : m_scoreTickers.end();
    int64_t target = 0;
    if (running != m_scoreTickers.end()) {
        if (running->second.target == 0 && delta < 1) {
            return;
        }
        // Example: a score of 100 gains 50 and shows 125 when 30 more arrive. The new target is
        // 150 + 30 = 180, not 125 + 30, so the part not yet counted is kept.
        target = std::max<int64_t>(running->second.target + delta, 0);
    } else {
        target = std::max<int64_t>(current + delta, 0);
    }
    // The sum is made in 64 bits and cut afterwards: 2147483600 plus 100 becomes 2147483647, with
    // no overflow on the way.
    target = std::min<int64_t>(target, INT_MAX);
    if (target == current) {
        return;
    }
    // Without a label on the screen to count on, the score still counts.
    if (!label || !m_scorePanel || duration <= 0.0f) {
        setScore(field, target);
        if (label) {
            label->setString(int64ToString(target).c_str());
        }
        return;
    }
    // Finds the label's ticker or makes an empty one. Start and elapsed time are reset in both
    // cases, so an extended count goes on from the value now shown, without a jump.
    ScoreTicker& ticker = m_scoreTickers[label];
    ticker.start = current;
    ticker.target = target;
    ticker.elapsed = 0.0f;
    // A node that is already counting reads the changed entry on its next frame, so each label has
    // one node at a time. It keeps the duration it was made with; flyScore and transferBonus each
    // pass a fixed time.
    if (ticker.node) {
        return;
    }
    auto* node = CommonUtils::UpdateNode::create();
    ticker.node = node;
    node->setUpdateCallback([this, label, field, duration](float dt) {
        // The entry is looked up on each call rather than captured, because forgetInterface may
        // have cleared the map since the node was made.
        const auto found = m_scoreTickers.find(label);
        if (found == m_scoreTickers.end()) {
            return;
        }
        ScoreTicker& live = found->second;
        live.elapsed += dt;
        const bool done = live.elapsed >= duration;
        // Linear in time, cut to whole points: from 100 to 150 over 0.6 s, 0.3 s gives 100 + 25 =
        // 125. The last step takes the target itself, so float rounding cannot leave the score a
        // point off.
        const int64_t value =
            done ? live.target
                 : live.start + static_cast<int64_t>(live.elapsed *
                                                     static_cast<float>(live.target - live.start) / duration);
        setScore(field, value);
        label->setString(intToString(scoreOf(field)).c_str());
        if (done) {
            // The node is copied out first because erasing the entry ends the reference to it.
            // Removing the node comes last, since that may destroy it together with this very
            // callback; nothing captured may be used afterwards.
            gx::GxNode* finished = live.node;
            m_scoreTickers.erase(found);
            finished->removeFromParent();
        }
    });
    // As a child of the score panel, the ticker is removed with the interface, and the counting
    // stops with it.
    m_scorePanel->addChild(node);
}

// The pool drops at once instead of counting: 30 with 5 cards played becomes 25, and 3 with 5
// played becomes 0. A negative card count is taken as 0. The model is updated before the label is
// tested, so the drop also holds when there is no label.
void BattleControls::reduceBonusPool() {
    const int pool =
        std::max(battle()->getBonusPool() - std::max(m_screen.playback->getPlayedCardCount(), 0), 0);
    battle()->setBonusPool(pool);
    if (!m_bonusPoolLabel) {
        return;
    }
    m_bonusPoolLabel->setString(intToString(pool).c_str());
    // The pop starts at double size, shrinks to 0.9 and settles at 1. The doubled scale also
    // enters the popup's placing below, so it has to be set first.
    m_bonusPoolLabel->setScale(2.0f);
    gx::GxLabelBMFont* popup = numberLabel("num_battle_05.fnt", pool);
    if (!popup) {
        m_bonusPoolLabel->runAction(
            gx::makeSequence(gx::GxScaleTo::create(0.08f, 0.9f), gx::GxScaleTo::create(0.04f, 1.0f)));
        return;
    }
    const gx::GxSize size = m_bonusPoolLabel->getContentSize();
    // For a label anchored at its middle, double scale puts the lower left corner one full content
    // size away from its position, so adding the unscaled size leads back to the label's middle.
    // The point goes through world space because the popup is a child of the controls, not of the
    // score panel.
    const gx::GxPoint world = m_bonusPoolLabel->convertToWorldSpace(gx::GxPoint(0.0f, 0.0f));
    popup->setPosition(convertToNodeSpace(gx::GxPoint(world.x + size.width, world.y + size.height)));
    popup->setScale(0.9f);
    popup->setVisible(false);
    addChild(popup, kTopZ);
    // One sequence on the pool label drives both nodes, which keeps them in step: the hidden popup
    // appears when the label has shrunk, then, once the label has settled, grows to 3 times its
    // size while fading to 102 of 255, and removes itself.
    m_bonusPoolLabel->runAction(gx::makeSequence(
        gx::GxScaleTo::create(0.08f, 0.9f), gx::GxTargetedAction::create(popup, gx::GxShow::create()),
        gx::GxScaleTo::create(0.04f, 1.0f),
        gx::GxTargetedAction::create(popup, gx::makeSequence(gx::makeSpawn(gx::GxScaleTo::create(0.12f, 3.0f),
                                                                           gx::GxFadeTo::create(0.12f, 102)),
                                                             gx::GxRemoveSelf::create(true)))));
}

// Both labels count over the same time, so the points seem to flow across: with 12 moved, the
// score goes from 40 to 52 while the pool goes from 30 to 18. Each count keeps its own limits.
void BattleControls::transferBonus(int amount) {
    updateScoreLabel(m_bonusScoreLabel, kBonusScore, amount, kTransferTime);
    updateScoreLabel(m_bonusPoolLabel, kBonusPool, -amount, kTransferTime);
}

// The point is in the controls' own coordinates, as the label is added to them. The number starts
// 70 above it, arcs upwards and comes down 50 to the left and 40 above.
void BattleControls::flyScore(const gx::GxPoint& point, int score) {
    const std::string font = "num_huo_zhan_0" + intToString(levelWithin(handLevel())) + ".fnt";
    if (gx::GxLabelBMFont* label = numberLabel(font, score)) {
        label->setPosition(gx::GxPoint(point.x, point.y + 70.0f));
        addChild(label);
        gx::gxBezierConfig path;
        path.endPosition = gx::GxPoint(point.x - 50.0f, point.y + 40.0f);
        path.controlPoint1 = gx::GxPoint(point.x, point.y + 130.0f);
        path.controlPoint2 = gx::GxPoint(point.x - 50.0f, point.y + 100.0f);
        label->runAction(
            gx::makeSequence(gx::GxBezierTo::create(kFlightTime, path), gx::GxDelayTime::create(kFlightRest),
                             gx::GxFadeTo::create(kFlightFade, 0), gx::GxRemoveSelf::create(true)));
    }
    // The score lands as the flight ends, flown or not.
    after(kFlightTime + kFlightRest + kFlightFade,
          [this, score] { updateScoreLabel(m_killScoreLabel, kKillScore, score, kKillCount); });
}

void BattleControls::onPokerLongTouchIn(gx::GxObject* object) {
    // An object of another type, or an index that matches no card, ends the call before anything
    // changes, so a detail panel already open stays.
    auto* index = dynamic_cast<gx::GxInteger*>(object);
    const CPoker* card = index ? getPokerManager()->findCardByIndex(index->getValue()) : nullptr;
    if (!card) {
        return;
    }
    if (m_cardDetailPanel) {
        m_cardDetailPanel->removeFromParent();
    }
    m_detailCardIndex = index->getValue();
    m_cardDetailPanel = gx::GxNode::create();
    m_cardDetailPanel->setPosition(gx::GxPoint(480.0f, 0.0f));
    addChild(m_cardDetailPanel, kTopZ);
    // The outer node stays put as the handle for removal, while addCardDetail raises the inner one
    // to make room for a general's rows.
    gx::GxNode* inner = gx::GxNode::create();
    inner->setPosition(gx::GxPoint(0.0f, 225.0f));
    m_cardDetailPanel->addChild(inner);
    addCardDetail(inner, card);
}

void BattleControls::addCardDetail(gx::GxNode* inner, const CPoker* card) {
    gx::GxSprite* plate = pictureAt(inner, "xin_zhan_dou_tou_bei_jing.png", gx::GxPoint(0.0f, 0.0f));
    BaseItemAvatar* avatar = BaseItemAvatar::create(card->getCardId());
    if (avatar) {
        avatar->setPosition(gx::GxPoint(-160.0f, 0.0f));
        inner->addChild(avatar);
    }
    // The card's general supplies the figures for both kinds of card. Without his entry the attack
    // stays 0, and a general's card also has an empty name, but the panel is still shown.
    const GeneralInfo* info = GeneralInfoManager::getInstance()->getInfo(card->getPoker().generalId);
    std::string name;
    int attack = 0;
    if (card->isGeneralCard()) {
        if (info) {
            name = info->name;
            attack = info->attack;
        }
    } else {
        if (const CTroop* troop = TroopTable::getInstance()->find(card->getCardId())) {
            name = troop->getName();
        }
        if (info) {
            const auto led = std::find_if(
                info->troops.begin(), info->troops.end(),
                [card](const GeneralTroopInfo& entry) { return entry.troopId == card->getCardId(); });
            // A troop's attack comes from the general's own troop list, not from the troop table,
            // so the same troop can differ from one general to another. A troop he does not list
            // shows 0.
            attack = led == info->troops.end() ? 0 : led->attack;
        }
    }
    inner->addChild(detailText(name, 30.0f, gx::GxPoint(0.0f, 0.5f), gx::GxPoint(-20.0f, 30.0f)));
    inner->addChild(detailText("攻击:", 26.0f, gx::GxPoint(1.0f, 0.5f), gx::GxPoint(-25.0f, -25.0f)));
    inner->addChild(
        detailText(intToString(attack), 26.0f, gx::GxPoint(0.0f, 0.5f), gx::GxPoint(-20.0f, -25.0f)));
    if (!card->isGeneralCard() || !info) {
        return;
    }

    // The general's skill and his strengthening entries, one row under the other below the plate; the
    // whole panel then rises by the block's height, so its foot stays where it was.
    const float plateBottom = -plate->getContentSize().height / 2;
    gx::GxNode* block = gx::GxNode::create();
    float y = 0.0f;
    // Labels hang from their top edge at y, which starts at 0 and sinks by the taller of the two
    // plus the gap. With a title 30 high and a text 90 high, the next row starts at -96.
    const auto addRow = [&](const std::string& title, const std::string& text, bool locked) {
        gx::GxLabelTTF* head = detailText(title, 25.0f, gx::GxPoint(0.5f, 1.0f), gx::GxPoint(-155.0f, y));
        gx::GxLabelTTF* body =
            detailText(text, 25.0f, gx::GxPoint(0.0f, 1.0f), gx::GxPoint(-95.0f, y), kDetailTextWidth);
        for (gx::GxLabelTTF* label : {head, body}) {
            label->setColor(locked ? kLockedRow : kOpenRow);
            block->addChild(label);
        }
        y -= std::max(head->getContentSize().height, body->getContentSize().height) + kDetailRowGap;
    };
    addRow("武将计:", info->skillText, false);
    for (size_t k = 0; k < info->strengthenTexts.size(); ++k) {
        if (info->strengthenTexts[k].empty()) {
            continue;
        }
        // The number follows the position in the list, not the rows shown, so a skipped empty text
        // leaves a gap: with the second one empty, the rows read 1 and 3. At grade 2, number 3 is
        // drawn as locked.
        const int number = static_cast<int>(k) + 1;
        addRow("强化" + intToString(number) + ":", info->strengthenTexts[k], number > info->grade);
    }
    // y only ever sinks, so its negative is the block's full height, including the gap after the
    // last row. It must be read after all rows are added, since the background and the rise depend
    // on it.
    const float height = -y;
    block->setPosition(gx::GxPoint(0.0f, plateBottom));
    const float width = plate->getContentSize().width;
    if (auto* back = gx::extension::GxScale9Sprite::createWithSpriteFrame(
            CommonUtils::getSpriteFrame("xin_zhan_dou_tou_bei_jing_1.png"))) {
        back->setPreferredSize(gx::GxSize(width, height));
        back->setPosition(gx::GxPoint(0.0f, plateBottom - height / 2));
        // At z -1 the background and the foot lie behind the plate and the texts, although they
        // are added after the plate.
        inner->addChild(back, -1);
    }
    if (auto* foot = gx::extension::GxScale9Sprite::createWithSpriteFrame(
            CommonUtils::getSpriteFrame("xin_zhan_dou_tou_bei_jing_2.png"))) {
        foot->setPreferredSize(gx::GxSize(width, foot->getContentSize().height));
        foot->setAnchorPoint(gx::GxPoint(0.5f, 1.0f));
        foot->setPosition(gx::GxPoint(0.0f, plateBottom - height));
        inner->addChild(foot, -1);
    }
    inner->addChild(block);
    // Example: with the plate's bottom at -60 and rows 132 high, the inner node rises from 225 to
    // 357, and the rows end at 357 - 60 - 132 = 165, just where the plate alone would have ended.
    inner->setPositionY(inner->getPositionY() + height);
}

// The released card is not compared with the one shown: any release closes the panel. Calling it
// with no panel open is harmless and just resets the index to -1, meaning no card.
void BattleControls::onPokerLongTouchOut(gx::GxObject*) {
    if (m_cardDetailPanel) {
        m_cardDetailPanel->removeFromParent();
        m_cardDetailPanel = nullptr;
    }
    m_detailCardIndex = -1;
}
