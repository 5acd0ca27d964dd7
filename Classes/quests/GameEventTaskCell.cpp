/*
 * Builds a task row's nodes once and fills them for a given task, so that refresh can show another
 * task in the same nodes. Readiness, progress and target come from GameEventsManager, the name and
 * loot from EventConfigTable. A tap on the claim button goes through postSelect to the manager's
 * finishTask, and the answer comes back to the static onClaimAnswered. That function works from
 * its arguments alone, because the row may show another task or have left the screen by then.
 */
#include "Classes/quests/GameEventTaskCell.h"

#include <utility>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/EventConfigTable.h"
#include "Classes/data/EventQuestRecord.h"
#include "Classes/quests/GameEventCell.h"
#include "Classes/quests/TaskRewards.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxRetainRef.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

constexpr const char* kFont = "Arial-BoldMT";
constexpr const char* kReadyUp = "wu_jiang_xin_an_huang_up.png";
constexpr const char* kReadyDown = "wu_jiang_xin_an_huang_down.png";
constexpr const char* kNotReady = "wu_jiang_xin_an_niu_hui.png";
const gx::gxColor3B kReadyColour{255, 204, 17};
const gx::gxColor3B kWhite{255, 255, 255};
const gx::gxColor3B kBrown{154, 69, 15};
constexpr float kRewardStep = 85.0f;
constexpr float kRewardScale = 0.8f;
// Seconds of extra delay per row: row 0 starts at once, row 4 after 0.16, so with the 0.08 of the
// slide itself the last row rests after 0.24.
constexpr float kSlideStep = 0.04f;
constexpr float kSlideTime = 0.08f;
// Where the table puts a row, and how far right an entering row starts.
constexpr float kRowX = 281.5f;
constexpr float kSlideFrom = 2.0f * GameEventTaskCell::kWidth;
constexpr const char* kNotReadyText = "任务未完成";
constexpr const char* kUndefinedError = "领取导常,未定义错误";
GxScale9Sprite* picture(const char* name) {
    return GxScale9Sprite::create(name);
}

gx::GxLabelTTF* label(const char* text, float size) {
    return gx::GxLabelTTF::create(text, kFont, size);
}

}  // namespace

GameEventTaskCell* GameEventTaskCell::create(int taskId, int touchPriority) {
    auto* cell = new GameEventTaskCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(taskId, touchPriority));
}

bool GameEventTaskCell::init(int taskId, int touchPriority) {
    if (!initWithTouchSize(gx::GxSize(kWidth, kHeight))) {
        return false;
    }
    m_taskId = taskId;
    // Has to come before buildLayout, which derives the claim button's priority from
    // getTouchPriority().
    setTouchPriority(touchPriority);
    // No tapped action is passed: a claim starts from the claim button, not from a tap on the row.
    armEventRowTouches(this, &m_moved, nullptr);
    buildLayout();
    // With -1 a new row enters in place until a later refresh gives it an index.
    refresh(taskId, -1);
    return true;
}

// Places the children around the row's centre: a position is a distance from the left or bottom
// edge less half the width or height. The strip, for example, lies at 24 - 281.5 = -257.5 and 102
// - 66 = 36. Where h / 2 comes first, the distance is measured down from the top edge. Runs once
// from init; refresh relies on the nodes made here.
void GameEventTaskCell::buildLayout() {
    const float w = kWidth;
    const float h = kHeight;
    GxScale9Sprite* background = picture("huo_dong_pai_ming_bei_2.png");
    background->setPreferredSize(gx::GxSize(w, h));
    addChild(background, 0);
    GxScale9Sprite* strip = picture("you_xiang_bei_hong_3.png");
    strip->setPreferredSize(gx::GxSize(329.0f, 35.0f));
    strip->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    strip->setPosition(gx::GxPoint(24.0f - w / 2.0f, 102.0f - h / 2.0f));
    addChild(strip, 1);

    // The text is only a placeholder; the refresh at the end of init replaces it.
    m_name = label("月卡奖励", 26);
    m_name->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    m_name->setHorizontalAlignment(gx::kGxTextAlignmentLeft);
    m_name->enableShadow(gx::GxSize(-1.0f, -1.0f), 1.0f, 1.0f, true);
    m_name->setPosition(gx::GxPoint(39.0f - w / 2.0f, 102.0f - h / 2.0f));
    addChild(m_name, 2);

    gx::GxLabelTTF* caption = label("奖励", 26);
    caption->setColor(kBrown);
    caption->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    caption->setPosition(gx::GxPoint(30.0f - w / 2.0f, -19.66f));
    addChild(caption, 2);

    // A node of its own for the reward icons, so that showRewards can remove all of its children
    // without touching the caption or the button.
    m_rewards = gx::GxNode::create();
    m_rewards->setPosition(gx::GxPoint(120.0f - w / 2.0f, -31.66f));
    addChild(m_rewards, 2);

    m_claimButton = GxControlButton::create(picture(kNotReady));
    m_claimButton->setPreferredSize(gx::GxSize(100.0f, 60.0f));
    m_claimButton->setZoomOnTouchDown(false);
    m_claimButton->setTouchPriority(CommonUtils::priorityBefore(getTouchPriority(), 1));
    m_claimButton->setPosition(gx::GxPoint(496.0f - w / 2.0f, h / 2.0f - 90.5f));
    m_claimButton->addTargetWithActionForControlEvents(this, gxSelector(&GameEventTaskCell::postSelect),
                                                       gx::extension::GxControlEventTouchUpInside);
    addChild(m_claimButton, 2);
    m_claimLabel = label("领奖", 26);
    m_claimLabel->enableShadow(gx::GxSize(1.0f, -1.0f), 1.0f, 1.0f, true);
    // The centre of the 100 by 60 button, in the button's own coordinates.
    m_claimLabel->setPosition(gx::GxPoint(50.0f, 30.0f));
    m_claimButton->addChild(m_claimLabel, 2);

    m_progress = label("", 22);
    m_progress->setColor(kBrown);
    m_progress->setPosition(gx::GxPoint(499.0f - w / 2.0f, h / 2.0f - 30.66f));
    addChild(m_progress, 2);
}

// Only stores rowIndex; onEnter is what reads it. For a row to slide in, this must be called
// before the row enters the scene.
void GameEventTaskCell::refresh(int taskId, int rowIndex) {
    m_taskId = taskId;
    m_rowIndex = rowIndex;
    GameEventsManager* events = GameEventsManager::getInstance();
    const bool ready = events->canFinishTask(taskId);
    // A task that is not ready gets the grey picture for both states, but the button is not
    // disabled: the tap must still reach postSelect, which answers with the toast.
    m_claimButton->setBackgroundSpriteForState(picture(ready ? kReadyUp : kNotReady),
                                               gx::extension::GxControlStateNormal);
    m_claimButton->setBackgroundSpriteForState(picture(ready ? kReadyDown : kNotReady),
                                               gx::extension::GxControlStateHighlighted);
    // Set again because the backgrounds above have just been replaced by new sprites.
    m_claimButton->setPreferredSize(gx::GxSize(100.0f, 60.0f));
    m_claimLabel->setColor(ready ? kReadyColour : kWhite);
    const EventQuestRecord* row = EventConfigTable::getInstance()->findEventQuest(taskId);
    showRewards(row ? row->getLoot() : std::string());
    m_name->setString(row ? row->getText().c_str() : "");
    const int target = events->getTaskTarget(taskId);
    // Capped for display, since a level or score can run past the target: level 35 for a target of
    // 30 shows "30/30".
    const int progress = std::min(events->getTaskProgress(taskId), target);
    m_progress->setString((intToString(progress) + "/" + intToString(target)).c_str());
}

void GameEventTaskCell::showRewards(const std::string& loot) {
    // Clears the previous task's icons, so repeated refreshes do not pile them up.
    m_rewards->removeAllChildren();
    float x = 0.0f;
    for (const auto& [code, amount] : TaskRewards::parseLootList(loot)) {
        CItemAvatar* avatar = CItemAvatar::create(code, -1, true, false, CItemAvatar::kDefaultPriority);
        if (avatar) {
            avatar->setScale(kRewardScale);
            avatar->setCount(amount);
            avatar->setPosition(gx::GxPoint(x, 0.0f));
            m_rewards->addChild(avatar);
        }
        // Advances even when no avatar could be made. Three rewards stand at 0, 85 and 170, and if
        // the second fails, the third stays at 170 with a gap before it.
        x += kRewardStep;
    }
}

void GameEventTaskCell::onEnter() {
    ButtonNode::onEnter();
    if (m_rowIndex >= 0 && m_rowIndex <= kLastAnimatedRow) {
        // The move below is relative, so the start must be set first: 1126 + (281.5 - 1126) ends
        // at 281.5. Only x is changed; y stays where the row was put. Rows outside the range keep
        // their whole position.
        setPositionX(kSlideFrom);
        runAction(gx::makeSequence(gx::GxDelayTime::create(kSlideStep * static_cast<float>(m_rowIndex)),
                                   gx::GxMoveBy::create(kSlideTime, gx::GxPoint(kRowX - kSlideFrom, 0.0f))));
    }
}

void GameEventTaskCell::postSelect(gx::GxObject*, unsigned int) {
    // Asked again at the tap rather than taken from the button's last colour, as a push or a
    // hand-in may have changed the answer since refresh.
    if (!GameEventsManager::getInstance()->canFinishTask(m_taskId)) {
        WindowManager::getInstance()->showToast(kNotReadyText);
        return;
    }
    // Must come before finishTask, which can call back before it returns when it refuses locally;
    // the unlock would otherwise run ahead of its lock.
    CommonUtils::lockTouches();
    // The answer does its work whether or not the row is still shown; the row is held until then.
    GameEventsManager::getInstance()->finishTask(
        m_taskId, [held = gx::GxRetainRef(this)](int taskId, GameEventTaskErrorType error, std::string loot) {
            onClaimAnswered(taskId, error, loot);
        });
}

void GameEventTaskCell::onClaimAnswered(int taskId, GameEventTaskErrorType error, const std::string& loot) {
    // Done before the result is looked at, so that the early return on an error also releases the
    // lock taken in postSelect.
    CommonUtils::unlockTouches();
    if (error != GAME_EVENT_TASK_OK) {
        // The error's number is the index into the text table, so the enum and the table must keep
        // the same order. An empty text falls back to kUndefinedError.
        const char* text = ACTIVITY_ERROR_TEXT[error];
        WindowManager::getInstance()->showToast(*text ? text : kUndefinedError);
        return;
    }
    const EventQuestRecord* row = EventConfigTable::getInstance()->findEventQuest(taskId);
    TaskRewards::grantAndShow(TaskRewards::claimedTitle(row ? row->getText() : std::string()), loot);
    // Posted last: the manager has marked the task finished before calling back, and the loot is
    // granted above, so a listener that reads the open tasks no longer finds this one.
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(kReset);
}
