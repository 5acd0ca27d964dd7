#pragma once

class BattleSKPlayerSprite;
class NewBattleUnitStateBar;

// The battle screen's handle on one place of the field: its position, the unit's figure and its state
// bar. A value copied freely; the figure and the bar belong to the screen's containers, and a handle
// whose figure could not be made has neither (test both for null). Main thread only.
class BattleUnit {
public:
    static constexpr int kNoUnit = 9999;

    // The unit the battle model has at the position, built and placed: the figure at its off-stage point
    // in the unit container, drawn in front by how low its place is (the army behind all), the bar in the
    // container above. 9999 is the empty handle.
    explicit BattleUnit(int position);
    virtual ~BattleUnit() = default;
    BattleUnit(const BattleUnit&) = default;
    BattleUnit& operator=(const BattleUnit&) = default;

    virtual int getPosition() const { return m_position; }
    virtual void setPosition(int position) { m_position = position; }
    virtual BattleSKPlayerSprite* getSprite() const { return m_sprite; }
    virtual NewBattleUnitStateBar* getStateBar() const { return m_stateBar; }

    // The draw order of a figure in the unit container by its position; the army (kind 1) at 0.
    static int drawOrder(int position, int kind);

private:
    int m_position = kNoUnit;
    BattleSKPlayerSprite* m_sprite = nullptr;
    NewBattleUnitStateBar* m_stateBar = nullptr;
};
