/*
 * Draws one unit's bar in battle: hit points, countdown or shield icon, a portrait for a boss or
 * the army, the target arrow, and the panel of buffs. init picks a layout by the unit's kind;
 * after that changeHP and changeCountDown work on m_shown, the bar's own copy of the record, while
 * the buff panel asks the model afresh. Bars reach one another only through the notification
 * center, joined in onEnter and left in onExit, so one tap or press is answered by all of them.
 * Floating numbers and buff panels go on the host's overlay and are left out without a host.
 */
#include "Classes/battle/NewBattleUnitStateBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/data/BuffConfigTable.h"
#include "Classes/data/CItem.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "Classes/ui/AlphaTouchTester.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/FrameAnimationSprite.h"
#include "Classes/ui/NewSKPlayerSprite.h"
#include "Classes/ui/OutlinedLabel.h"
#include "Classes/ui/UpdateNode.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxProgressFromTo.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxRotateTo.h"
#include "engine/actions/GxScaleBy.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/progress/GxProgressTimer.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

// This message carries the chosen position as a GxInteger, and the taunt message passes on that
// same object. The two buff messages carry nothing.
constexpr const char* kTargetSelectPost = "TargetSelectPost";
constexpr const char* kTargetTauntPost = "TargetTauntPost";
constexpr const char* kBuffStateShowPost = "BuffStateShowPost";
constexpr const char* kBuffStateHidePost = "BuffStateHidePost";

constexpr const char* kFrame = "xin_zhan_dou_xue_tou_xue_cao.png";
constexpr const char* kRedBar = "xin_zhan_dou_xue_tou_xue_cao_hong.png";
constexpr const char* kGreenBar = "xin_zhan_dou_xue_tou_xue_cao_lv.png";
constexpr const char* kHeadGround = "boss_bac.png";
constexpr const char* kHeadFrame = "xin_zhan_dou_xue_tou_1.png";
constexpr const char* kCountdownIcon = "xin_zhan_dou_xue_tou_2.png";
constexpr const char* kShieldIcon = "xin_zhan_dou_dun_pai.png";
constexpr const char* kTargetArrow = "xin_zhan_dou_jian_tou_hong.png";
constexpr const char* kFlash = "wu_jiang_flash.png";
constexpr const char* kLostHpCaption = "jian_xue_ke_zi.png";
constexpr const char* kPanelGround = "wu_jiang_xin_zhong_bei_1.png";
constexpr const char* kCountdownFont = "dota_san_pai.fnt";
constexpr const char* kHealFont = "Number_Hp_Increase.fnt";
constexpr const char* kDamageFont = "new_num_damage_01.fnt";
constexpr const char* kCountdownSound = "count_dow";
// The flow laid over a taunting unit's shield: "liug_0.png" to "liug_9.png" of "liug.plist".
constexpr const char* kFlowSheet = "liug";
constexpr int kFlowFrames = 10;
constexpr float kFlowFrameTime = 1.0f / 15.0f;
// One pass takes 10 frames of 1/15 s, about 0.67 s, so this many repeats run for decades and the
// flow never stops during a battle.
constexpr unsigned kFlowRepeats = 2147483646u;

// A full bar trails a loss in this time, and grows by a heal in this one.
constexpr float kLossTime = 1.5f;
constexpr float kGainTime = 0.5f;
// Falls inside the flash of changeCountDown, which is fully bright from 0.16 s to 0.52 s, so the
// number changes while the flash covers it.
constexpr float kCountdownChangeDelay = 0.4f;

// The name has to be that of a known sprite frame, also where a caller builds it from a number, as
// with the troop types; callers use the result at once.
gx::GxSprite* picture(const char* name) {
    return gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name));
}

// Makes a strip that shrinks sideways only. midpointX is the end that stays put: 0 keeps the left
// end and 1 the right, so the army's bar and the enemies' bars empty in opposite directions.
gx::GxProgressTimer* barOver(const char* picture_name, float midpointX) {
    gx::GxProgressTimer* bar = gx::GxProgressTimer::create(picture(picture_name));
    bar->setType(gx::kGxProgressTimerTypeBar);
    bar->setMidpoint(gx::GxPoint(midpointX, 0.0f));
    bar->setBarChangeRate(gx::GxPoint(1.0f, 0.0f));
    bar->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
    bar->setPosition(gx::GxPoint(6.0f, 6.0f));
    bar->setPercentage(100.0f);
    return bar;
}

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

// Anchored at its right edge, so the text ends at its position however long it is. In the buff
// panel the counts thus line up at x = 20 and the words at x = 45.
gx::GxLabelTTF* boldLabel(const std::string& text, const gx::gxColor3B& colour) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), "Arial-BoldMT", 26.0f);
    label->setColor(colour);
    label->setAnchorPoint(gx::GxPoint(1.0f, 0.5f));
    return label;
}

// The word after a buff's count, by how its turns are counted; 4 shows the word alone.
const char* turnWord(int turnType) {
    switch (turnType) {
        case 1:
            return "回";
        case 2:
            return "张";
        case 3:
        case 5:
            return "次";
        case 4:
            return "存在";
        // For another type the panel's row shows neither a count nor a word.
        default:
            return nullptr;
    }
}

}  // namespace

NewBattleUnitStateBar::NewBattleUnitStateBar(const BattleUnitInfo& record, NewSKPlayerSprite* sprite,
                                             int troopType)
    : m_sprite(sprite), m_troopType(troopType), m_shown(record), m_shownBuffs(record.buffs) {
    // m_shownBuffs was filled from the caller's record and not from m_shown, so it keeps the buffs
    // this line drops.
    m_shown.buffs.clear();
}

// A missing record gives no bar, and init refuses a kind it has no layout for, so callers test the
// result before using it.
NewBattleUnitStateBar* NewBattleUnitStateBar::create(const BattleUnitInfo* record, NewSKPlayerSprite* sprite,
                                                     int troopType) {
    if (!record) {
        return nullptr;
    }
    auto* bar = new NewBattleUnitStateBar(*record, sprite, troopType);
    return gx::gxAutoreleaseIfInit(bar, bar->init());
}

// Negative positions lie on the left of the screen and 0 to 2 on the right. A position outside -3
// to 2 gets the origin.
gx::GxPoint NewBattleUnitStateBar::slotPoint(int position) {
    switch (position) {
        case -3:
            return gx::GxPoint(167.0f, 180.0f);
        case -2:
            return gx::GxPoint(167.0f, 365.0f);
        case -1:
            return gx::GxPoint(348.0f, 280.0f);
        case 0:
            return gx::GxPoint(685.0f, 365.0f);
        case 1:
            return gx::GxPoint(865.0f, 280.0f);
        case 2:
            return gx::GxPoint(685.0f, 180.0f);
        default:
            return gx::GxPoint(0.0f, 0.0f);
    }
}

bool NewBattleUnitStateBar::init() {
    if (!gx::GxNode::init()) {
        return false;
    }
    switch (m_shown.kind) {
        case BattleUnitInfo::kEnemy:
            buildUnitLayout();
            break;
        case BattleUnitInfo::kBoss:
            buildBossLayout();
            break;
        case BattleUnitInfo::kArmy:
            buildArmyLayout();
            break;
        default:
            return false;
    }
    // Needs the layout first, since the two strips are made there. The army's layout makes no
    // countdown label, hence the test that follows.
    showPercentage(hpPercentage(m_shown.hp));
    if (m_countdownLabel) {
        m_countdownLabel->setString(intToString(std::max(m_shown.countdown, 0)).c_str());
    }
    setHpText(m_shown.hp);
    return true;
}

// Gathers the strips on one node, so a layout can scale or move them together. Green lies above
// red at the same place, so red shows only where green is shorter. The layouts use the heights
// from 4 up for the portrait and the troop sign.
void NewBattleUnitStateBar::buildPlate(float midpointX) {
    m_plate = gx::GxNode::create();
    addChild(m_plate);
    m_frame = picture(kFrame);
    m_frame->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
    m_plate->addChild(m_frame, 1);
    m_redBar = barOver(kRedBar, midpointX);
    m_plate->addChild(m_redBar, 2);
    m_greenBar = barOver(kGreenBar, midpointX);
    m_plate->addChild(m_greenBar, 3);
}

void NewBattleUnitStateBar::buildUnitLayout() {
    buildPlate(1.0f);
    // Only the plate shrinks. The countdown icon and the tap button hang on the bar itself and
    // keep their full size.
    m_plate->setScale(0.6f);
    const EnemyRecord* enemy = EnemyTable::getInstance()->find(m_shown.unitId);
    if (enemy) {
        gx::GxSprite* troop = picture(("troop_type_" + intToString(enemy->getTroopType()) + ".png").c_str());
        troop->setPosition(gx::GxPoint(157.0f, 52.0f));
        m_plate->addChild(troop, 7);
    }
    buildCountdownIcon(gx::GxPoint(134.0f, 20.0f));
    // The button lies below the bar, over the unit's figure. For position 1 the bar sits at (865 -
    // 73, 280 + 140) = (792, 420) and the button at (872, 340), close to the slot's (865, 280).
    buildTapButton(gx::GxSize(160.0f, 140.0f), gx::GxPoint(80.0f, -80.0f));
    const gx::GxPoint slot = slotPoint(m_shown.position);
    setPosition(gx::GxPoint(slot.x - 73.0f, slot.y + 140.0f));
    // The panel opens at a fixed point for each of the three enemy slots; another position gets
    // the middle of the screen.
    switch (m_shown.position) {
        case 0:
            m_buffPanelPoint = gx::GxPoint(600.0f, 456.0f);
            break;
        case 1:
            m_buffPanelPoint = gx::GxPoint(845.0f, 362.0f);
            break;
        case 2:
            m_buffPanelPoint = gx::GxPoint(600.0f, 238.0f);
            break;
        default:
            m_buffPanelPoint = gx::GxPoint(480.0f, 320.0f);
            break;
    }
    // Whatever scale the figure had before is replaced by its own getScaleFix, for each axis
    // apart.
    if (auto* sprite = static_cast<NewSKPlayerSprite*>(m_sprite.get())) {
        sprite->setScaleX(sprite->getScaleFix().x);
        sprite->setScaleY(sprite->getScaleFix().y);
    }
}

// A boss has one fixed place for bar and panel, whatever its slot. Its portrait is mirrored and
// the frame turned by 180 degrees, the reverse of the army's. Without an enemy record there is no
// portrait or troop sign, and touchBegan has only the icon to test.
void NewBattleUnitStateBar::buildBossLayout() {
    buildPlate(1.0f);
    m_plate->setPosition(gx::GxPoint(0.0f, 42.0f));
    const gx::GxPoint headPoint(220.0f, 33.0f);
    gx::GxSprite* ground = picture(kHeadGround);
    ground->setPosition(headPoint);
    m_plate->addChild(ground, 4);
    gx::GxSprite* headFrame = picture(kHeadFrame);
    headFrame->setPosition(headPoint);
    headFrame->setRotation(180.0f);
    m_plate->addChild(headFrame, 5);
    if (const EnemyRecord* enemy = EnemyTable::getInstance()->find(m_shown.unitId)) {
        m_head = picture((enemy->getEnemyPic() + "_head.png").c_str());
        m_head->setPosition(headPoint);
        m_head->setFlipX(true);
        m_plate->addChild(m_head, 6);
        gx::GxSprite* troop = picture(("troop_type_" + intToString(enemy->getTroopType()) + ".png").c_str());
        troop->setPosition(gx::GxPoint(156.0f, 46.0f));
        troop->setScale(0.7f);
        m_plate->addChild(troop, 7);
    }
    buildCountdownIcon(gx::GxPoint(190.0f, 24.0f));
    buildTapButton(gx::GxSize(160.0f, 160.0f), gx::GxPoint(180.0f, -160.0f));
    setPosition(gx::GxPoint(690.0f, 512.0f));
    m_buffPanelPoint = gx::GxPoint(845.0f, 360.0f);
}

// The army gets the only number text but no countdown icon and no tap button, so changeCountDown
// does nothing for it and it cannot be chosen as a target. Its unitId is looked up among the
// items, not among the enemies.
void NewBattleUnitStateBar::buildArmyLayout() {
    buildPlate(0.0f);
    m_plate->setPosition(gx::GxPoint(68.0f, 16.0f));
    const gx::GxPoint headPoint(-18.0f, 34.0f);
    gx::GxSprite* ground = picture(kHeadGround);
    ground->setPosition(headPoint);
    m_plate->addChild(ground, 4);
    gx::GxSprite* headFrame = picture(kHeadFrame);
    headFrame->setPosition(headPoint);
    m_plate->addChild(headFrame, 5);
    if (const CItem* item = ItemTable::getInstance()->find(m_shown.unitId)) {
        m_head = picture((item->getImage() + "_head.png").c_str());
        m_head->setPosition(headPoint);
        m_plate->addChild(m_head, 6);
    } else {
        gx::GxLog("NewBattleUnitStateBar: the army's lead %d has no item record; no head shows",
                  m_shown.unitId);
    }
    m_hpTextNode = gx::GxNode::create();
    m_hpTextNode->setPosition(gx::GxPoint(180.0f, 30.0f));
    addChild(m_hpTextNode, 7);
    const gx::gxColor3B white{255, 255, 255};
    m_hpTextNode->addChild(OutlinedLabel::create("/", white));
    gx::GxLabelTTF* current = OutlinedLabel::create(intToString(m_shown.hp), white);
    // The slash is centred on the node, the current number ends 5 points to its left and the
    // maximum begins 5 points to its right, so both grow outwards as they gain digits.
    current->setAnchorPoint(gx::GxPoint(1.0f, 0.5f));
    current->setPosition(gx::GxPoint(-5.0f, 0.0f));
    m_hpTextNode->addChild(current, 0, kCurrentHpTag);
    gx::GxLabelTTF* maximum = OutlinedLabel::create(intToString(m_shown.maxHp), white);
    maximum->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    maximum->setPosition(gx::GxPoint(5.0f, 0.0f));
    m_hpTextNode->addChild(maximum);
    // An idle helper that countHpLabel wakes to count the number up or down. Both it and the
    // current number are found again by tag.
    CommonUtils::UpdateNode* counting = CommonUtils::UpdateNode::create();
    counting->setUpdating(false);
    m_hpTextNode->addChild(counting, 0, kCountingTag);
    setPosition(gx::GxPoint(2.0f, 538.0f));
    m_buffPanelPoint = gx::GxPoint(140.0f, 375.0f);
}

// Also settles m_taunting, which the whole target choice rests on. A unit without an enemy record
// counts as not taunting and still gets its icon and number.
void NewBattleUnitStateBar::buildCountdownIcon(const gx::GxPoint& at) {
    const EnemyRecord* enemy = EnemyTable::getInstance()->find(m_shown.unitId);
    if (!enemy) {
        gx::GxLog("NewBattleUnitStateBar: unit %d at %d has no enemy record; the plain icon shows",
                  m_shown.unitId, m_shown.position);
    }
    m_taunting = enemy && enemy->isTaunt();
    m_iconNode = gx::GxNode::create();
    m_iconNode->setPosition(at);
    addChild(m_iconNode);
    m_icon = picture(m_taunting ? kShieldIcon : kCountdownIcon);
    m_icon->setScale(0.9f);
    m_iconNode->addChild(m_icon, 1);
    m_countdownLabel = gx::GxLabelBMFont::create("", kCountdownFont);
    if (m_countdownLabel) {
        m_countdownLabel->setScale(0.8f);
        m_iconNode->addChild(m_countdownLabel, 2);
    }
    if (!m_taunting) {
        return;
    }
    gx::GxSprite* flow =
        createFrameAnimationSprite(kFlowSheet, kFlowFrames, kFlowRepeats, nullptr, "_", kFlowFrameTime);
    if (!flow) {
        return;
    }
    flow->setScale(m_icon->getScale());
    flow->setPosition(m_icon->getPosition());
    // Given the icon's own height but added after it, so the flow is drawn over the shield and the
    // number, at height 2, stays above both.
    m_iconNode->addChild(flow, m_icon->getZOrder());
}

void NewBattleUnitStateBar::buildTapButton(const gx::GxSize& size, const gx::GxPoint& at) {
    m_tapButton = CommonUtils::ButtonNode::create(size);
    m_tapButton->setPosition(at);
    m_tapButton->setSwallowTouches(true);
    m_tapButton->setTouchPriority(kTapPriority);
    // A tap counts wherever the finger lifts.
    m_tapButton->setEndedCallback([this](bool) { onTapped(); });
    addChild(m_tapButton);
}

void NewBattleUnitStateBar::onEnter() {
    gx::GxNode::onEnter();
    // Whatever is joined from here on must be left in onExit, or the center and the touch
    // dispatcher would go on calling a bar that is off the screen.
    notifications()->addObserver(this, gxSelector(&NewBattleUnitStateBar::onTargetSelected),
                                 kTargetSelectPost, nullptr);
    notifications()->addObserver(this, gxSelector(&NewBattleUnitStateBar::onTargetTaunted), kTargetTauntPost,
                                 nullptr);
    notifications()->addObserver(this, gxSelector(&NewBattleUnitStateBar::onBuffStateShow),
                                 kBuffStateShowPost, nullptr);
    notifications()->addObserver(this, gxSelector(&NewBattleUnitStateBar::onBuffStateHide),
                                 kBuffStateHidePost, nullptr);
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void NewBattleUnitStateBar::onExit() {
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    // These have to be the same four names that onEnter registers.
    for (const char* name : {kTargetSelectPost, kTargetTauntPost, kBuffStateShowPost, kBuffStateHidePost}) {
        notifications()->removeObserver(this, name);
    }
    gx::GxNode::onExit();
}

float NewBattleUnitStateBar::hpPercentage(int hp) const {
    // A unit without a maximum shows an empty bar rather than a division by nothing.
    if (m_shown.maxHp <= 0 || hp < 1) {
        return 0.0f;
    }
    // Both numbers become floats before the division; as integers, 50 of 200 would give 0 instead
    // of 25 percent.
    return static_cast<float>(hp) / static_cast<float>(m_shown.maxHp) * 100.0f;
}

// Stops no action. A caller must first end any running progress action on the two strips, as
// changeHP does, or the action would write over this value in the next frame.
void NewBattleUnitStateBar::showPercentage(float percentage) {
    m_redBar->setPercentage(percentage);
    m_greenBar->setPercentage(percentage);
}

// Only the army has this text; for the others the call does nothing.
void NewBattleUnitStateBar::setHpText(int hp) {
    if (!m_hpTextNode) {
        return;
    }
    if (auto* label = dynamic_cast<gx::GxLabelTTF*>(m_hpTextNode->getChildByTag(kCurrentHpTag))) {
        label->setString(intToString(hp).c_str());
    }
}

// A positive delta heals and a negative one hurts, the opposite of showNumber's sign. On a loss
// green drops at once and red trails after it; on a heal both grow together. The time depends on
// the distance, so a small change is quick and a full bar takes 1.5 s to empty or 0.5 s to fill.
void NewBattleUnitStateBar::changeHP(int delta, bool animate) {
    // Kept between 0 and the maximum: with 180 of 200, a heal of 50 gives 200 and a loss of 300
    // gives 0. A negative maximum counts as 0.
    const int hp = std::min(std::max(m_shown.hp + delta, 0), std::max(m_shown.maxHp, 0));
    m_shown.hp = hp;
    const float p = hpPercentage(hp);
    float duration = 0.0f;
    if (!animate) {
        m_redBar->stopAllActions();
        m_greenBar->stopAllActions();
        showPercentage(p);
    } else if (delta <= 0) {
        m_redBar->stopAllActions();
        m_greenBar->stopAllActions();
        // Taken from the red strip as it stands, so a second hit during the trail goes on from
        // there without a jump. From 75 to 50 percent the trail lasts 25 / 100 * 1.5 = 0.375 s.
        const float from = m_redBar->getPercentage();
        m_greenBar->setPercentage(p);
        duration = std::fabs(p - from) / 100.0f * kLossTime;
        m_redBar->runAction(gx::GxProgressFromTo::create(duration, from, p));
    } else {
        m_redBar->stopAllActions();
        m_greenBar->stopAllActions();
        // Starts at the green strip and pulls red back to it, which ends an unfinished trail. From
        // 25 to 50 percent takes 25 / 100 * 0.5 = 0.125 s.
        const float from = m_greenBar->getPercentage();
        m_redBar->setPercentage(from);
        duration = std::fabs(p - from) / 100.0f * kGainTime;
        m_redBar->runAction(gx::GxProgressFromTo::create(duration, from, p));
        m_greenBar->runAction(gx::GxProgressFromTo::create(duration, from, p));
    }
    if (!m_hpTextNode) {
        return;
    }
    if (!animate) {
        setHpText(hp);
        return;
    }
    // Given the strip's own duration, so the number and the strip arrive together.
    countHpLabel(hp, duration);
}

void NewBattleUnitStateBar::countHpLabel(int hp, float duration) {
    auto* label = dynamic_cast<gx::GxLabelTTF*>(m_hpTextNode->getChildByTag(kCurrentHpTag));
    auto* counting = dynamic_cast<CommonUtils::UpdateNode*>(m_hpTextNode->getChildByTag(kCountingTag));
    if (!label || !counting) {
        return;
    }
    // The start is read from the text and not from the record, so a change in mid-count carries on
    // from the number the player sees.
    const int start = stringToInt(label->getString());
    // No time to count in: the number is there at once.
    if (duration <= 0.0f || start == hp) {
        label->setString(intToString(hp).c_str());
        counting->setUpdating(false);
        return;
    }
    const float speed = static_cast<float>(std::abs(hp - start)) / duration;
    // The callback keeps plain pointers. That holds because label and counter are both children of
    // m_hpTextNode and live and go with it. A new count simply replaces the callback of the old
    // one.
    counting->setUpdateCallback([label, counting, hp, speed](float dt) {
        const int shown = stringToInt(label->getString());
        // Rounded up, so each frame moves by at least one. A loss of 50 in 0.375 s runs at about
        // 133 a second; a frame of 1/60 s asks for 2.2 and takes 3.
        const int step = static_cast<int>(std::ceil(dt * speed));
        // Works in both directions and stops exactly at hp, which the test for the end below
        // relies on.
        const int next = shown < hp ? std::min(shown + step, hp) : std::max(shown - step, hp);
        label->setString(intToString(next).c_str());
        if (next == hp) {
            counting->setUpdating(false);
        }
    });
    counting->setUpdating(true);
}

// Sets the number on the icon, with a flash when animated. It compares with the last value given,
// so a repeated number brings no flash and no sound; afterAllAttack can therefore send the model's
// countdown for each living enemy without checking first.
void NewBattleUnitStateBar::changeCountDown(int value, bool animate) {
    if (!m_iconNode) {
        return;
    }
    const int shown = std::max(value, 0);
    if (shown == m_shown.countdown) {
        return;
    }
    // Kept at once, although the text may follow only 0.4 s later, so a call in between compares
    // with the newer number.
    m_shown.countdown = shown;
    if (m_countdownLabel) {
        // Two digits are drawn smaller to fit the icon: 9 at full size, 10 at 0.7. The size
        // changes now, even when the text waits for the flash.
        m_countdownLabel->setScale(value < 10 ? 1.0f : 0.7f);
    }
    if (animate) {
        gx::GxSprite* flash = picture(kFlash);
        flash->setScale(0.2f);
        flash->setOpacity(1);
        m_iconNode->addChild(flash, 20);
        // The flash is gone after 0.16 + 0.36 + 0.16 = 0.68 s, so only the first part of this slow
        // turn is seen.
        flash->runAction(gx::GxRotateTo::create(2.5f, 180.0f));
        gx::GxArray* steps = gx::GxArray::create();
        steps->addObject(gx::GxFadeIn::create(0.16f));
        steps->addObject(gx::GxDelayTime::create(0.36f));
        steps->addObject(gx::GxFadeOut::create(0.16f));
        steps->addObject(gx::GxRemoveSelf::create(true));
        flash->runAction(gx::GxSequence::create(steps));
    }
    if (m_countdownLabel) {
        // The label is retained for the delayed call, since the bar may be taken off the screen
        // within those 0.4 s and the text would then be set on a freed label.
        const gx::GxRetainRef held(m_countdownLabel);
        const std::string text = intToString(shown);
        auto show = [held, text] { static_cast<gx::GxLabelBMFont*>(held.get())->setString(text.c_str()); };
        // Without a host there is no clock to wait on, so the number changes immediately.
        if (animate && m_host) {
            m_host->later(kCountdownChangeDelay, show);
        } else {
            show();
        }
    }
    CAudio::getInstance()->playEffect(kCountdownSound);
}

// Floats a number above the unit. The sign is that of damage: a negative amount is a heal and
// takes the heal font, while zero or more is a loss; the text shows the size without a sign. The
// holder hangs on the host's overlay, so it finishes its flight even if the bar is hidden
// meanwhile.
void NewBattleUnitStateBar::showNumber(int amount, bool withCaption) {
    gx::GxNode* overlay = m_host ? m_host->layer(BattleFigureHost::Layer::kOverlay) : nullptr;
    if (!overlay) {
        return;
    }
    auto* sprite = static_cast<NewSKPlayerSprite*>(m_sprite.get());
    // The figure's present place is preferred, with the number 20 points above its skeleton.
    // Without a figure the slot's point and no height are used.
    gx::GxPoint at = sprite ? sprite->getPosition() : slotPoint(m_shown.position);
    const float height =
        sprite && sprite->getSkeleton() ? sprite->getSkeleton()->boundingBox().size.height : 0.0f;
    gx::GxNode* holder = gx::GxNode::create();
    holder->setPosition(gx::GxPoint(at.x, at.y + height + 20.0f));
    holder->setScale(0.8f);
    overlay->addChild(holder);
    gx::GxLabelBMFont* label =
        gx::GxLabelBMFont::create(intToString(std::abs(amount)).c_str(), amount < 0 ? kHealFont : kDamageFont,
                                  20.0f, gx::kGxTextAlignmentLeft);
    float anchorX = 1.0f;
    float x = 130.0f;
    float captionX = 80.0f;
    // Position -1 writes its number from a fixed left edge with the caption before it. The others
    // fix the right edge and grow to the left.
    if (m_shown.position == -1) {
        anchorX = 0.0f;
        x = -40.0f;
        captionX = -90.0f;
    } else if (m_shown.position == 1) {
        x = 110.0f;
        captionX = 60.0f;
    }
    if (label) {
        label->setScale(1.6f);
        label->setAnchorPoint(gx::GxPoint(anchorX, 0.5f));
        label->setPosition(gx::GxPoint(x, 0.0f));
        holder->addChild(label);
        if (m_shown.position != -1) {
            // Moves the caption left by the drawn width. A label 50 wide is drawn 80 wide and
            // spans 50 to 130, so the caption goes from 80 to 0, which is 50 before the number;
            // position -1 keeps the same distance, with -90 against -40.
            captionX -= 1.6f * label->getContentSize().width;
        }
    }
    // Only a loss carries the caption; a heal never does, even when the caller asks for one.
    if (withCaption && amount >= 0) {
        gx::GxSprite* caption = picture(kLostHpCaption);
        caption->setScale(1.92f);
        caption->setPosition(gx::GxPoint(captionX, 0.0f));
        holder->addChild(caption);
    }
    // Rises and grows for 0.4 s, shrinks and fades for 0.1 s, then the holder removes itself, so
    // nobody needs to keep track of it.
    holder->runAction(gx::GxSequence::createWithTwoActions(
        gx::GxSpawn::createWithTwoActions(gx::GxMoveBy::create(0.4f, gx::GxPoint(0.0f, 67.0f)),
                                          gx::GxScaleBy::create(0.4f, 1.1f)),
        gx::GxSequence::createWithTwoActions(
            gx::GxSpawn::createWithTwoActions(gx::GxScaleBy::create(0.1f, 0.8f), gx::GxFadeOut::create(0.1f)),
            gx::GxRemoveSelf::create(true))));
}

// The bars hear of the choice first and settle their arrows among themselves, and then the host is
// told. The host gets the tapped position even when a taunting unit has claimed the arrow. Touches
// are locked for the length of both steps.
void NewBattleUnitStateBar::onTapped() {
    CommonUtils::lockTouches();
    GameGuideManager::getInstance()->trigger("select");
    notifications()->postNotification(kTargetSelectPost, gx::GxInteger::create(m_shown.position));
    if (m_host) {
        m_host->report(SIGNAL_TARGET_SELECTED, {gx::GxInteger::create(m_shown.position)});
    }
    CommonUtils::unlockTouches();
}

// Decides whether this bar carries the arrow. Say 0 and 2 are plain, 1 taunts, and 0 is tapped. If
// bar 0 is told first, it shows its arrow; bar 1 then claims the choice, which takes the arrow
// from 0 and locks 0 and 2, and shows its own; bar 2, told last, finds the lock and stays without.
// The outcome is the same in whatever order the bars are told.
void NewBattleUnitStateBar::onTargetSelected(gx::GxObject* object) {
    auto* position = dynamic_cast<gx::GxInteger*>(object);
    if (!isVisible() || !position) {
        return;
    }
    if (m_taunting) {
        // The claim names the choice it answers, so a bar told of it after the choice does not hold it
        // against the next one.
        notifications()->postNotification(kTargetTauntPost, object);
        showTargetMarker();
        return;
    }
    // Bar 0 of that example still holds the lock when the next tap comes. That tap brings a new
    // object, so the old lock does not count; a lock without an object counts against any choice.
    const bool locked = m_tauntLocked && (!m_tauntLockedBy || m_tauntLockedBy.get() == object);
    if (position->getValue() != m_shown.position || locked) {
        removeTargetMarker();
    } else {
        showTargetMarker();
    }
    // A lock serves one choice and is dropped here, whichever way the choice went.
    m_tauntLocked = false;
    m_tauntLockedBy = nullptr;
}

// A taunting bar ignores the claim, its own included, so with two taunting units both carry an
// arrow.
void NewBattleUnitStateBar::onTargetTaunted(gx::GxObject* object) {
    if (!isVisible() || m_taunting) {
        return;
    }
    m_tauntLocked = true;
    m_tauntLockedBy = object;
    removeTargetMarker();
}

// One arrow at a time: a call while it is up changes nothing. On a boss it hangs on the bar
// itself, on others on the plate, whose scale of 0.6 turns the 2.0 here into 1.2 on the screen.
void NewBattleUnitStateBar::showTargetMarker() {
    if (m_targetMarker || !m_plate) {
        return;
    }
    gx::GxSprite* arrow = picture(kTargetArrow);
    arrow->setRotation(180.0f);
    if (m_shown.kind == BattleUnitInfo::kBoss) {
        arrow->setScale(1.5f);
        arrow->setPosition(gx::GxPoint(175.0f, -35.0f));
        addChild(arrow, 30);
    } else {
        arrow->setScale(2.0f);
        arrow->setPosition(gx::GxPoint(100.0f, 70.0f));
        m_plate->addChild(arrow, 30);
    }
    // Down 15 and up 15 cancel out, so the arrow does not drift however long it repeats.
    arrow->runAction(gx::GxRepeatForever::create(
        gx::GxSequence::createWithTwoActions(gx::GxMoveBy::create(0.5f, gx::GxPoint(0.0f, -15.0f)),
                                             gx::GxMoveBy::create(0.2f, gx::GxPoint(0.0f, 15.0f)))));
    m_targetMarker = arrow;
}

void NewBattleUnitStateBar::removeTargetMarker() {
    if (m_targetMarker) {
        m_targetMarker->removeFromParent();
        // Cleared along with the removal, since showTargetMarker takes a set pointer to mean that
        // the arrow is up.
        m_targetMarker = nullptr;
    }
}

// A press counts only on an opaque pixel of the portrait or of the icon, the portrait first.
// Returning true claims the touch, and with it the end or cancel call that closes the panels
// again; a bar that is hidden or has its panel disabled lets the touch pass.
bool NewBattleUnitStateBar::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    if (!isVisible() || !m_buffPanelEnabled) {
        return false;
    }
    AlphaTouchTester* tester = AlphaTouchTester::getInstance();
    gx::GxNode* pressed = nullptr;
    if (m_head && tester->isOpaqueAt(m_head, touch)) {
        pressed = m_head;
    } else if (m_icon && tester->isOpaqueAt(m_icon, touch)) {
        pressed = m_icon;
    }
    if (!pressed) {
        return false;
    }
    m_pressedNode = pressed;
    // Remembered because the icon and the portrait have different scales of their own, and
    // releasePressed must give back the right one.
    m_pressedScale = pressed->getScale();
    pressed->setScale(m_pressedScale * 0.9f);
    // Goes to every bar, so one press opens the panels of all the units that allow them and not
    // just this one's.
    notifications()->postNotification(kBuffStateShowPost);
    return true;
}

void NewBattleUnitStateBar::touchEnded(gx::GxTouch*, gx::GxEvent*) {
    notifications()->postNotification(kBuffStateHidePost);
}

void NewBattleUnitStateBar::touchCancelled(gx::GxTouch*, gx::GxEvent*) {
    // A cancelled touch must close the panels just as a lifted finger does, or they would stay
    // open with the picture still shrunk.
    notifications()->postNotification(kBuffStateHidePost);
}

void NewBattleUnitStateBar::onBuffStateShow(gx::GxObject*) {
    if (m_buffPanelEnabled) {
        buildBuffPanel();
    }
}

// Fills the panel from scratch at each press. The panel node is made once and kept in m_buffPanel;
// it is put on the overlay again if it has lost its parent, and stays hidden until all its rows
// are in place.
void NewBattleUnitStateBar::buildBuffPanel() {
    gx::GxNode* overlay = m_host ? m_host->layer(BattleFigureHost::Layer::kOverlay) : nullptr;
    if (!overlay) {
        return;
    }
    if (!m_buffPanel) {
        m_buffPanel = gx::GxNode::create();
        getBuffPanel()->setPosition(m_buffPanelPoint);
    }
    gx::GxNode* panel = getBuffPanel();
    if (!panel->getParent()) {
        overlay->addChild(panel);
    }
    panel->removeAllChildren();
    panel->setVisible(false);
    // The record as the model has it now: the buffs may have changed since the bar was made.
    const BattleUnitInfo record = NewBattleData::getInstance()->getUnit(m_shown.position);
    std::vector<gx::GxNode*> entries;
    gx::GxSize frameSize;
    for (const BattleUnitBuff& buff : record.buffs) {
        const BuffConfigRecord* config = BuffConfigTable::getInstance()->find(buff.buffId);
        if (!config) {
            gx::GxLog("NewBattleUnitStateBar: buff %d has no configuration; no buff panel shows",
                      buff.buffId);
            // One buff without a configuration drops the whole panel, which stays hidden, rather
            // than showing an incomplete list.
            panel->removeAllChildren();
            return;
        }
        gx::GxNode* entry = gx::GxNode::create();
        gx::GxSprite* frame = picture((intToString(config->getBuffTipsType()) + "_buff_type.png").c_str());
        // The last frame's size serves for the whole grid below, so the frames are taken to be
        // equally large.
        frameSize = frame->getContentSize();
        entry->addChild(frame);
        gx::GxSprite* icon = picture((intToString(config->getBuffType()) + "_buff_icon.png").c_str());
        icon->setPosition(gx::GxPoint(-28.0f, -2.0f));
        entry->addChild(icon);
        if (const char* word = turnWord(config->getTurnType())) {
            if (config->getTurnType() != 4) {
                gx::GxLabelTTF* count = boldLabel(intToString(buff.turns), gx::gxColor3B{252, 208, 35});
                count->setPosition(gx::GxPoint(20.0f, 0.0f));
                entry->addChild(count);
            }
            gx::GxLabelTTF* label = boldLabel(word, gx::gxColor3B{255, 255, 255});
            label->setPosition(gx::GxPoint(45.0f, 0.0f));
            entry->addChild(label);
        }
        entries.push_back(entry);
    }
    const int n = static_cast<int>(entries.size());
    // Two buffs to a row, rounded up: three buffs make two rows, the last with its right half
    // empty.
    const int rows = (n + 1) / 2;
    const float w = frameSize.width;
    const float h = frameSize.height;
    if (auto* ground =
            gx::extension::GxScale9Sprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(kPanelGround))) {
        // Two columns with a gap of 10 leave a margin of 15 on each side, and the rows likewise
        // above and below. Three frames of 100 by 40 give a ground of 240 by 120.
        ground->setPreferredSize(gx::GxSize(2.0f * w + 40.0f, (rows - 1) * 10.0f + rows * h + 30.0f));
        panel->addChild(ground);
    }
    for (int i = 0; i < n; ++i) {
        // Centred on the panel. With three frames of 100 by 40 the columns are at x = -55 and 55,
        // the first row at y = 25 and the third buff alone on the left at y = -25.
        entries[i]->setPosition(gx::GxPoint((w + 10.0f) * (i % 2 == 0 ? -0.5f : 0.5f),
                                            (h + 10.0f) * ((rows - 1) * 0.5f - static_cast<float>(i / 2))));
        panel->addChild(entries[i]);
    }
    panel->setVisible(true);
}

// Answers the message and also serves setBuffPanelEnabled directly. All bars run it, but only the
// one that was pressed has a scale to give back.
void NewBattleUnitStateBar::onBuffStateHide(gx::GxObject*) {
    releasePressed();
    if (gx::GxNode* panel = getBuffPanel()) {
        panel->setVisible(false);
        panel->removeAllChildren();
    }
}

void NewBattleUnitStateBar::releasePressed() {
    if (m_pressedNode) {
        m_pressedNode->setScale(m_pressedScale);
        m_pressedNode = nullptr;
    }
}

void NewBattleUnitStateBar::setBuffPanelEnabled(bool enabled) {
    m_buffPanelEnabled = enabled;
    // A panel open at this moment is closed too; otherwise it would stay until the finger lifts.
    if (!enabled) {
        onBuffStateHide(nullptr);
    }
}

// Takes a unit's bar out of play. The button is switched off by itself, apart from the visibility,
// so the place can no longer be tapped. The battle layer reads a hidden bar as an enemy that is
// gone, so this must not be used just to clear the screen for a moment.
void NewBattleUnitStateBar::hideBar() {
    setVisible(false);
    if (m_tapButton) {
        m_tapButton->setTouchEnabled(false);
    }
    removeTargetMarker();
    setBuffPanelEnabled(false);
}

// Undoes hideBar except for the arrow, which returns only with the next choice of a target.
void NewBattleUnitStateBar::showBar() {
    setVisible(true);
    if (m_tapButton) {
        m_tapButton->setTouchEnabled(true);
    }
    setBuffPanelEnabled(true);
}

std::uint8_t NewBattleUnitStateBar::getOpacity() const {
    gx::GxArray* children = const_cast<NewBattleUnitStateBar*>(this)->getChildren();
    if (children && children->count() > 0) {
        if (auto* first = dynamic_cast<gx::GxRGBAProtocol*>(children->objectAtIndex(0))) {
            return first->getOpacity();
        }
    }
    return 255;
}

void NewBattleUnitStateBar::setOpacity(std::uint8_t opacity) {
    // Handed down to everything below the bar. createUnits sets 0 this way before a unit walks in,
    // and unitArrived then fades the bar to 255.
    gx::gxSetOpacityBelow(this, opacity);
}
