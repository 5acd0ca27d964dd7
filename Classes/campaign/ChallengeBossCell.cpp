/*
 * Lays out one boss card from the records ChallengeBoss::find gathers and answers taps on its
 * portrait. init builds the button first and then the pictures over it, passing the completed flag
 * to greyIf for the portrait, frame and troop icon. The same flag, kept in m_completed, later
 * decides in onPortraitTapped between a toast and the select action. That action is held from init
 * until onExit.
 */
#include "Classes/campaign/ChallengeBossCell.h"

#include "Classes/campaign/ChallengeBoss.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/EnemyRecord.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "Classes/ui/StarLevelNode.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

const gx::GxPoint kPortraitPosition(55.0f, 76.0f);
const gx::GxSize kPortraitSize(111.0f, 153.0f);
constexpr const char* kFramePicture = "xuan_guan_wu_jiang_kuang_1.png";
constexpr const char* kNamePlate = "xuan_guan_bei_jing_3.png";
constexpr float kGreySaturation = -99.9f;

// Takes a null node or a false flag as nothing to do, so callers need no test of their own. The
// shift is both set and enabled here.
void greyIf(gx::GxNode* node, bool grey) {
    if (node && grey) {
        node->setSaturationShift(kGreySaturation);
        node->setColorShiftEnabled(true);
    }
}

gx::GxSprite* addPicture(gx::GxNode* parent, const std::string& name, const gx::GxPoint& position) {
    gx::GxSprite* sprite = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name.c_str()));
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

// Makes a new sprite on each call, because the button's normal and highlighted states each need a
// node of their own.
GxScale9Sprite* portraitBackground(const std::string& picture, bool grey) {
    GxScale9Sprite* background =
        GxScale9Sprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(picture.c_str()));
    greyIf(background, grey);
    return background;
}

}  // namespace

ChallengeBossCell* ChallengeBossCell::create(int stageId, bool completed, int touchPriority,
                                             gx::GxCallFuncO* selectAction) {
    auto* cell = new ChallengeBossCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(stageId, completed, touchPriority, selectAction));
}

// An unknown stage still succeeds, giving a cell without children whose getters return null. The
// priority and the action are set before that return.
bool ChallengeBossCell::init(int stageId, bool completed, int touchPriority, gx::GxCallFuncO* selectAction) {
    if (!GxLayer::init()) {
        return false;
    }
    m_completed = completed;
    m_selectAction = selectAction;
    setTouchPriority(touchPriority);
    const ChallengeBoss boss = ChallengeBoss::find(stageId);
    if (!boss.stage) {
        return true;
    }
    // The button lies under the portrait and its frame, so a beaten boss shows grey and framed; it takes
    // the frame's picture when there is no portrait.
    const std::string portrait = boss.enemy ? boss.picture("_battle.png") : kFramePicture;
    if (GxScale9Sprite* normal = portraitBackground(portrait, completed)) {
        m_button = GxControlButton::create(normal);
        // Both states use the same picture and the same grey, so the highlight brings no other
        // image.
        m_button->setBackgroundSpriteForState(portraitBackground(portrait, completed),
                                              gx::extension::GxControlStateHighlighted);
        m_button->setPreferredSize(kPortraitSize);
        m_button->setTouchPriority(touchPriority);
        m_button->setPosition(kPortraitPosition);
        m_button->addTargetWithActionForControlEvents(this,
                                                      gx::gxSelector(&ChallengeBossCell::onPortraitTapped),
                                                      gx::extension::GxControlEventTouchUpInside);
        // Order -1 puts the button below the children added at the default order, though it still
        // receives the tap at the portrait's place.
        addChild(m_button, -1);
    }
    // Without an enemy the portrait is skipped, since the button already carries the frame
    // picture. The frame itself is added in either case.
    if (boss.enemy) {
        m_portrait = addPicture(this, portrait, kPortraitPosition);
        greyIf(m_portrait, completed);
    }
    m_frame = CommonUtils::addStretched(this, kFramePicture, gx::GxPoint(40.0f, 40.0f), kPortraitSize,
                                        kPortraitPosition);
    greyIf(m_frame, completed);
    if (boss.general) {
        m_troopIcon = addPicture(this, boss.troopIcon(), gx::GxPoint(15.0f, 138.0f));
        m_troopIcon->setScale(0.55f);
        greyIf(m_troopIcon, completed);
    }
    // The difficulty caption, the stars and the name plate need only the stage, so they appear
    // even when the enemy or general is missing, and they keep their colours on a beaten boss.
    addPicture(this, "mei_ri_tiao_zhan_nan_du_zi.png", gx::GxPoint(0.0f, -27.0f));
    auto* stars = CommonControls::StarLevelNode::create(boss.stage->getBattlePower(), 20);
    stars->setScale(0.85f);
    stars->setPosition(gx::GxPoint(37.0f, -27.0f));
    addChild(stars);
    const gx::GxPoint namePosition(55.0f, 173.0f);
    CommonUtils::addStretched(this, kNamePlate, gx::GxPoint(30.0f, 8.0f), gx::GxSize(128.0f, 30.0f),
                              namePosition);
    if (boss.enemy) {
        DialogParts::addText(this, boss.enemy->getName(), 20.0f, gx::GxSize(), gx::kGxTextAlignmentCenter,
                             DialogParts::kWhite, namePosition, 0, "Arial-BoldMT");
    }
    return true;
}

// After this a tap on an unbeaten boss does nothing. Entering the stage again does not bring the
// action back, because only init sets it, so a cell that has left must be created anew.
void ChallengeBossCell::onExit() {
    m_selectAction = nullptr;
    GxLayer::onExit();
}

// A beaten boss is answered before the action is looked at, so its toast does not depend on one
// being held.
void ChallengeBossCell::onPortraitTapped(gx::GxObject*, unsigned int) {
    if (m_completed) {
        WindowManager::getInstance()->showToast(kBeatenText);
        return;
    }
    // The action may take this cell down, which lets go of it.
    const gx::GxRetainRef held = m_selectAction;
    // The cast holds because init, the only place that stores an object here, takes a GxCallFuncO.
    // A null action is passed over silently.
    if (auto* action = static_cast<gx::GxCallFuncO*>(held.get())) {
        action->execute();
    }
}
