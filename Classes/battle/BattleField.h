#pragma once

#include <functional>
#include <map>
#include <vector>

#include "Classes/battle/BattleFieldView.h"
#include "Classes/battle/BattleFigureHost.h"
#include "Classes/battle/BattleSignal.h"
#include "Classes/battle/BattleUnit.h"
#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxNode.h"

namespace gx {
class GxObject;
class GxSprite;
}  // namespace gx

// The battle's field: the units of a wave and where they stand, their figures and state bars, the effects
// and buffs shown on them, their walks, and the wave's background with the speed lines over it. It shows
// what the playback asks (BattleFieldView) and is the host of every figure and bar it places, which report
// back through the links it was given. The node is the screen's unit container, the figures its children;
// what goes behind or above them it draws into the screen's other containers, which the screen owns and
// empties. Main thread only.
class BattleField : public gx::GxNode, public BattleFieldView, public BattleFigureHost {
public:
    // The screen's containers beside the field, each kept for the screen's life.
    struct Containers {
        gx::GxNode* background = nullptr;
        gx::GxNode* groundHits = nullptr;
        gx::GxNode* reactions = nullptr;
        gx::GxNode* overlay = nullptr;
    };
    // How the field reaches what lies beyond it: the battle's clock, the playback's signals and the hand.
    struct Links {
        std::function<void(float, std::function<void()>)> later;
        std::function<void(BattleSignal, std::vector<gx::GxObject*>)> report;
        std::function<void(int)> sealHand;
        std::function<void(int)> unsealHand;
    };

    // Where the player's army stands; enemies walking at it measure from here.
    static constexpr float kArmyX = 93.0f;
    static constexpr float kArmyY = 280.0f;

    static BattleField* create(Links links);
    // Given once the screen has made them all, before the field shows anything.
    void setContainers(const Containers& containers) { m_containers = containers; }

    // The handle listed under the position, or the empty one (position 9999, no figure, no bar).
    BattleUnit getUnit(int position) const;
    // Builds the unit the battle model has at the position and lists it under its position, in place of
    // any listed there; answers the handle: the figure at its off-stage point in the unit container, drawn
    // in front by how low its place is (the army behind all), the bar in the container above; no figure,
    // no bar (9999 is the empty handle).
    BattleUnit placeUnit(int position);
    // Where a unit of the position (0 to 2 the enemies, -1 to -3 the player's side) stands for the kind of
    // place, plus offset; offset alone for a position or kind the table lacks. Kinds: 0 off stage, where
    // units wait to walk in; 1 and 5 the standing point; 2 in front of the foe (an enemy before the army,
    // a general or the army before the enemy facing it); 3 before the foe's line; 4 the front centre of
    // its own side.
    static gx::GxPoint unitPosition(int position, int kind, const gx::GxPoint& offset);

    // The battleground's picture of the wave ("<battleground>_<wave mod 3 + 1>.png") at the screen's centre
    // in the background container, in place of the last one, with a new empty effect layer over it.
    void loadBackground() override;
    // The effect layer emptied, then the speed lines of a strong hand: for level 3 scrolling left without
    // end, for level 2 still; nothing for other levels.
    void fadeBattleBackground(int level);
    gx::GxSprite* getBackground() const { return m_background; }
    gx::GxNode* getEffectLayer() const { return m_effectLayer; }
    // The background and its effect layer forgotten, their nodes left to whoever empties the container.
    void forgetBackground();

    // What the playback asks of the field (BattleFieldView).
    int figurePosition(gx::GxObject* figure) const override;
    void addUnit(int position) override;
    bool walkIn(int position) override;
    void layFallen(int position) override;
    void unitArrived(int position) override;
    bool lowerCountdowns(int cardsPlayed) override;
    bool showTurnEnd() override;
    bool enemiesFlee() override;
    void armyLeaves() override;
    void removeUnits() override;
    void forgetUnits() override;
    void clearEffects() override;
    void showSpeedLines(int level) override;
    void makeGeneral(AttackAction& attack) override;
    void readyEnemyAttacker(AttackAction& attack) override;
    void placeGeneral(gx::GxObject* figure, int position) override;
    void reactBuffs(gx::GxObject* figure, int moment) override;
    void walkToStrike(gx::GxObject* figure, int attackKey, int position, const SkillAnimRecord& row) override;
    void strike(gx::GxObject* figure, int attackKey, int attackAction) override;
    void hideFigure(gx::GxObject* figure) override;
    void throwEffect(gx::GxObject* figure, int attackKey, int position, int effectId) override;
    bool takeHit(int attackKey, const BattleHit& hit) override;
    bool fadeDead(gx::GxObject* figure, gx::GxPoint& at) override;
    void vanish(gx::GxObject* figure, int attackKey) override;
    void takeOff(gx::GxObject* figure) override;
    void bringBack(gx::GxObject* figure, int position) override;
    bool isIdle(gx::GxObject* figure) override;
    void whenFree(gx::GxObject* figure, std::function<void()> free) override;
    void walkHome(gx::GxObject* figure, int attackKey, int position, int moveAction) override;
    void faceLeft(gx::GxObject* figure) override;
    void showBar(int position) override;
    void addBuff(int position, int buffId) override;
    void removeBuff(int position, int buffId) override;
    void changeHp(int position, int delta, int shown, bool hurt) override;
    void setCountdown(int position, int countdown) override;
    void knockDown(int position) override;
    void playInjuredEffect(int position, int effectId) override;

    // What the figures and bars it places are given (BattleFigureHost).
    void later(float delay, std::function<void()> fn) override;
    void report(BattleSignal signal, std::vector<gx::GxObject*> payload) override;
    gx::GxNode* layer(Layer layer) override;
    gx::GxNode* stateBarIconAt(int position) override;
    void sealHand(int value) override;
    void unsealHand(int value) override;

private:
    explicit BattleField(Links links);

    // The figure and bar of the model's unit at the position, in the containers (placeUnit).
    BattleUnit buildUnit(int position);

    Containers m_containers;
    Links m_links;
    std::map<int, BattleUnit> m_units;
    gx::GxSprite* m_background = nullptr;  // in the background container
    gx::GxNode* m_effectLayer = nullptr;   // in the background container
};
