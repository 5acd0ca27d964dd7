/*
 * Credits the result of an event battle and then plays it as a timed sequence of appearing parts.
 * The record is split into fields, the points, rank and rewards are booked, and the layout is
 * built from the outcome, all before the first frame of the intro. m_rewardState decides the lower
 * part in both layout and animation: 2 builds a row of reward cells, other values a single text
 * plate. Each animation step schedules the next one on this layer, and the last step calls finish,
 * which reports to the target once. Confirming only removes the screen.
 */
#include "Classes/campaign/CLayerNewEventBattleEnd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/campaign/BattleEndParts.h"
#include "Classes/campaign/CLayerEventBattleEndDetailWindow.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CItem.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/EventBattlefieldTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/MeritRewardRules.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/UpdateNode.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxRetainRef.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/scrollview/GxScrollView.h"

namespace {

constexpr const char* kMeritFont = "num_huo_dong_sheng_li.fnt";
constexpr float kBarFontSize = 28.0f;
constexpr float kPlateFontSize = 26.0f;
constexpr gx::gxColor3B kBlack{0, 0, 0};
constexpr gx::gxColor3B kWhite{255, 255, 255};
constexpr gx::gxColor3B kNewValue{157, 0, 8};
constexpr gx::gxColor3B kYellow{255, 204, 17};
constexpr gx::gxColor3B kCountColour{180, 0, 0};
// Its half size, 217.5 by 57.5, is where addRewardCells puts the first cell, which centres that
// cell in the view.
const gx::GxSize kRewardView(435.0f, 115.0f);
// Fields of the "6" record.
constexpr size_t kMeritField = 2;
// Indexes count from 0 in the record split at "#".
constexpr size_t kSpeedField = 3;
constexpr size_t kHandField = 4;
constexpr size_t kKillsField = 5;
constexpr size_t kRankField = 6;

// The anchor decides which part of the text sits on position: x 0 for the left edge, 0.5 for the
// middle, 1 for the right edge.
gx::GxLabelTTF* addText(gx::GxNode* parent, const std::string& text, float size, const gx::gxColor3B& colour,
                        const gx::GxPoint& position, const gx::GxPoint& anchor, int z = 0) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), CommonUtils::kDialogFont, size);
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label, z);
    return label;
}

// Visible from the start scale, then 0.9 and 1 in 0.04 s each.
void pop(gx::GxNode* node, float startScale) {
    node->setVisible(true);
    // The first scale action starts from the scale set here, so it must be set before the action
    // runs.
    node->setScale(startScale);
    node->runAction(gx::makeSequence(gx::GxScaleTo::create(0.04f, 0.9f), gx::GxScaleTo::create(0.04f, 1.0f)));
}

gx::GxLabelBMFont* meritFontLabel(const std::string& text, gx::GxTextAlignment alignment) {
    if (gx::GxLabelBMFont* label = gx::GxLabelBMFont::create(text.c_str(), kMeritFont, 23.0f, alignment)) {
        return label;
    }
    // Without its font the label shows nothing, and the screen still works.
    auto* empty = new gx::GxLabelBMFont();
    return gx::gxAutoreleaseIfInit(empty, empty->init());
}

}  // namespace

CLayerNewEventBattleEnd* CLayerNewEventBattleEnd::create(const std::string& record,
                                                         gx::GxObject* finishTarget,
                                                         gx::GxCallFuncSelector finish) {
    auto* screen = new CLayerNewEventBattleEnd();
    return gx::gxAutoreleaseIfInit(screen, screen->initWithRecord(record, finishTarget, finish));
}

CLayerNewEventBattleEnd::~CLayerNewEventBattleEnd() {
    // Gives back the reference taken in initWithRecord.
    gx::gxReleaseNull(m_finishTarget);
}

// The order of the three calls at the end matters: creditMerit sets the totals and the reward
// state that buildLayout draws from, and startIntro hides and animates nodes that buildLayout
// creates.
bool CLayerNewEventBattleEnd::initWithRecord(const std::string& record, gx::GxObject* finishTarget,
                                             gx::GxCallFuncSelector finish) {
    if (!GxLayer::init()) {
        return false;
    }
    // The target is retained because finish calls it only after the intro, when its creator may
    // have let go of it.
    gx::gxAssignRetained(m_finishTarget, finishTarget);
    m_finish = finish;
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    const std::vector<std::string> fields = splitString(record, "#");
    // A record that is too short gives 0 for each missing number. In "6#1#1500#20#30" the merit is
    // 1500, the speed score 20 and the hand score 30, while the rank is 0.
    const auto number = [&fields](size_t index) {
        return index < fields.size() ? stringToInt(fields[index]) : 0;
    };
    m_meritGained = number(kMeritField);
    m_speedScore = number(kSpeedField);
    m_handScore = number(kHandField);
    m_killText = kKillsField < fields.size() ? fields[kKillsField] : "";
    m_newRank = number(kRankField);
    // Booked on creation, not on confirming. Creating a second screen from the same record would
    // credit the points and grant the rewards again.
    creditMerit();
    buildLayout();
    startIntro();
    return true;
}

void CLayerNewEventBattleEnd::creditMerit() {
    DB_User* user = DB_User::getInstance();
    // The old points and rank are read before the setters below overwrite them; the bars show both
    // old and new.
    m_oldTotal = user->getCurEventPoints();
    m_newTotal = saturatingSum(m_oldTotal, m_meritGained);
    m_oldRank = user->getCurEventMyRank();
    const EventBattlefieldRecord* event = EventBattlefieldTable::getInstance()->find(user->getCurEventId());
    user->setCurEventPoints(m_newTotal);
    user->setCurEventMyRank(m_newRank);

    // An event the table lacks counts as one with an empty reward text.
    const MeritRewardsReached rewards = reachMeritRewards(
        parseMeritRewards(event ? event->getCreditLoot() : std::string()), m_oldTotal, m_newTotal);
    // 2 shows the reached rewards as cells, 0 says that the best reward is already taken, and
    // other values show how many points are missing to nextThreshold.
    m_rewardState = rewards.state;
    m_nextThreshold = rewards.nextThreshold;
    for (const MeritReward& reached : rewards.reached) {
        _ItemInfo reward;
        reward.itemId = reached.itemId;
        reward.count = reached.count;
        reward.value = static_cast<int>(user->getServerTime());
        m_reached.push_back(reward);
        // Grows in step with m_reached: addRewardCells reads both with the same index.
        m_reachedThresholds.push_back(reached.threshold);
        // Granted before anything is shown, so the player has the reward even if the animation is
        // cut short.
        BagManager::getInstance()->grantReward(reached.itemId, reward, "");
    }
}

void CLayerNewEventBattleEnd::buildLayout() {
    BattleEndParts::addDim(this, 178);
    m_container = gx::GxNode::create();
    // The middle of a 960 by 640 screen; positions of the container's children are offsets from
    // there.
    m_container->setPosition(gx::GxPoint(480.0f, 320.0f));
    addChild(m_container);

    gx::GxSprite* background =
        BattleEndParts::addPicture(m_container, "huo_dong_shen_li_bei_jing.png", gx::GxPoint(0.0f, -13.0f));
    m_background = background;
    // Light and flash are children of the background, so they grow with it when startIntro scales
    // it up from 0.25. Their negative order puts them behind it.
    gx::GxSprite* light =
        BattleEndParts::addPicture(background, "wu_jiang_chu_guang.png", gx::GxPoint(279.0f, 454.0f), -1);
    light->setScale(0.6f);
    gx::GxSprite* flash =
        BattleEndParts::addPicture(background, "wu_jiang_flash.png", gx::GxPoint(279.0f, 440.0f), -2);
    flash->setScale(0.8f);
    m_flash = flash;

    m_title =
        BattleEndParts::addPicture(m_container, "huo_dong_shen_li_zi.png", gx::GxPoint(0.0f, 220.0f), 2);
    m_meritBar = BattleEndParts::addPicture(m_container, "huo_dong_shen_li_bei_jing_3.png",
                                            gx::GxPoint(0.0f, 104.0f), 2);
    // This "0" stays on screen when no merit was gained, since updateScoreLabel leaves the label
    // alone then.
    m_meritLabel = meritFontLabel("0", gx::kGxTextAlignmentCenter);
    m_meritLabel->setPosition(gx::GxPoint(217.5f, 44.0f));
    m_meritBar->addChild(m_meritLabel, 2);
    m_totalBar = addBar("总战功", m_oldTotal, m_newTotal, 17.0f);
    m_rankBar = addBar("排名", m_oldRank, m_newRank, -45.0f);

    // The button gets no caption of its own. The two labels added below form one: black two units
    // lower, yellow above it.
    m_detailButton = CommonControls::ButtonNormal::create(
        "", gx::GxCallFunc::create(this, gx::gxSelector(&CLayerNewEventBattleEnd::onDetail)), 82.0f, 62.0f, 0,
        kButtonPriority + 1, 24);
    m_detailButton->setPosition(gx::GxPoint(389.5f, 36.5f));
    addText(m_detailButton, "详细", 24.0f, kBlack, gx::GxPoint(0.0f, -2.0f), gx::GxPoint(0.5f, 0.5f), 3);
    addText(m_detailButton, "详细", 24.0f, kYellow, gx::GxPoint(0.0f, 0.0f), gx::GxPoint(0.5f, 0.5f), 4);
    m_meritBar->addChild(m_detailButton, 3);

    m_confirmNode = gx::GxNode::create();
    m_confirmNode->setPosition(gx::GxPoint(0.0f, -217.0f));
    m_container->addChild(m_confirmNode, 2);
    m_confirmButton = CommonControls::ButtonNormal::create(
        "确定", gx::GxCallFunc::create(this, gx::gxSelector(&CLayerNewEventBattleEnd::onConfirm)), 224.0f,
        67.0f, 0, kButtonPriority + 1, 28);
    m_confirmNode->addChild(m_confirmButton);

    // Exactly one of m_rewardView and m_plate is created. The animation steps test the same state
    // before they touch either, so the state must not change after this.
    if (m_rewardState == 2) {
        addRewardCells();
    } else {
        addPlate();
    }
}

// The old value ends at 254.5 and the new one starts at 293.5, so long numbers grow away from the
// arrow between them. The bar is returned so that the intro can hide it and pop it in later.
gx::GxNode* CLayerNewEventBattleEnd::addBar(const char* caption, int oldValue, int newValue, float y) {
    gx::GxSprite* bar =
        BattleEndParts::addPicture(m_container, "huo_dong_shen_li_bei_jing_2.png", gx::GxPoint(0.0f, y), 2);
    addText(bar, caption, kBarFontSize, kBlack, gx::GxPoint(60.0f, 28.0f), gx::GxPoint(0.0f, 0.5f));
    addText(bar, intToString(oldValue), kBarFontSize, kBlack, gx::GxPoint(254.5f, 28.0f),
            gx::GxPoint(1.0f, 0.5f));
    BattleEndParts::addPicture(bar, "wu_jiang_xin_jian_tou.png", gx::GxPoint(272.5f, 28.0f));
    addText(bar, intToString(newValue), kBarFontSize, kNewValue, gx::GxPoint(293.5f, 28.0f),
            gx::GxPoint(0.0f, 0.5f));
    return bar;
}

void CLayerNewEventBattleEnd::addRewardCells() {
    m_rewardView = gx::extension::GxScrollView::create(kRewardView);
    m_rewardView->setDirection(gx::extension::kGxScrollViewDirectionHorizontal);
    m_rewardView->setClampOffset(true);
    m_rewardView->setTouchPriority(kButtonPriority);
    m_rewardView->setPosition(gx::GxPoint(-217.5f, -189.5f));
    m_container->addChild(m_rewardView, 10);
    // The width grows by one step per reward: three rewards give 3 * kCellStep + 50. The height
    // equals the view's, so there is nothing to scroll vertically.
    m_rewardView->setContentSize(
        gx::GxSize(kCellStep * static_cast<float>(m_reached.size()) + 50.0f, kRewardView.height));
    m_rewardView->setContentOffset(gx::GxPoint(0.0f, 0.0f));
    for (size_t i = 0; i < m_reached.size(); ++i) {
        const _ItemInfo& reward = m_reached[i];
        // Cell i lies i steps to the right of the view's centre, so an offset of -kCellStep * i,
        // as set in advanceCell, brings it exactly to that centre.
        gx::GxSprite* cell =
            BattleEndParts::addPicture(m_rewardView->getContainer(), "huo_dong_shen_li_bei_jing_1.png",
                                       gx::GxPoint(kCellStep * static_cast<float>(i) + 217.5f, 57.5f));
        if (CItemAvatar* icon = CItemAvatar::create(reward.itemId, -1, true, false, kRewardIconPriority)) {
            icon->setPosition(gx::GxPoint(154.0f, 37.0f));
            icon->setScale(0.7f);
            cell->addChild(icon);
        }
        gx::GxLabelBMFont* threshold =
            meritFontLabel(intToString(m_reachedThresholds[i]), gx::kGxTextAlignmentLeft);
        threshold->setScale(0.55f);
        threshold->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
        threshold->setPosition(gx::GxPoint(24.0f, 53.0f));
        cell->addChild(threshold);
        const CItem* item = ItemTable::getInstance()->find(reward.itemId);
        // A reward without an item record is labelled with its id. The label is kept because the
        // count's position depends on its width.
        gx::GxLabelTTF* name =
            addText(cell, item ? item->getName() : intToString(reward.itemId), kPlateFontSize, kBlack,
                    gx::GxPoint(200.0f, 47.5f), gx::GxPoint(0.0f, 0.5f));
        // A single item shows no count. The count starts 7 units after the name: the name begins
        // at 200, so with a width of 80 the count begins at 287.
        if (reward.count >= 2) {
            addText(cell, "X" + formatWan(reward.count), kPlateFontSize, kCountColour,
                    gx::GxPoint(207.0f + name->getContentSize().width, 47.5f), gx::GxPoint(0.0f, 0.5f));
        }
        // Cells wait hidden for their turn: showRewards reveals the first and advanceCell the
        // others.
        cell->setVisible(false);
        m_cells.push_back(cell);
    }
    m_rewardView->setVisible(false);
}

// Each text is drawn twice, black at y 19 and then coloured at y 21, which gives it a shadow.
void CLayerNewEventBattleEnd::addPlate() {
    gx::GxSprite* plate = BattleEndParts::addPicture(m_container, "huo_dong_shen_li_bei_jing_4.png",
                                                     gx::GxPoint(0.0f, -131.5f), 2);
    m_plate = plate;
    if (m_rewardState == 0) {
        addText(plate, "最好的奖励已经被你拿走了!", kPlateFontSize, kBlack, gx::GxPoint(203.0f, 19.0f),
                gx::GxPoint(0.5f, 0.5f));
        addText(plate, "最好的奖励已经被你拿走了!", kPlateFontSize, kWhite, gx::GxPoint(203.0f, 21.0f),
                gx::GxPoint(0.5f, 0.5f));
    } else {
        // With a new total of 1200 and the next threshold at 2000 the yellow part reads 800.
        const std::pair<std::string, gx::gxColor3B> parts[] = {
            {"还差", kWhite},
            {intToString(m_nextThreshold - m_newTotal), kYellow},
            {"战功获得新的奖励", kWhite}};
        // Each part starts where the one before ended: widths of 52 and 45 put the three parts at
        // 63, 115 and 160. Only the upper label is measured, as its shadow has the same text and
        // size.
        float x = 63.0f;
        for (const auto& [text, colour] : parts) {
            addText(plate, text, kPlateFontSize, kBlack, gx::GxPoint(x, 19.0f), gx::GxPoint(0.0f, 0.5f));
            gx::GxLabelTTF* upper =
                addText(plate, text, kPlateFontSize, colour, gx::GxPoint(x, 21.0f), gx::GxPoint(0.0f, 0.5f));
            x += upper->getContentSize().width;
        }
    }
    plate->setVisible(false);
}

// Runs a step once after the delay, as an action of this layer. The steps form a chain: one that
// schedules nothing and does not call finish would end the intro without telling the target.
void CLayerNewEventBattleEnd::after(float seconds, void (CLayerNewEventBattleEnd::*step)()) {
    runAction(gx::makeSequence(gx::GxDelayTime::create(seconds),
                               gx::GxCallFunc::create(this, gx::gxSelector(step))));
}

// Sets the start state and the first timings. The background is done after 0.32 s (0.16 + 0.08 +
// 0.08), the title after 0.36 s (0.2 + 0.12 + 0.04), and the merit bar appears at 0.52 s, which
// starts the chain of steps.
void CLayerNewEventBattleEnd::startIntro() {
    for (gx::GxNode* node : {static_cast<gx::GxNode*>(m_meritLabel), static_cast<gx::GxNode*>(m_detailButton),
                             m_totalBar, m_rankBar, m_confirmNode}) {
        node->setVisible(false);
    }
    // The bar is made transparent instead of hidden, and its fade-in brings it back. Its label and
    // button are hidden separately above, as each has its own moment to appear.
    static_cast<gx::GxSprite*>(m_meritBar)->setOpacity(0);

    auto* background = static_cast<gx::GxSprite*>(m_background);
    background->setScale(0.25f);
    background->setOpacity(0);
    background->runAction(
        gx::makeSequence(gx::makeSpawn(gx::GxScaleTo::create(0.16f, 1.1f), gx::GxFadeIn::create(0.16f)),
                         gx::GxScaleTo::create(0.08f, 0.9f), gx::GxScaleTo::create(0.08f, 1.0f)));
    auto* title = static_cast<gx::GxSprite*>(m_title);
    title->setOpacity(0);
    title->setScale(3.0f);
    title->runAction(
        gx::makeSequence(gx::GxDelayTime::create(0.2f),
                         gx::makeSpawn(gx::GxScaleTo::create(0.12f, 0.9f), gx::GxFadeIn::create(0.12f)),
                         gx::GxScaleTo::create(0.04f, 1.0f)));
    BattleEndParts::turnForever(static_cast<gx::GxSprite*>(m_flash));
    // A fade of zero length shows the bar at once; the call after it starts the counting.
    m_meritBar->runAction(
        gx::makeSequence(gx::GxDelayTime::create(0.52f), gx::GxFadeIn::create(0.0f),
                         gx::GxCallFunc::create(this, gx::gxSelector(&CLayerNewEventBattleEnd::showMerit))));
}

void CLayerNewEventBattleEnd::showMerit() {
    m_meritLabel->setVisible(true);
    updateScoreLabel(m_meritLabel, 0, m_meritGained, 0.3f);
    // The count takes 0.3 s, so the detail button appears 0.06 s before it ends.
    after(0.24f, &CLayerNewEventBattleEnd::showDetailButton);
}

void CLayerNewEventBattleEnd::showDetailButton() {
    pop(m_detailButton, 1.1f);
    after(0.2f, &CLayerNewEventBattleEnd::showBars);
}

// Both bars pop in the same frame: showRankBar is called directly, without a delay.
void CLayerNewEventBattleEnd::showBars() {
    pop(m_totalBar, 1.2f);
    showRankBar();
}

void CLayerNewEventBattleEnd::showRankBar() {
    pop(m_rankBar, 1.2f);
    after(0.36f, &CLayerNewEventBattleEnd::showRewards);
}

// State 2 must come with at least one reached reward, because the first cell is taken without a
// test.
void CLayerNewEventBattleEnd::showRewards() {
    if (m_rewardState == 2) {
        m_rewardView->setVisible(true);
        pop(m_cells.front(), 1.2f);
    } else {
        pop(m_plate, 1.2f);
    }
    showConfirm();
}

// The confirm button appears while the cells may still be stepping. Without cells there is nothing
// left to play, so finish is called right away.
void CLayerNewEventBattleEnd::showConfirm() {
    pop(m_confirmNode, 1.1f);
    if (m_rewardState == 2) {
        m_cellIndex = 0;
        after(1.2f, &CLayerNewEventBattleEnd::nextCell);
    } else {
        finish();
    }
}

void CLayerNewEventBattleEnd::nextCell() {
    if (m_cellIndex >= m_cells.size()) {
        return;
    }
    gx::GxNode* cell = m_cells[m_cellIndex];
    cell->setScale(0.9f);
    cell->runAction(gx::GxScaleTo::create(0.08f, 1.0f));
    after(0.04f, &CLayerNewEventBattleEnd::advanceCell);
}

void CLayerNewEventBattleEnd::advanceCell() {
    if (m_cellIndex + 1 >= m_cells.size()) {
        finish();
        return;
    }
    ++m_cellIndex;
    // Revealed before the scroll starts, so that the cell is seen sliding in.
    m_cells[m_cellIndex]->setVisible(true);
    m_rewardView->setContentOffsetInDuration(gx::GxPoint(-kCellStep * static_cast<float>(m_cellIndex), 0.0f),
                                             0.12f);
    after(0.12f, &CLayerNewEventBattleEnd::nextCell);
}

void CLayerNewEventBattleEnd::finish() {
    if (m_finished) {
        return;
    }
    // Set before the call, so that a target which leads back here does not get a second one.
    m_finished = true;
    if (m_finishTarget && m_finish) {
        (m_finishTarget->*m_finish)();
    }
}

// Counts the label up over the given time with a helper node that removes itself at the end. From
// 0 with 1500 in 0.3 s the speed is 5000 a second, so 0.1 s shows 500.
void CLayerNewEventBattleEnd::updateScoreLabel(gx::GxLabelBMFont* label, unsigned int start, int amount,
                                               float duration) {
    if (amount <= 0) {
        // Nothing counts: the label keeps its text.
        return;
    }
    // Added in 64 bits, where the sum cannot overflow, and then capped at INT_MAX.
    const int64_t from = start;
    const int64_t to = std::min<int64_t>(from + amount, INT_MAX);
    // The lower bound avoids a division by zero. With a duration of 0 the first frame already
    // writes the end value.
    const double speed = static_cast<double>(amount) / std::max(duration, 1e-6f);
    CommonUtils::UpdateNode* counter = CommonUtils::UpdateNode::create();
    // Keeps the label alive as long as the callback exists. The counter is captured as a plain
    // pointer, since a counted reference to the node that holds the callback would keep that node
    // alive for good.
    gx::GxRetainRef held(label);
    // The node calls a copy of its callback each frame: the time passed lives outside it.
    auto elapsed = std::make_shared<float>(0.0f);
    counter->setUpdateCallback([counter, held, from, to, speed, duration, elapsed](float dt) {
        *elapsed += dt;
        // The last frame writes the exact end value, not one rounded down from the elapsed time.
        int64_t value = to;
        const bool done = *elapsed >= duration;
        if (!done) {
            value = std::max<int64_t>(static_cast<int64_t>(std::floor(from + *elapsed * speed)), 0);
            value = std::min(value, to);
        }
        static_cast<gx::GxLabelBMFont*>(held.get())->setString(int64ToString(value).c_str());
        if (done) {
            // The counter may be destroyed here, so nothing may use it after this call.
            counter->removeFromParentAndCleanup(true);
        }
    });
    m_container->addChild(counter);
}

// The window is added to the scene's page, not to this screen, with an order just below the
// highest possible. Passing kButtonPriority puts its touches before this screen's buttons. If
// either the window or the page is missing, the tap does nothing.
void CLayerNewEventBattleEnd::onDetail() {
    CLayerEventBattleEndDetailWindow* detail = CLayerEventBattleEndDetailWindow::create(
        NewBattleData::getInstance()->getStageId(), m_killText, m_speedScore, m_handScore, kButtonPriority);
    gx::GxNode* page = WindowManager::getInstance()->getCurrentSceneNode();
    if (detail && page) {
        page->addChild(detail, INT_MAX - 1);
    }
}

void CLayerNewEventBattleEnd::onConfirm() {
    CAudio::getInstance()->playEffect("click_normal");
    // Removal may drop the last other reference to this screen while its own method is still
    // running; this one holds it until the method returns.
    gx::GxRetainRef self(this);
    removeFromParentAndCleanup(true);
}
