/*
 * Plays the account's level-up as a chain of timed steps and closes on a tap once the chain has
 * ended. init takes the values from the user record and builds every element hidden; onEnter
 * starts the chain, in which each stage reveals its part and schedules the next: lights, title,
 * levels with the moving arrows, then the panel row by row. The rows wait in m_rows, and m_nextRow
 * remembers how far the reveal has come. The last step sets m_closable, which touchBegan checks
 * before it removes the window, posts the notification and, on the battle page, leaves the battle.
 */
#include "Classes/campaign/CLayerBattleEndLevelUp.h"

#include <map>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleScreenAccess.h"
#include "Classes/campaign/BattleEndParts.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/SystemOpenTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxRetainRef.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr const char* kLevelFont = "num_jun_tuan_dengji_ji.fnt";
constexpr float kRowFontSize = 27.0f;
constexpr gx::gxColor3B kBlack{0, 0, 0};
// Marks what the level-up brings, the new values and the feature; titles and old values are black.
constexpr gx::gxColor3B kNewValue{157, 0, 8};
const gx::GxSize kTitleBox(120.0f, 40.0f);
const gx::GxSize kValueBox(50.0f, 40.0f);
const gx::GxSize kFeatureBox(160.0f, 40.0f);
constexpr float kArrowXs[] = {539.5f, 564.5f, 589.5f};
// Longer than a row's fade of 0.2 s, so each row stands complete for 0.12 s before the next
// begins.
constexpr float kRowPause = 0.32f;

// The steps are private, but a pointer to one formed inside a member function may be handed to a
// free function such as this.
gx::GxCallFunc* call(CLayerBattleEndLevelUp* window, void (CLayerBattleEndLevelUp::*step)()) {
    return gx::GxCallFunc::create(window, gx::gxSelector(step));
}

gx::GxLabelBMFont* addLevel(gx::GxNode* parent, int level, const gx::GxPoint& position) {
    gx::GxLabelBMFont* label = gx::GxLabelBMFont::create(intToString(level).c_str(), kLevelFont);
    // Without the font there is no label; showOldLevel and showNewLevel check for the null.
    if (!label) {
        return nullptr;
    }
    label->setPosition(position);
    label->setVisible(false);
    parent->addChild(label);
    return label;
}

}  // namespace

CLayerBattleEndLevelUp* CLayerBattleEndLevelUp::create() {
    auto* window = new CLayerBattleEndLevelUp();
    return gx::gxAutoreleaseIfInit(window, window->init());
}

std::string CLayerBattleEndLevelUp::featureOpeningAt(int level) {
    // Only these ids have a name to show; other entries of the table are passed over even when
    // they open at the level.
    static const std::map<int, const char*> kNames = {{SystemOpenTable::kGranaryRaid, "劫粮库"},
                                                      {SystemOpenTable::kGeneralsTrial, "名将试炼"},
                                                      {SystemOpenTable::kPursuitBattle, "追击战"}};
    std::string text = kNoFeature;
    std::vector<int> ids;
    const SystemOpenTable* table = SystemOpenTable::getInstance();
    table->getAllIds(ids);
    for (const int id : ids) {
        const auto name = kNames.find(id);
        // The loop goes on after a match, so a later id replaces an earlier one and the order from
        // getAllIds decides which name wins. The result of find is used directly because the ids
        // come from the same table.
        if (name != kNames.end() && table->find(id)->getOpenLevel() == level) {
            text = name->second;
        }
    }
    return text;
}

bool CLayerBattleEndLevelUp::init() {
    if (!GxLayer::init()) {
        return false;
    }
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    if (const std::optional<DB_User::LevelUpInfo> info = DB_User::getInstance()->takeLevelUpInfo()) {
        m_oldLevel = info->levelBefore;
        m_newLevel = info->levelAfter;
        m_oldPower = info->powerBefore;
        m_newPower = info->powerAfter;
        m_oldMaxPower = info->maxPowerBefore;
        m_newMaxPower = info->maxPowerAfter;
        // The training cap is the account level itself: going from level 9 to 10 shows 9 and 10 in
        // that row too.
        m_oldTrainingCap = m_oldLevel;
        m_newTrainingCap = m_newLevel;
        m_featureText = kNoFeature;
    }
    // Without values the feature text stays empty, unless a feature opens at level 0.
    const std::string feature = featureOpeningAt(m_newLevel);
    if (feature != kNoFeature) {
        m_featureText = feature;
    }
    // Comes after all values are set, since the labels get their text once, while they are built.
    buildLayout();
    return true;
}

void CLayerBattleEndLevelUp::buildLayout() {
    BattleEndParts::addDim(this, 204, -2);
    // The pictures from here on are made hidden, and the animation step that owns each one reveals
    // it.
    m_flash = BattleEndParts::addPicture(this, "wu_jiang_flash.png", gx::GxPoint(487.0f, 520.0f), 0, false);
    m_light =
        BattleEndParts::addPicture(this, "wu_jiang_chu_guang.png", gx::GxPoint(487.0f, 520.0f), 0, false);
    m_title =
        BattleEndParts::addPicture(this, "jun_tuan_shen_ji_zi.png", gx::GxPoint(493.0f, 521.0f), 0, false);
    m_badge = BattleEndParts::addPicture(this, "jun_tuan_shen_ji_deng_ji.png", gx::GxPoint(374.0f, 379.0f), 0,
                                         false);
    m_oldLevelLabel = addLevel(this, m_oldLevel, gx::GxPoint(484.5f, 390.0f));
    m_newLevelLabel = addLevel(this, m_newLevel, gx::GxPoint(650.0f, 390.0f));
    gx::GxNode* arrows = gx::GxNode::create();
    // startArrows finds this node again by the tag 1, so the two must agree.
    addChild(arrows, 0, 1);
    for (const float x : kArrowXs) {
        // Three frames lie on top of one another at each place, and nextArrowState shows one of
        // them. Index 0 holds picture 1.
        std::vector<gx::GxSprite*> frames;
        for (int frame = 1; frame <= 3; ++frame) {
            const std::string picture = "jun_tuan_shen_ji_jian_" + intToString(frame) + ".png";
            frames.push_back(
                BattleEndParts::addPicture(arrows, picture.c_str(), gx::GxPoint(x, 377.0f), 0, false));
        }
        m_arrows.push_back(frames);
    }
    addPanel();
}

void CLayerBattleEndLevelUp::addPanel() {
    m_panel = gx::GxNode::create();
    // The ground is 475 wide, so the panel runs from 243 to 718, about the middle of a 960 wide
    // screen.
    m_panel->setPosition(gx::GxPoint(243.0f, 53.0f));
    addChild(m_panel);
    m_panelGround =
        CommonUtils::addStretched(m_panel, "jun_tuan_shen_ji_bei_jing.png", gx::GxPoint(40.0f, 40.0f),
                                  gx::GxSize(475.0f, 257.0f), gx::GxPoint(0.0f, 0.0f));
    if (m_panelGround) {
        m_panelGround->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
        m_panelGround->setVisible(false);
    }
    // The rows are 51 apart: 209, 158, 107 and, for the feature, 56. They enter m_rows in this
    // order, which is also the order in which showNextRow reveals them.
    addRow("体力上限", m_oldMaxPower, m_newMaxPower, 209.0f, 183.0f);
    addRow("当前体力", m_oldPower, m_newPower, 158.0f, 131.0f);
    addRow("训练上限", m_oldTrainingCap, m_newTrainingCap, 107.0f, 79.0f);
    // The feature has no old value, arrow or separator, so this row is put together here and not
    // by addRow.
    std::vector<gx::GxNode*> last = {
        BattleEndParts::addBoxedLabel(m_panel, "解锁功能", kRowFontSize, kTitleBox,
                                      gx::kGxTextAlignmentCenter, kBlack, gx::GxPoint(132.0f, 56.0f)),
        BattleEndParts::addBoxedLabel(m_panel, m_featureText, kRowFontSize, kFeatureBox,
                                      gx::kGxTextAlignmentCenter, kNewValue, gx::GxPoint(295.0f, 56.0f))};
    for (gx::GxNode* node : last) {
        node->setVisible(false);
    }
    m_rows.push_back(last);
}

void CLayerBattleEndLevelUp::addRow(const char* title, int oldValue, int newValue, float y,
                                    float separatorY) {
    std::vector<gx::GxNode*> row = {
        BattleEndParts::addBoxedLabel(m_panel, title, kRowFontSize, kTitleBox, gx::kGxTextAlignmentCenter,
                                      kBlack, gx::GxPoint(132.0f, y)),
        BattleEndParts::addBoxedLabel(m_panel, intToString(oldValue), kRowFontSize, kValueBox,
                                      gx::kGxTextAlignmentLeft, kBlack, gx::GxPoint(257.0f, y)),
        BattleEndParts::addPicture(m_panel, "wu_jiang_xin_jian_tou.png", gx::GxPoint(302.0f, y)),
        BattleEndParts::addBoxedLabel(m_panel, intToString(newValue), kRowFontSize, kValueBox,
                                      gx::kGxTextAlignmentLeft, kNewValue, gx::GxPoint(350.0f, y))};
    // A separator that cannot be made is left out, so the row holds no null in its place.
    if (gx::GxNode* separator =
            CommonUtils::addStretched(m_panel, "zhan_dou_shen_li_zhen.png", gx::GxPoint(150.0f, 1.0f),
                                      gx::GxSize(376.0f, 3.0f), gx::GxPoint(237.5f, separatorY))) {
        row.push_back(separator);
    }
    // Each node is hidden by itself because the rows appear one at a time while their shared
    // parent, m_panel, stays visible.
    for (gx::GxNode* node : row) {
        node->setVisible(false);
    }
    m_rows.push_back(row);
}

// Counted from entering, the lights come at 0.16 s, the title at 0.40, the levels at 0.68 and the
// panel at 1.12, and a tap closes from 2.58 on. Each stage schedules the next, so a longer wait in
// one moves all that follow.
void CLayerBattleEndLevelUp::onEnter() {
    GxLayer::onEnter();
    m_closable = false;
    CAudio::getInstance()->playEffect("player_levelup");
    // Started on the stage, once: a window made and dropped unshown runs nothing.
    if (!m_started) {
        m_started = true;
        runAction(gx::makeSequence(gx::GxDelayTime::create(0.16f),
                                   call(this, &CLayerBattleEndLevelUp::showLights)));
    }
}

void CLayerBattleEndLevelUp::showLights() {
    BattleEndParts::fadeInFromClear(m_light, 0.2f);
    BattleEndParts::fadeInFromClear(m_flash, 0.2f);
    BattleEndParts::turnForever(m_flash);
    // The wait of 0.24 s lets the fades of 0.2 s finish before the title comes.
    runAction(
        gx::makeSequence(gx::GxDelayTime::create(0.24f), call(this, &CLayerBattleEndLevelUp::showTitle)));
}

void CLayerBattleEndLevelUp::showTitle() {
    BattleEndParts::fadeInFromClear(m_title, 0.16f);
    // The title starts large, shrinks below its size to 0.8 while it fades in, then settles at
    // 1.0. The next stage hangs on the title's own sequence and follows after 0.16 + 0.04 + 0.08 =
    // 0.28 s.
    m_title->setScale(1.4f);
    m_title->runAction(gx::makeSequence(gx::GxScaleTo::create(0.16f, 0.8f), gx::GxDelayTime::create(0.04f),
                                        gx::GxScaleTo::create(0.08f, 1.0f),
                                        call(this, &CLayerBattleEndLevelUp::showLevels)));
}

void CLayerBattleEndLevelUp::showLevels() {
    // Counted from here, the badge shows at once, the old level at 0.08 s, the arrows at 0.16, the
    // new level at 0.24 and the panel at 0.44.
    runAction(
        gx::makeSequence(call(this, &CLayerBattleEndLevelUp::showBadge), gx::GxDelayTime::create(0.08f),
                         call(this, &CLayerBattleEndLevelUp::showOldLevel), gx::GxDelayTime::create(0.08f),
                         call(this, &CLayerBattleEndLevelUp::startArrows), gx::GxDelayTime::create(0.08f),
                         call(this, &CLayerBattleEndLevelUp::showNewLevel), gx::GxDelayTime::create(0.2f),
                         call(this, &CLayerBattleEndLevelUp::showPanel)));
}

void CLayerBattleEndLevelUp::showBadge() {
    m_badge->setVisible(true);
}

void CLayerBattleEndLevelUp::showOldLevel() {
    if (m_oldLevelLabel) {
        m_oldLevelLabel->setVisible(true);
    }
}

void CLayerBattleEndLevelUp::startArrows() {
    // The call stands before the delay, so the first state shows at once. A round of three states
    // takes 0.48 s and repeats for as long as the node runs its actions.
    getChildByTag(1)->runAction(gx::GxRepeatForever::create(gx::makeSequence(
        call(this, &CLayerBattleEndLevelUp::nextArrowState), gx::GxDelayTime::create(0.16f))));
}

void CLayerBattleEndLevelUp::nextArrowState() {
    // State s shows, left to right, the frames that start at 1 and move one place right with each state.
    for (size_t position = 0; position < m_arrows.size(); ++position) {
        // State 0 gives the pictures 1, 2, 3 from left to right, state 1 gives 3, 1, 2 and state 2
        // gives 2, 3, 1. The + 3 keeps the unsigned subtraction from wrapping: position 0 in state
        // 1 is (0 + 3 - 1) % 3 = 2, which is picture 3.
        const int frame = static_cast<int>((position + 3 - m_arrowState) % 3);
        for (size_t k = 0; k < m_arrows[position].size(); ++k) {
            m_arrows[position][k]->setVisible(static_cast<int>(k) == frame);
        }
    }
    // Advanced after use, so m_arrowState holds the state that the next call will show, not the
    // one on screen.
    m_arrowState = (m_arrowState + 1) % 3;
}

std::vector<int> CLayerBattleEndLevelUp::getShownArrowFrames() const {
    std::vector<int> shown;
    for (const std::vector<gx::GxSprite*>& frames : m_arrows) {
        int visible = 0;
        for (size_t k = 0; k < frames.size(); ++k) {
            // Index k stands for picture k + 1, which leaves 0 to mean that none shows, as before
            // startArrows has run.
            visible = frames[k]->isVisible() ? static_cast<int>(k) + 1 : visible;
        }
        shown.push_back(visible);
    }
    return shown;
}

void CLayerBattleEndLevelUp::showNewLevel() {
    if (m_newLevelLabel) {
        m_newLevelLabel->setVisible(true);
    }
}

void CLayerBattleEndLevelUp::showPanel() {
    if (m_panelGround) {
        BattleEndParts::fadeInFromClear(m_panelGround, 0.2f);
    }
    // Makes a new call object for each use, so the sequence never holds the same action twice.
    const auto row = [this] { return call(this, &CLayerBattleEndLevelUp::showNextRow); };
    // There is one row() for each of the four rows in m_rows; a fifth row would need its own call
    // here to be shown. The rows start at 0.2, 0.52, 0.84 and 1.16 s, and the window becomes
    // closable at 1.46, after the last fade has ended at 1.36.
    runAction(gx::makeSequence(gx::GxDelayTime::create(0.2f), row(), gx::GxDelayTime::create(kRowPause),
                               row(), gx::GxDelayTime::create(kRowPause), row(),
                               gx::GxDelayTime::create(kRowPause), row(), gx::GxDelayTime::create(0.3f),
                               call(this, &CLayerBattleEndLevelUp::becomeClosable)));
}

void CLayerBattleEndLevelUp::showNextRow() {
    // A call after the last row changes nothing, so m_nextRow never passes the number of rows.
    if (m_nextRow >= m_rows.size()) {
        return;
    }
    for (gx::GxNode* node : m_rows[m_nextRow]) {
        BattleEndParts::fadeInFromClear(node, 0.2f);
    }
    ++m_nextRow;
}

void CLayerBattleEndLevelUp::becomeClosable() {
    m_closable = true;
}

bool CLayerBattleEndLevelUp::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // Early and repeated touches are claimed as well, so they do not reach the page below.
    if (!m_closable || m_closed) {
        return true;
    }
    m_closed = true;
    // Held until the close is done: removing takes the page's reference.
    gx::GxRetainRef self(this);
    // Done before the notification, so its observers find the window already off the page.
    removeFromParentAndCleanup(true);
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(kCloseNotification);
    // After a sweep or a task there is no battle to leave: the page stays as it is.
    if (WindowManager::getInstance()->getCurrentPage() == GAME_SCENE_BATTLE) {
        BattleScreenAccess::leaveBattle();
    }
    return true;
}
