/*
 * Puts a wave's units on the stage, moves them and shows what hits, buffs and countdowns do to
 * them. Units are built from the records of NewBattleData and kept in a list keyed by position;
 * the figures are children of the field itself, the state bars of the reactions container. Units
 * must be placed before they can walk in or be marked as arrived, and the background loaded before
 * speed lines can show. Calls for an attack get the figure as a plain engine object and do nothing
 * visible when it is not a battle figure. Timers, signals and hand seals are passed on to the
 * links given at creation.
 */
#include "Classes/battle/BattleField.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "Classes/battle/SkillAnimRecord.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/UpdateNode.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxHide.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxLog.h"
#include "engine/sprites/GxSprite.h"

namespace {

// Unit actions (BattleSKPlayerSprite).
constexpr int kActionIdle = 1;
// Both played as an action and compared with a figure's current action, so that a unit already
// dying is not knocked down again.
constexpr int kActionDeath = 4;
// Facing: 1 looks left (mirrored).
constexpr int kFacingLeft = 1;
// Kinds of place (unitPosition).
constexpr int kOffStage = 0;
// With kOffStage these match the case numbers in unitPosition; changing one means changing the
// other.
constexpr int kStanding = 1;
// Gives the same point as kStanding, since unitPosition handles both in one case.
constexpr int kStandingToo = 5;
// A record's mark has to be above this to be shown: 1 shows nothing, 2 does.
constexpr int kStrongMark = 1;
// State bars stand over everything else of the container above the units.
constexpr int kStateBarZ = 2147483644;

// Shared by a dead figure and its bar, so that both are gone at the same moment.
constexpr float kFadeTime = 0.32f;
constexpr float kBarFadeIn = 0.5f;
const gx::GxPoint kArmyLeaves(1060.0f, 280.0f);

// Speed lines run this fast, wrapping within the screen's width and a little more.
constexpr float kLineSpeed = 2000.0f;
// The right edge of the moving picture may not fall below this x before the picture jumps back to
// the right.
constexpr float kLineWrap = 980.0f;
constexpr int kTopLevel = 3;
const gx::GxPoint kScreenCentre(480.0f, 320.0f);

// Gives null for null and for any object that is not a battle figure, which is why the attack
// methods test the result instead of the object they were given.
BattleSKPlayerSprite* figureOf(gx::GxObject* object) {
    return dynamic_cast<BattleSKPlayerSprite*>(object);
}

NewBattleData* battle() {
    return NewBattleData::getInstance();
}

// The frame is looked up by its name, and the picture goes in at the parent's default draw order.
gx::GxSprite* pictureAt(gx::GxNode* parent, const char* name, const gx::GxPoint& at) {
    gx::GxSprite* sprite = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name));
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

// The links are stored by the constructor, so they are already in place when init runs.
BattleField* BattleField::create(Links links) {
    auto* field = new BattleField(std::move(links));
    return gx::gxAutoreleaseIfInit(field, field->init());
}

BattleField::BattleField(Links links) : m_links(std::move(links)) {}

// The units of a wave.
BattleUnit BattleField::getUnit(int position) const {
    // An unlisted position gives a unit marked kNoUnit instead of an error, so callers test just
    // the figure and the bar. The unit is returned by value; changing it does not change the list.
    const auto listed = m_units.find(position);
    return listed == m_units.end() ? BattleUnit(BattleUnit::kNoUnit) : listed->second;
}

BattleUnit BattleField::placeUnit(int position) {
    const BattleUnit unit = buildUnit(position);
    // Replaces the list entry and leaves the earlier unit's nodes in the scene. removeUnits
    // reaches listed units alone, so it has to run before occupied places are filled again.
    m_units.insert_or_assign(position, unit);
    return unit;
}

// Builds the figure first and the bar after it, because the bar is created with the figure.
// Without a figure no bar is made, and the unit is returned with its position alone.
BattleUnit BattleField::buildUnit(int position) {
    if (position == BattleUnit::kNoUnit) {
        return BattleUnit(position);
    }
    const BattleUnitInfo record = battle()->getUnit(position);
    BattleSKPlayerSprite* sprite = BattleSKPlayerSprite::create(record.unitId, record.position, true);
    if (!sprite) {
        gx::GxLog("BattleUnit: unit %d at %d has no figure; the place stays empty", record.unitId, position);
        return BattleUnit(position);
    }
    // The host is how the figure reaches the field's layers, timers and signals, so it is set
    // before the figure enters the scene.
    sprite->setHost(this);
    // The figure starts off the screen's edge; walkIn brings it to its place.
    sprite->setPosition(unitPosition(record.position, kOffStage, gx::GxPoint()));
    addChild(sprite, BattleUnit::drawOrder(record.position, record.kind));
    // Stays 0 for the army and for a unit the enemy table does not list.
    int troopType = 0;
    if (record.kind != BattleUnitInfo::kArmy) {
        if (const EnemyRecord* enemy = EnemyTable::getInstance()->find(record.unitId)) {
            troopType = enemy->getTroopType();
        }
    }
    NewBattleUnitStateBar* stateBar = NewBattleUnitStateBar::create(&record, sprite, troopType);
    if (stateBar) {
        stateBar->setHost(this);
        // The bar hangs in another container than its figure, so removing the figure does not
        // remove the bar; removeUnits has to take off both.
        m_containers.reactions->addChild(stateBar, kStateBarZ);
    }
    return BattleUnit(position, sprite, stateBar);
}

void BattleField::addUnit(int position) {
    placeUnit(position);
}

// Finds the base point for a place and kind, then adds the offset. Positions from 0 up are the
// enemy side on the right, negative ones the player's side on the left. A position outside the
// tables, or an unknown kind, returns the offset by itself, so with a zero offset the result is
// (0, 0).
gx::GxPoint BattleField::unitPosition(int position, int kind, const gx::GxPoint& offset) {
    // Within this function the table names hide the constants of the same names, so the cases
    // below use plain numbers. The off-stage and standing tables need the same keys: only the
    // standing one is searched, and at() throws on a missing key.
    static const std::map<int, gx::GxPoint> kOffStage = {
        {0, gx::GxPoint(1060.0f, 365.0f)},  {1, gx::GxPoint(1060.0f, 280.0f)},
        {2, gx::GxPoint(1060.0f, 180.0f)},  {-3, gx::GxPoint(-100.0f, 180.0f)},
        {-2, gx::GxPoint(-100.0f, 365.0f)}, {-1, gx::GxPoint(-100.0f, 280.0f)},
    };
    static const std::map<int, gx::GxPoint> kStanding = {
        {0, gx::GxPoint(685.0f, 365.0f)},  {1, gx::GxPoint(865.0f, 280.0f)},
        {2, gx::GxPoint(685.0f, 180.0f)},  {-3, gx::GxPoint(167.0f, 180.0f)},
        {-2, gx::GxPoint(167.0f, 365.0f)}, {-1, gx::GxPoint(348.0f, 280.0f)},
    };
    // The enemy place a general of the player's side faces.
    static const std::map<int, int> kFacing = {{-3, 2}, {-2, 0}, {-1, 1}};
    const auto standing = kStanding.find(position);
    if (standing == kStanding.end()) {
        return offset;
    }
    const bool enemy = position >= 0;
    const gx::GxPoint army(kArmyX, kArmyY);
    gx::GxPoint point;
    switch (kind) {
        case 0:
            point = kOffStage.at(position);
            break;
        case 1:
        case 5:
            point = standing->second;
            break;
        case 2:
            // An enemy stops 100 to the right of the army. A general stops 100 to the left of the
            // enemy place he faces: position -3 faces 2, which stands at (685, 180), so he stops
            // at (585, 180).
            point = enemy ? gx::GxPoint(army.x + 100.0f, army.y)
                          : gx::GxPoint(kStanding.at(kFacing.at(position)).x - 100.0f,
                                        kStanding.at(kFacing.at(position)).y);
            break;
        case 3:
            // The player's side has one point here whatever the position: 200 left of enemy place
            // 1, so (665, 280).
            point = enemy ? gx::GxPoint(army.x + 200.0f, army.y)
                          : gx::GxPoint(kStanding.at(1).x - 200.0f, kStanding.at(1).y);
            break;
        case 4:
            // The enemy's point mirrors the player's front place across the 960-wide screen: 960 -
            // 348 = 612, at the same height of 280.
            point = enemy ? gx::GxPoint(960.0f - kStanding.at(-1).x, kStanding.at(-1).y) : kStanding.at(-1);
            break;
        default:
            return offset;
    }
    return gx::GxPoint(point.x + offset.x, point.y + offset.y);
}

// Sends the unit from its off-stage point to its place. False tells the caller that there is no
// figure, so no walk was started.
bool BattleField::walkIn(int position) {
    const BattleUnit unit = getUnit(position);
    if (NewBattleUnitStateBar* bar = unit.getStateBar()) {
        // The bar is made transparent, not hidden, so that unitArrived can fade it in once the
        // walk is over.
        bar->setOpacity(0);
    }
    BattleSKPlayerSprite* sprite = unit.getSprite();
    if (!sprite) {
        return false;
    }
    // The army has a point of its own, outside the table of standing places.
    const gx::GxPoint target = battle()->getUnit(position).kind == BattleUnitInfo::kArmy
                                   ? gx::GxPoint(kArmyX, kArmyY)
                                   : unitPosition(position, kStanding, gx::GxPoint());
    // Moves that belong to no attack carry key 0; those made for an attack carry its key.
    sprite->moveTo(0, target, 0, false);
    return true;
}

// Puts a unit into its dead state out of sight: the death action is set, so knockDown will leave
// it alone, but the figure is hidden at once and its bar goes too.
void BattleField::layFallen(int position) {
    const BattleUnit unit = getUnit(position);
    if (BattleSKPlayerSprite* sprite = unit.getSprite()) {
        sprite->playAction(kActionDeath, false);
        sprite->setVisible(false);
        sprite->endAllBuffs(true);
    }
    if (NewBattleUnitStateBar* bar = unit.getStateBar()) {
        bar->hideBar();
    }
}

// Completes what walkIn began: the bar fades to full opacity, and the buffs and mark in the
// model's record are put on the figure. The buffs come without the tip that addBuff shows, as they
// are not new.
void BattleField::unitArrived(int position) {
    const BattleUnit unit = getUnit(position);
    const BattleUnitInfo record = battle()->getUnit(position);
    if (NewBattleUnitStateBar* bar = unit.getStateBar()) {
        bar->runAction(gx::GxFadeTo::create(kBarFadeIn, 255));
    }
    BattleSKPlayerSprite* sprite = unit.getSprite();
    if (!sprite) {
        return;
    }
    for (const BattleUnitBuff& buff : record.buffs) {
        sprite->addBuff(buff.buffId);
    }
    if (record.actionMark > kStrongMark && record.kind != BattleUnitInfo::kArmy) {
        sprite->showStatusMark(record.actionMark);
    }
}

// Counts down on the bars alone, before the model's own values are shown by showTurnEnd. Returns
// whether any bar was changed.
bool BattleField::lowerCountdowns(int cardsPlayed) {
    bool changed = false;
    for (const auto& [position, unit] : m_units) {
        NewBattleUnitStateBar* bar = unit.getStateBar();
        // A hidden bar stands for a unit that is out of play, so its countdown is left as it is.
        if (position == NewBattleData::kArmyPosition || !bar || !bar->isVisible()) {
            continue;
        }
        // Stops at 0: a bar showing 2 goes to 0 after three cards, not to -1.
        bar->changeCountDown(std::max(bar->getShownCountdown() - cardsPlayed, 0), true);
        changed = true;
    }
    return changed;
}

// Brings the living enemies in line with the model after a turn. The countdown is set from the
// record, replacing whatever lowerCountdowns left on the bar. Returns whether any unit was still
// alive to be updated.
bool BattleField::showTurnEnd() {
    bool changed = false;
    for (const auto& [position, unit] : m_units) {
        const BattleUnitInfo record = battle()->getUnit(position);
        if (position == NewBattleData::kArmyPosition || record.hp <= 0) {
            continue;
        }
        if (NewBattleUnitStateBar* bar = unit.getStateBar()) {
            bar->changeCountDown(record.countdown, true);
        }
        if (BattleSKPlayerSprite* sprite = unit.getSprite()) {
            sprite->showBuffLoops();
            if (record.actionMark > kStrongMark) {
                sprite->showStatusMark(record.actionMark);
            }
        }
        changed = true;
    }
    return changed;
}

// Sends the enemies whose bars are still visible back to the off-stage points they came from. The
// bar's visibility is the test, so it must be read before hideBar; a second call would then find
// nobody left to move.
bool BattleField::enemiesFlee() {
    bool fled = false;
    for (const auto& [position, unit] : m_units) {
        NewBattleUnitStateBar* bar = unit.getStateBar();
        if (position == NewBattleData::kArmyPosition || !bar || !bar->isVisible()) {
            continue;
        }
        bar->hideBar();
        if (BattleSKPlayerSprite* sprite = unit.getSprite()) {
            sprite->removeStatusMark();
            sprite->endAllBuffs(true);
            sprite->moveTo(0, unitPosition(position, kOffStage, gx::GxPoint()), 0, false);
        }
        fled = true;
    }
    return fled;
}

void BattleField::armyLeaves() {
    if (BattleSKPlayerSprite* army = getUnit(NewBattleData::kArmyPosition).getSprite()) {
        army->moveTo(0, kArmyLeaves, 0, false);
        army->endAllBuffs(true);
    }
}

// Takes figures and bars out of the scene before the list is cleared, because the list is the
// field's way to find them.
void BattleField::removeUnits() {
    for (const auto& [position, unit] : m_units) {
        if (BattleSKPlayerSprite* sprite = unit.getSprite()) {
            sprite->removeFromParentAndCleanup(true);
        }
        if (NewBattleUnitStateBar* bar = unit.getStateBar()) {
            bar->removeFromParentAndCleanup(true);
        }
    }
    m_units.clear();
}

// Drops the list without touching any node, unlike removeUnits; figures and bars still in the
// scene stay there and can no longer be reached by position.
void BattleField::forgetUnits() {
    m_units.clear();
}

// Empties the effect layer but keeps it, so that later speed lines still have somewhere to go.
void BattleField::clearEffects() {
    if (m_effectLayer) {
        m_effectLayer->removeAllChildrenWithCleanup(true);
    }
}

void BattleField::showSpeedLines(int level) {
    fadeBattleBackground(level);
}

// Drops the pointers without removing the nodes. Until loadBackground makes a new effect layer,
// clearEffects and the speed lines do nothing.
void BattleField::forgetBackground() {
    m_background = nullptr;
    m_effectLayer = nullptr;
}

// The wave's background.
void BattleField::loadBackground() {
    gx::GxNode* container = m_containers.background;
    if (m_background) {
        m_background->removeFromParent();
        m_background = nullptr;
    }
    if (m_effectLayer) {
        m_effectLayer->removeFromParent();
    }
    const BattleStageRecord* stage = battle()->getStageRecord();
    if (stage) {
        // Three pictures repeat over the waves, and the second remainder keeps a negative index in
        // range: index 4 gives 1 and the suffix _2, index -1 gives 2 and the suffix _3.
        const int wave = (battle()->getWaveIndex() % 3 + 3) % 3;
        const std::string name = stage->getBattleground() + "_" + intToString(wave + 1) + ".png";
        m_background = pictureAt(container, name.c_str(), kScreenCentre);
    }
    // Made even when there is no stage record and so no picture. Its draw order of 1 puts the
    // speed lines above the background.
    m_effectLayer = gx::GxNode::create();
    container->addChild(m_effectLayer, 1);
}

// The old lines are removed whatever the level; then level 3 gets moving lines, level 2 a still
// picture, and any other level nothing.
void BattleField::fadeBattleBackground(int level) {
    if (!m_effectLayer) {
        return;
    }
    m_effectLayer->removeAllChildrenWithCleanup(true);
    if (level == kTopLevel) {
        gx::GxSprite* lines = pictureAt(m_effectLayer, "su_du_xian_tu_2.png", gx::GxPoint(-20.0f, 640.0f));
        // Anchored at its left edge, so the picture's x plus its width is the right edge that the
        // wrap below works with.
        lines->setAnchorPoint(gx::GxPoint(0.0f, 1.0f));
        CommonUtils::UpdateNode* ticker = CommonUtils::UpdateNode::create();
        // The callback holds a bare pointer to the picture. Both are children of the effect layer
        // and are removed together, so the ticker should not be moved to another parent.
        ticker->setUpdateCallback([lines](float dt) {
            const float width = lines->getContentSize().width;
            float x = lines->getPositionX() - kLineSpeed * dt;
            // A picture narrower than the wrap would jump for ever; it only moves.
            if (x < kLineWrap - width && width > kLineWrap) {
                // For a width of 2000 the jump comes once x is below -1020 and adds 1020, so x =
                // -1025 becomes -5 and the lines seem to run without end.
                x += width - kLineWrap;
            }
            lines->setPositionX(x);
        });
        m_effectLayer->addChild(ticker);
    } else if (level == 2) {
        gx::GxSprite* lines = pictureAt(m_effectLayer, "su_du_xian_tu_1.png", gx::GxPoint(480.0f, 640.0f));
        lines->setAnchorPoint(gx::GxPoint(0.5f, 1.0f));
    }
}

// What the figures are given.
void BattleField::later(float delay, std::function<void()> fn) {
    m_links.later(delay, std::move(fn));
}

void BattleField::report(BattleSignal signal, std::vector<gx::GxObject*> payload) {
    m_links.report(signal, std::move(payload));
}

// Tells a figure which node to draw in. The units' layer is the field itself, as the figures are
// its direct children.
gx::GxNode* BattleField::layer(Layer layer) {
    switch (layer) {
        case Layer::kGroundHits:
            return m_containers.groundHits;
        case Layer::kUnits:
            return this;
        case Layer::kReactions:
            return m_containers.reactions;
        case Layer::kOverlay:
            return m_containers.overlay;
    }
    return nullptr;
}

// Null when the place is empty or its unit has no bar.
gx::GxNode* BattleField::stateBarIconAt(int position) {
    NewBattleUnitStateBar* bar = getUnit(position).getStateBar();
    return bar ? bar->getIcon() : nullptr;
}

void BattleField::sealHand(int value) {
    m_links.sealHand(value);
}

void BattleField::unsealHand(int value) {
    m_links.unsealHand(value);
}

// The figures of an attack.
int BattleField::figurePosition(gx::GxObject* figure) const {
    const BattleSKPlayerSprite* sprite = figureOf(figure);
    return sprite ? sprite->getBattlePosition() : BattleUnit::kNoUnit;
}

// Makes a figure for this attack alone. It is not entered in the unit list, so getUnit will not
// find it, and it has no parent until placeGeneral adds it. If it cannot be created, the attack is
// given null.
void BattleField::makeGeneral(AttackAction& attack) {
    const BattleAttackRecord& record = attack.record;
    BattleSKPlayerSprite* general = BattleSKPlayerSprite::create(record.actorId, record.actorPosition, true);
    if (general) {
        general->setHost(this);
        general->setScaleX(general->getScaleFix().x);
        general->setScaleY(general->getScaleFix().y);
    }
    attack.holdSprite(general);
}

// Uses the figure already standing at the place instead of making a new one, and clears its buff
// displays and mark before it moves. The attack is given null when the place has no figure.
void BattleField::readyEnemyAttacker(AttackAction& attack) {
    const BattleAttackRecord& record = attack.record;
    const BattleUnit unit = getUnit(record.actorPosition);
    BattleSKPlayerSprite* attacker = unit.getSprite();
    if (attacker) {
        attacker->endAllBuffs(false);
        if (battle()->getUnit(record.actorPosition).actionMark > 1) {
            attacker->removeStatusMark();
        }
    }
    if (record.actorKind == 3 && unit.getStateBar()) {
        unit.getStateBar()->hideBar();
    }
    attack.holdSprite(attacker);
}

void BattleField::placeGeneral(gx::GxObject* figure, int position) {
    BattleSKPlayerSprite* general = figureOf(figure);
    if (!general) {
        return;
    }
    general->setPosition(unitPosition(position, kStandingToo, gx::GxPoint()));
    // A general taken off by takeOff has no parent and is added again; one still on the field is
    // just moved.
    if (!general->getParent()) {
        addChild(general, BattleUnit::drawOrder(position, 0));
    }
}

void BattleField::reactBuffs(gx::GxObject* figure, int moment) {
    if (BattleSKPlayerSprite* sprite = figureOf(figure)) {
        sprite->reactBuffs(moment);
    }
}

void BattleField::walkToStrike(gx::GxObject* figure, int attackKey, int position,
                               const SkillAnimRecord& row) {
    BattleSKPlayerSprite* attacker = figureOf(figure);
    if (!attacker) {
        return;
    }
    gx::GxPoint offset;
    // Only these two kinds stop beside an opponent, so only they take the figure's own correction.
    // It is turned round for the player's side: a fix of 30 in x becomes -30 at position -1.
    if (row.position == 2 || row.position == 3) {
        offset = attacker->getPositionFix();
        if (position < 0) {
            offset.x = -offset.x;
        }
    }
    attacker->moveTo(static_cast<unsigned>(attackKey), unitPosition(position, row.position, offset),
                     row.moveAction, false);
}

void BattleField::strike(gx::GxObject* figure, int attackKey, int attackAction) {
    if (BattleSKPlayerSprite* attacker = figureOf(figure)) {
        attacker->attack(static_cast<unsigned>(attackKey), attackAction);
    }
}

void BattleField::hideFigure(gx::GxObject* figure) {
    if (BattleSKPlayerSprite* sprite = figureOf(figure)) {
        sprite->setVisible(false);
    }
}

// The target is looked up by position at the moment of the throw, while the attacker is the figure
// the attack holds.
void BattleField::throwEffect(gx::GxObject* figure, int attackKey, int position, int effectId) {
    if (BattleSKPlayerSprite* attacker = figureOf(figure)) {
        attacker->actionEffect(static_cast<unsigned>(attackKey), getUnit(position).getSprite(), effectId);
    }
}

// Shows one blow of an attack: first on the bar, then on the figure. A positive value is damage, a
// negative one healing, and 0 neither. False means that no figure stood there to react, though a
// bar, if present, has changed already.
bool BattleField::takeHit(int attackKey, const BattleHit& hit) {
    const BattleUnit unit = getUnit(hit.position);
    if (NewBattleUnitStateBar* bar = unit.getStateBar()) {
        // The sign is turned, so a hit of 50 lowers the bar by 50 and a hit of -50 raises it by
        // 50.
        bar->changeHP(-hit.value, true);
        bar->showNumber(hit.value, hit.value >= 1 && hit.counterMark);
    }
    BattleSKPlayerSprite* target = unit.getSprite();
    if (!target) {
        return false;
    }
    const auto key = static_cast<unsigned>(attackKey);
    if (hit.effectId != -1) {
        target->injuredEffect(hit.effectId);
    }
    if (hit.value < 0) {
        target->healed(key, true);
        return true;
    }
    // Comes after the healing branch and before the test for 0, so buffs react to a blow that did
    // no damage but not to healing.
    target->reactBuffs(2);
    if (hit.value == 0) {
        return true;
    }
    // Death waits for the last blow: with three blows the killing one has index 2, and the earlier
    // ones play as plain injuries even when the unit is marked as killed.
    if (hit.index + 1 == hit.count && hit.killed) {
        target->dead(key);
    } else {
        target->injured(key, true);
    }
    return true;
}

// Fades out the dead figure and reports where it stood. The point is written only when true is
// returned; a figure without a parent still fades but has no place to give.
bool BattleField::fadeDead(gx::GxObject* figure, gx::GxPoint& at) {
    BattleSKPlayerSprite* dead = figureOf(figure);
    if (!dead) {
        return false;
    }
    const int position = dead->getBattlePosition();
    dead->runAction(gx::makeSequence(gx::GxFadeOut::create(kFadeTime), gx::GxHide::create()));
    dead->endAllBuffs(true);
    NewBattleUnitStateBar* bar = getUnit(position).getStateBar();
    // A general made for an attack can carry the position of a listed unit. The bar is faded only
    // when the dead figure is the listed one, so that unit keeps its bar.
    if (bar && getUnit(position).getSprite() == dead) {
        bar->runAction(
            gx::makeSequence(gx::GxFadeOut::create(kFadeTime), gx::GxHide::create(),
                             gx::GxCallFunc::create(bar, gx::gxSelector(&NewBattleUnitStateBar::hideBar))));
    }
    if (!dead->getParent()) {
        return false;
    }
    // Given in world coordinates, so that the caller can use it in a container other than the
    // figure's parent.
    at = dead->getParent()->convertToWorldSpace(dead->getPosition());
    return true;
}

void BattleField::vanish(gx::GxObject* figure, int attackKey) {
    if (BattleSKPlayerSprite* general = figureOf(figure)) {
        general->disappear(static_cast<unsigned>(attackKey));
    }
}

void BattleField::takeOff(gx::GxObject* figure) {
    if (BattleSKPlayerSprite* sprite = figureOf(figure)) {
        sprite->removeFromParent();
    }
}

// Shows a hidden figure again, but off stage and facing left, so that walkHome can bring it in: at
// position 0 it walks from x 1060 to 685.
void BattleField::bringBack(gx::GxObject* figure, int position) {
    if (BattleSKPlayerSprite* attacker = figureOf(figure)) {
        attacker->setPosition(unitPosition(position, kOffStage, gx::GxPoint()));
        attacker->setFacing(kFacingLeft);
        attacker->setVisible(true);
    }
}

// False also for an object that is not a battle figure, so false does not prove that a figure is
// busy.
bool BattleField::isIdle(gx::GxObject* figure) {
    const BattleSKPlayerSprite* sprite = figureOf(figure);
    return sprite && sprite->getAction() == kActionIdle;
}

// Runs the function on the figure's start event. When the object is not a battle figure nothing is
// registered and the function will not be called.
void BattleField::whenFree(gx::GxObject* figure, std::function<void()> free) {
    if (BattleSKPlayerSprite* sprite = figureOf(figure)) {
        sprite->addAnimationEventCallback(
            NewSKBaseSprite::kEventStart, [free = std::move(free)](NewSKBaseSprite*) { free(); }, false);
    }
}

void BattleField::walkHome(gx::GxObject* figure, int attackKey, int position, int moveAction) {
    if (BattleSKPlayerSprite* attacker = figureOf(figure)) {
        attacker->moveTo(static_cast<unsigned>(attackKey), unitPosition(position, kStanding, gx::GxPoint()),
                         moveAction, false);
    }
}

void BattleField::faceLeft(gx::GxObject* figure) {
    if (BattleSKPlayerSprite* sprite = figureOf(figure)) {
        sprite->setFacing(kFacingLeft);
    }
}

void BattleField::showBar(int position) {
    if (NewBattleUnitStateBar* bar = getUnit(position).getStateBar()) {
        bar->showBar();
    }
}

// Influences on the units.
void BattleField::addBuff(int position, int buffId) {
    if (BattleSKPlayerSprite* sprite = getUnit(position).getSprite()) {
        // The loop or picture of the buff comes first, then the tip that announces it; unitArrived
        // uses the figure's own addBuff to avoid the tip.
        sprite->addBuff(buffId);
        sprite->showBuffTip(buffId);
    }
}

void BattleField::removeBuff(int position, int buffId) {
    if (BattleSKPlayerSprite* sprite = getUnit(position).getSprite()) {
        sprite->removeBuff(buffId);
    }
}

// The bar moves by delta while the number displays shown, so the two may differ. The figure
// flinches only when hurt is set, with key 0, as no attack is behind it.
void BattleField::changeHp(int position, int delta, int shown, bool hurt) {
    const BattleUnit unit = getUnit(position);
    if (NewBattleUnitStateBar* bar = unit.getStateBar()) {
        bar->changeHP(delta, true);
        bar->showNumber(shown, false);
    }
    if (hurt && unit.getSprite()) {
        unit.getSprite()->injured(0, false);
    }
}

void BattleField::setCountdown(int position, int countdown) {
    if (NewBattleUnitStateBar* bar = getUnit(position).getStateBar()) {
        bar->changeCountDown(countdown, false);
    }
}

void BattleField::knockDown(int position) {
    const BattleUnit unit = getUnit(position);
    BattleSKPlayerSprite* sprite = unit.getSprite();
    NewBattleUnitStateBar* bar = unit.getStateBar();
    // Judged by the hp on the bar, not by the model's, so the unit falls once the player has seen
    // it reach 0. The check on the action keeps a second call from starting the death again.
    if (sprite && bar && bar->getShownHp() <= 0 && sprite->getAction() != kActionDeath) {
        sprite->dead(0);
    }
}

void BattleField::playInjuredEffect(int position, int effectId) {
    if (BattleSKPlayerSprite* sprite = getUnit(position).getSprite()) {
        sprite->injuredEffect(effectId);
    }
}
