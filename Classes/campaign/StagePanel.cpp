/*
 * Builds the panel's fixed parts once and refills the rest for each chosen stage. Creation places
 * the strip, the captions, four empty holder nodes and a hidden sweep button; showEnemy and
 * showRewards then put names, pictures and avatars into the holders. Both only add, so clear has
 * to run before another stage is shown, or the old content stays beside the new. The static button
 * builders and the sweep action use no panel state, so a window can call them without a panel.
 */
#include "Classes/campaign/StagePanel.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Classes/campaign/BattleSweepView.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/VipLevelTable.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr gx::gxColor3B kCaptionColour{197, 155, 87};
constexpr unsigned int kRewardsShown = 3;
// With three rewards the avatars stand at x 0, 95 and 190 from their holder's origin.
constexpr float kRewardSpacing = 95.0f;

gx::GxLabelTTF* addCaption(gx::GxNode* parent, const char* text, const gx::GxPoint& position) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text, StagePanel::kFont, StagePanel::kFontSize);
    label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    label->setColor(kCaptionColour);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

gx::GxNode* addHolder(gx::GxNode* parent, const gx::GxPoint& position) {
    gx::GxNode* holder = gx::GxNode::create();
    holder->setPosition(position);
    parent->addChild(holder);
    return holder;
}

// The troop type's or nation's name beside its picture, its left edge inset from the holder's origin,
// springing into place.
void showNamed(gx::GxNode* holder, const std::string& name, float inset, const char* picture) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(name.c_str(), StagePanel::kFont, StagePanel::kFontSize);
    // The label is placed by its centre, so half its width is added to keep the left edge at
    // inset: with a width of 60 and an inset of 40 the centre is at 70.
    label->setPosition(gx::GxPoint(inset + label->getContentSize().width / 2, 0.0f));
    label->runAction(gx::makeSequence(gx::GxScaleTo::create(0.08f, 1.55f), gx::GxScaleTo::create(0.12f, 0.8f),
                                      gx::GxScaleTo::create(0.16f, 1.0f)));
    holder->addChild(label);
    // A null or an empty picture name leaves the text alone, and no sprite frame is looked up.
    if (picture && *picture) {
        holder->addChild(gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(picture)));
    }
}

// The first rewards of a list, each fading in a little after the one before.
void showList(gx::GxNode* holder, const std::vector<ItemCount>& rewards, int priority) {
    const size_t shown = std::min<size_t>(rewards.size(), kRewardsShown);
    for (size_t k = 0; k < shown; ++k) {
        CItemAvatar* avatar = CItemAvatar::create(rewards[k].itemId, rewards[k].count, true, false, priority);
        if (!avatar) {
            gx::GxLog("StagePanel: no avatar for the reward item %d", rewards[k].itemId);
            // k still advances, so a reward without an avatar leaves its place in the row empty
            // and the later ones do not move up.
            continue;
        }
        avatar->setPosition(gx::GxPoint(kRewardSpacing * k, 0.0f));
        avatar->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
        avatar->setScale(1.5f);
        avatar->setOpacity(0);
        // The avatar starts invisible at 1.5 times its size, waits its turn, shrinks to 0.8 while
        // fading in and settles at 1. The third one (k = 2) waits 0.16 s and is done after 0.16 +
        // 0.16 + 0.12 = 0.44 s.
        avatar->runAction(
            gx::makeSequence(gx::GxDelayTime::create(0.08f * k),
                             gx::GxSpawn::createWithTwoActions(gx::GxFadeTo::create(0.16f, 255),
                                                               gx::GxScaleTo::create(0.16f, 0.8f)),
                             gx::GxScaleTo::create(0.12f, 1.0f)));
        holder->addChild(avatar);
    }
}

}  // namespace

CommonUtils::ButtonNode* StagePanel::addButton(gx::GxNode* parent, gx::GxNode* normal, gx::GxNode* pressed,
                                               const char* title, const gx::GxPoint& position, int priority,
                                               std::function<void()> onClick) {
    CommonUtils::ButtonNode* button =
        CommonUtils::getButton(normal, pressed, std::move(onClick), gx::GxSize());
    button->setPosition(position);
    button->setTouchPriority(priority);
    button->setSwallowTouches(true);
    if (title) {
        // A z-order of 10 draws the title over the button's children of a lower order.
        button->addChild(gx::GxLabelTTF::create(title, kFont, kFontSize), 10);
    }
    parent->addChild(button);
    return button;
}

CommonUtils::ButtonNode* StagePanel::addFramedButton(gx::GxNode* parent, const char* title,
                                                     const gx::GxPoint& position, int priority,
                                                     std::function<void()> onClick) {
    // Both pictures get the same size, so the button does not change its extent while it is
    // pressed.
    const gx::GxSize size(kButtonWidth, kButtonHeight);
    return addButton(parent, PopupPanel::insetFrame("jun_tan_bian_hui_an_niu_up.png", kFrameInset, size),
                     PopupPanel::insetFrame("jun_tan_bian_hui_an_niu_down.png", kFrameInset, size), title,
                     position, priority, std::move(onClick));
}

StagePanel* StagePanel::create(float troopX, int buttonPriority, std::function<void()> onSweep) {
    auto* panel = new StagePanel();
    return gx::gxAutoreleaseIfInit(panel, panel->init(troopX, buttonPriority, std::move(onSweep)));
}

bool StagePanel::init(float troopX, int buttonPriority, std::function<void()> onSweep) {
    if (!GxNode::init()) {
        return false;
    }
    gx::extension::GxScale9Sprite* strip =
        PopupPanel::insetFrame("xuan_guan_bei_jing_2.png", kFrameInset, gx::GxSize(820.0f, 75.0f));
    strip->setPosition(gx::GxPoint(0.0f, -80.0f));
    addChild(strip);
    m_troopHolder = addHolder(this, gx::GxPoint(troopX, -80.0f));
    m_nationHolder = addHolder(this, gx::GxPoint(-150.0f, -80.0f));
    addCaption(this, "首次可得", gx::GxPoint(-390.0f, -190.0f));
    m_firstClearHolder = addHolder(this, gx::GxPoint(-240.0f, -190.0f));
    addCaption(this, "可能获得", gx::GxPoint(0.0f, -190.0f));
    m_dropHolder = addHolder(this, gx::GxPoint(150.0f, -190.0f));
    // The handler reads m_sweepButton when it is clicked, not when it is made: the member is
    // assigned only after addFramedButton returns, so copying the pointer into the capture here
    // would copy null.
    m_sweepButton = addFramedButton(this, "扫荡", gx::GxPoint(110.0f, -80.0f), buttonPriority,
                                    [this, onSweep = std::move(onSweep)] {
                                        if (m_sweepButton->isVisible()) {
                                            onSweep();
                                        }
                                    });
    m_sweepButton->setVisible(false);
    return true;
}

// The holders themselves stay, so their pointers remain good for the next showEnemy and
// showRewards; the strip and the captions are left as they are.
void StagePanel::clear() {
    for (gx::GxNode* holder : {m_troopHolder, m_nationHolder, m_firstClearHolder, m_dropHolder}) {
        holder->removeAllChildren();
    }
    m_sweepButton->setVisible(false);
}

void StagePanel::showEnemy(int troop, int nation, const char* owner) const {
    if (!TROOP_TYPE_NAME.find(troop)) {
        gx::GxLog("%s: troop type %d has no name", owner, troop);
    }
    if (!NATION_NAME.find(nation)) {
        gx::GxLog("%s: nation %d has no name", owner, nation);
    }
    // Kept in a local string because only its character pointer is passed on below; troop type 3
    // gives "troop_type_3.png".
    const std::string troopPicture = "troop_type_" + std::to_string(troop) + ".png";
    showNamed(m_troopHolder, TROOP_TYPE_NAME.find(troop) ? TROOP_TYPE_NAME[troop] : TROOP_TYPE_NAME[0], 40.0f,
              TROOP_TYPE_NAME.find(troop) ? troopPicture.c_str() : nullptr);
    showNamed(m_nationHolder, NATION_NAME.find(nation) ? NATION_NAME[nation] : NATION_NAME[0], 30.0f,
              NATION_FRAME[nation]);
}

void StagePanel::showRewards(const BattleStageRecord& stage, int avatarPriority) const {
    showList(m_firstClearHolder, stage.getFinishLoot(), avatarPriority);
    showList(m_dropHolder, stage.getLoot1(), avatarPriority);
}

void StagePanel::sweepOrOfferVip(int stageId, bool (CVipLevel::*privilege)() const,
                                 int (VipLevelTable::*lowestLevel)() const, const char* head,
                                 bool& sweeping) {
    // The two member pointers let a caller pick the privilege and the lowest level that goes with
    // it. They must belong together, or the prompt names a level that does not fit the check. A
    // missing VIP entry is tested first, since the privilege is called through it.
    const VipLevelTable* levels = VipLevelTable::getInstance();
    const CVipLevel* vip = levels->find(DB_User::getInstance()->getVipLevel());
    if (!vip || !(vip->*privilege)()) {
        WindowManager::getInstance()->showRechargePrompt(
            std::string(head) + std::to_string((levels->*lowestLevel)()) + kSweepVipTail);
        return;
    }
    // The flag belongs to the caller and is raised only around pushWindow, so code that runs
    // within that call can tell that the sweep window is being opened.
    sweeping = true;
    WindowManager::getInstance()->pushWindow(&BattleSweepView::create, gx::GxInteger::create(stageId));
    sweeping = false;
}
