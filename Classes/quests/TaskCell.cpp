/*
 * Builds and runs a task row whose content and button route the subclasses supply. init creates
 * the view once; fill later writes a task's texts, icon and rewards into it and picks the look
 * through isCompletable, which asks TaskManager by task id. handIn sends the task through
 * TaskManager::finishTask, and an accepted reply grants the loot before the subclass's callback
 * hears the result. The stage openings pack a stage's position into window arguments. fill has to
 * run before the row enters the scene for the entrance movement to play.
 */
#include "Classes/quests/TaskCell.h"

#include <cmath>

#include "Classes/battle/PVEManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/QuestConfigRecord.h"
#include "Classes/data/QuestTable.h"
#include "Classes/quests/GameEventCell.h"
#include "Classes/quests/TaskRewards.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/BaseItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxBool.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxRetainRef.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayer.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

constexpr const char* kFont = "Arial-BoldMT";
constexpr const char* kPlaceholderIcon = "110008_icon.png";
constexpr const char* kClaimMarker = "ren_wu_ling_jiang_li_biao.png";
constexpr const char* kGoUp = "wu_jiang_xin_an_niu_up.png";
constexpr const char* kGoDown = "wu_jiang_xin_an_niu_down.png";
constexpr const char* kReadyBackground = "ahuo_dong_zhan_gong_bei_jing.png";
constexpr const char* kReadyStrip = "ahuo_dong_zhan_gong_bei_jing_1.png";
constexpr const char* kPlainBackground = "huo_dong_pai_ming_bei_3.png";
constexpr const char* kPlainStrip = "huo_dong_pai_ming_xiao_4.png";
const gx::gxColor3B kBrown{154, 69, 15};
const gx::gxColor3B kBlack{0, 0, 0};
const gx::gxColor3B kWhite{255, 255, 255};
const gx::GxSize kStripSize(329.0f, 35.0f);
const gx::GxPoint kStripPlace(-48.0f, 30.5f);
constexpr float kIconWidth = 90.0f;
constexpr float kRewardIconWidth = 25.0f;
constexpr float kRewardGap = 20.0f;
constexpr float kEntranceStep = 0.04f;
constexpr float kEntranceTime = 0.08f;

// Scales both axes alike from the unscaled width: a picture 45 points wide gets scale 2 for a
// width of 90. A node without width keeps its scale, which avoids a division by zero.
void scaleToWidth(gx::GxNode* node, float width) {
    const float own = node->getContentSize().width;
    if (own > 0.0f) {
        node->setScale(width / own);
    }
}

gx::GxLabelTTF* label(const char* text, float size, const gx::gxColor3B& colour) {
    gx::GxLabelTTF* made = gx::GxLabelTTF::create(text, kFont, size);
    made->setColor(colour);
    return made;
}

// Daily ids and main ids live in separate tables. The result can be null, which onHandInAccepted
// checks.
const QuestConfigRecord* rowOf(int questId) {
    const QuestTable* table = QuestTable::getInstance();
    return BaseTaskInfo::isDailyId(questId) ? table->findDailyQuest(questId) : table->findQuest(questId);
}

}  // namespace

gx::gxFontDefinition TaskCell::shadowedFont(int size, const gx::gxColor3B& fill, const gx::GxSize& offset) {
    gx::gxFontDefinition font;
    font.m_fontName = kFont;
    font.m_fontSize = size;
    font.m_fontFillColor = fill;
    font.m_shadow.m_shadowEnabled = true;
    font.m_shadow.m_shadowOffset = offset;
    font.m_shadow.m_shadowBlur = 1.0f;
    font.m_shadow.m_shadowOpacity = 1.0f;
    return font;
}

bool TaskCell::init(BaseTaskInfo* task, int touchPriority) {
    if (!initWithTouchSize(gx::GxSize(kWidth, kHeight))) {
        return false;
    }
    m_task = task;
    // Has to precede initView, which gives the go button a priority derived from the row's own.
    setTouchPriority(touchPriority);
    armEventRowTouches(this, &m_moved, [this] { postSelect(); });
    initView();
    return true;
}

// Builds the tree once with sample texts that fill replaces. The row's direct children sit at z 2
// because setBackgrounds later adds the background at z 0 and the strip at z 1 beneath them.
void TaskCell::initView() {
    // The name: white with a shadow a point down and left.
    const gx::gxFontDefinition titleFont = shadowedFont(26, kWhite, gx::GxSize(-1.0f, -1.0f));
    m_title = gx::GxLabelTTF::createWithFontDefinition("月卡奖励", titleFont);
    m_title->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    m_title->setPosition(gx::GxPoint(-198.5f, 28.5f));
    addChild(m_title, 2);

    m_description = label("购买月卡，每天领取120钻石", 22, kBlack);
    m_description->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    m_description->setPosition(gx::GxPoint(-200.5f, -5.5f));
    addChild(m_description, 2);

    // The holder keeps the icon's place, so fill can swap the picture by clearing the holder's
    // children without positioning the new one.
    m_iconHolder = gx::GxNode::create();
    m_iconHolder->setPosition(gx::GxPoint(-260.5f, -1.0f));
    gx::GxSprite* placeholder = gx::GxSprite::create(kPlaceholderIcon);
    scaleToWidth(placeholder, kIconWidth);
    m_iconHolder->addChild(placeholder);
    addChild(m_iconHolder, 2);

    // Groups the go button and the progress text, so that one setVisible call hides both when the
    // claim marker takes their place.
    m_progressGroup = gx::GxNode::create();
    addChild(m_progressGroup, 2);
    m_goButton = GxControlButton::create(GxScale9Sprite::create(kGoUp));
    m_goButton->setBackgroundSpriteForState(GxScale9Sprite::create(kGoDown),
                                            gx::extension::GxControlStateHighlighted);
    m_goButton->setPreferredSize(gx::GxSize(100.0f, 60.0f));
    m_goButton->setZoomOnTouchDown(false);
    m_goButton->setTouchPriority(childPriority());
    m_goButton->setPosition(gx::GxPoint(234.5f, -27.5f));
    m_goButton->addTargetWithActionForControlEvents(this, gxSelector(&TaskCell::onGo),
                                                    gx::extension::GxControlEventTouchUpInside);
    m_progressGroup->addChild(m_goButton);
    m_goLabel = label(kGoCaption, 30, kWhite);
    // Half of the button's preferred 100 by 60 size, which centres the caption on it.
    m_goLabel->setPosition(gx::GxPoint(50.0f, 30.0f));
    m_goButton->addChild(m_goLabel, 10);
    m_progress = label("1/2", 22, kBrown);
    m_progress->setPosition(gx::GxPoint(235.5f, 21.34f));
    m_progressGroup->addChild(m_progress);

    gx::GxLabelTTF* caption = label("奖励", 26, kBrown);
    caption->setPosition(gx::GxPoint(-176.5f, -38.66f));
    addChild(caption, 2);
    m_rewards = gx::GxNode::create();
    m_rewards->setPosition(gx::GxPoint(-120.0f, -38.66f));
    addChild(m_rewards, 2);

    m_claimMarker = gx::GxSprite::create(kClaimMarker);
    m_claimMarker->setPosition(gx::GxPoint(219.5f, -0.5f));
    m_claimMarker->setVisible(false);
    addChild(m_claimMarker, 2);
}

// Hiding the group hides the go button too, even when fill has just made the button itself visible
// for a caption.
void TaskCell::showCompletable() {
    setBackgrounds(kReadyBackground, kReadyStrip);
    m_progressGroup->setVisible(false);
    m_claimMarker->setVisible(true);
}

void TaskCell::showInProgress() {
    setBackgrounds(kPlainBackground, kPlainStrip);
    m_progressGroup->setVisible(true);
    m_claimMarker->setVisible(false);
}

// Swaps the sprites instead of changing their pictures. On the first call both members are null
// and nothing is removed; afterwards the old pair has to go, or the sprites would pile up with
// each look change.
void TaskCell::setBackgrounds(const char* background, const char* strip) {
    for (GxScale9Sprite* old : {m_background, m_strip}) {
        if (old) {
            old->removeFromParentAndCleanup(true);
        }
    }
    m_background = GxScale9Sprite::create(background);
    m_background->setPreferredSize(gx::GxSize(kWidth, kHeight));
    addChild(m_background, 0);
    m_strip = GxScale9Sprite::create(strip);
    m_strip->setPreferredSize(kStripSize);
    m_strip->setPosition(kStripPlace);
    addChild(m_strip, 1);
    m_backgroundName = background;
    m_stripName = strip;
}

// Lays the loot out from x 0, advancing by each label's measured width. The first icon is centred
// at 0 and its count starts at 25; if that count is 40.5 wide, the next icon is centred at
// floor(25 + 40.5 + 20) = 85. Rounding down keeps the positions on whole points.
void TaskCell::showRewards(const std::string& loot) {
    m_rewards->removeAllChildren();
    float x = 0.0f;
    for (const auto& [code, amount] : TaskRewards::parseLootList(loot)) {
        // An item the table lacks shows the avatar's empty plate: the server grants it all the same.
        BaseItemAvatar* icon = BaseItemAvatar::create(code);
        if (icon) {
            scaleToWidth(icon, kRewardIconWidth);
            icon->setPosition(gx::GxPoint(x, 0.0f));
            m_rewards->addChild(icon);
        }
        // Outside the icon check, so a reward without an icon still shows its count and takes up
        // its place.
        const float labelX = std::floor(x + kRewardIconWidth);
        gx::GxLabelTTF* count = label(("X " + std::to_string(amount)).c_str(), 25, kBrown);
        count->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
        count->setPosition(gx::GxPoint(labelX, 0.0f));
        m_rewards->addChild(count);
        x = std::floor(labelX + count->getContentSize().width + kRewardGap);
    }
}

// Computed at each call, so the answer can change while the row is shown. A task that has left
// TaskManager's lists is no longer completable, though the row still holds its record.
bool TaskCell::isCompletable() const {
    return m_task && TaskManager::getInstance()->canFinishTask(m_task->id);
}

void TaskCell::fill(BaseTaskInfo* task, const QuestConfigRecord* row, int rowIndex,
                    const std::string& progress, const std::string& goCaption) {
    // Set before the look is chosen below, since isCompletable reads m_task. A null config row is
    // allowed and leaves the texts, the picture and the rewards empty.
    m_task = task;
    m_title->setString(row ? row->getName().c_str() : "");
    m_description->setString(row ? row->getText().c_str() : "");
    m_progress->setString(progress.c_str());

    m_iconHolder->removeAllChildren();
    const std::string icon = row ? row->getIcon() : std::string("0");
    gx::GxNode* picture = nullptr;
    // "0" means no icon of its own: the first loot item's avatar stands in, and with no loot
    // either the holder stays empty.
    if (icon != "0") {
        picture = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(icon.c_str()));
    } else if (const auto loot = TaskRewards::parseLootList(row ? row->getLoot() : ""); !loot.empty()) {
        picture = BaseItemAvatar::create(loot.front().first);
    }
    if (picture) {
        scaleToWidth(picture, kIconWidth);
        m_iconHolder->addChild(picture);
    }

    m_goButton->setVisible(!goCaption.empty());
    m_goLabel->setString(goCaption.c_str());
    if (isCompletable()) {
        showCompletable();
    } else {
        showInProgress();
    }
    // onEnter reads this, so an index set after the row has entered plays no movement until it
    // enters again.
    m_rowIndex = rowIndex;
    showRewards(row ? row->getLoot() : "");
}

// Starts the row one row width to the right and slides it back, each row a little later than the
// one above. Row 3 waits 3 * 0.04 = 0.12 s, moves for 0.08 s and is in place after 0.2 s.
void TaskCell::onEnter() {
    ButtonNode::onEnter();
    if (m_rowIndex < 0 || m_rowIndex > kLastAnimatedRow) {
        return;
    }
    // Read before the shift, because it is where the movement has to end.
    const gx::GxPoint place = getPosition();
    setPositionX(place.x + kWidth);
    runAction(gx::makeSequence(gx::GxDelayTime::create(kEntranceStep * static_cast<float>(m_rowIndex)),
                               gx::GxMoveTo::create(kEntranceTime, place)));
}

// Does nothing when the task cannot be handed in. Refusals by finishTask arrive at once: a second
// tap during a pending request gives TASK_ALREADY_SENT.
void TaskCell::handIn(void (*answered)(TaskCell* cell, int questId, TaskErrorType result)) {
    if (!isCompletable()) {
        return;
    }
    // The row is held until the reply, which does its work whether or not the row is still shown.
    TaskManager::getInstance()->finishTask(
        m_task->id, [held = gx::GxRetainPtr<TaskCell>(this), answered](int questId, TaskErrorType result) {
            if (result == TASK_OK) {
                // The config row is looked up by id because the task's record may already have
                // left the lists. The loot is granted before answered runs, so the callback can
                // refill the row for another task.
                onHandInAccepted(rowOf(questId));
            }
            answered(held.get(), questId, result);
        });
}

// Static, so it depends on no row's state. Without a config row there is no loot to read, and
// neither the grant nor the level-up popup happens.
void TaskCell::onHandInAccepted(const QuestConfigRecord* row) {
    if (!row) {
        return;
    }
    TaskRewards::grantAndShow(TaskRewards::claimedTitle(row->getName()), row->getLoot());
    if (!DB_User::getInstance()->hasLevelUpInfo()) {
        return;
    }
    WindowManager* windows = WindowManager::getInstance();
    const WindowFactory levelUp = WindowManager::factoryOf(GameWindow::BattleEndLevelUp);
    gx::GxNode* page = windows->getCurrentSceneNode();
    // The factory is called just when there is also a page to hold the popup, so none is created
    // without a parent.
    if (gx::GxLayer* popup = levelUp && page ? levelUp(nullptr, 0) : nullptr) {
        page->addChild(popup);
    }
}

void TaskCell::openStage(const StageState* state) {
    openStageOfList(state, 0);
}

void TaskCell::openEliteStage(const StageState* state) {
    openStageOfList(state, 1);
}

// Shared by both openings, which differ in the list number alone: 0 for normal, 1 for elite. A
// closed stage ends in the toast and pushes no window.
void TaskCell::openStageOfList(const StageState* state, int list) {
    if (!state) {
        return;
    }
    if (!state->open) {
        toast(kStageClosed);
        return;
    }
    gx::GxArray* args = gx::GxArray::create();
    // The window gets its arguments by position, so the order matters. Stage index 2 of campaign 5
    // on the normal list gives 5, 0, 2, 4 and then true.
    for (int value : {state->campaignId, list, state->index, kStageSelectEntry}) {
        args->addObject(gx::GxInteger::create(value));
    }
    args->addObject(gx::GxBool::create(true));
    WindowManager::getInstance()->pushWindowHidingTop(WindowManager::factoryOf(GameWindow::BattleSelect),
                                                      args);
}

void TaskCell::toast(const std::string& text) const {
    WindowManager::getInstance()->showToast(text);
}

// Relative to the row's own priority, so the button keeps its place before the row whatever
// priority is passed to init.
int TaskCell::childPriority() const {
    return CommonUtils::priorityBefore(getTouchPriority(), 1);
}
