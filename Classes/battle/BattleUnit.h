#pragma once

class BattleSKPlayerSprite;
class NewBattleUnitStateBar;

// The battle screen's handle on one place of the field: its position, the unit's figure and its state
// bar. A value copied freely; the figure and the bar belong to the screen's containers, which the screen
// builds them into (NewBattleLayer::placeUnit), and a handle without a figure has neither (test both for
// null). Main thread only.
class BattleUnit {
public:
    static constexpr int kNoUnit = 9999;

    // The place's handle on the figure and bar the screen made for it; without a figure, the empty
    // handle of the place (9999: of no place).
    explicit BattleUnit(int position, BattleSKPlayerSprite* sprite = nullptr,
                        NewBattleUnitStateBar* stateBar = nullptr);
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
