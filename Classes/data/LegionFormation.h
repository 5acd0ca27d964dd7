#pragma once

#include <array>
#include <string>
#include <vector>

// One slot of a legion position: the condition code that says what may fill it ("0" any general, "21" to
// "23" a troop of that sub-type, as CPeople::matchesCondition reads it) and the id that fills it, 0 when
// empty.
struct LegionSlot {
    std::string code;
    int id = 0;
};

// One position of a legion: the general slot, then the troop slots "21", "22" and "23".
struct LegionPosition {
    static constexpr int kSlots = 4;
    static constexpr int kTroopSlots = kSlots - 1;

    // An empty position, every slot with its code.
    LegionPosition();

    int getGeneralId() const { return slots[0].id; }

    std::array<LegionSlot, kSlots> slots;
};

// The sums a legion's power is made of.
struct LegionPower {
    int atkSum = 0;
    int defSum = 0;
    int hpSum = 0;

    // The power of each general with his own troops, summed; the values saturate instead of wrapping. A
    // general the general table lacks adds nothing; one without general information adds his own values
    // only.
    static LegionPower ofGenerals(const std::vector<int>& generalIds);
    // atkSum + defSum + floor(hpSum / 4), held to the range of int.
    int getPower() const;
    // Adds a general's or a troop's values.
    void add(int atk, int def, int hp);
};

// One legion as the player arranged it, parsed from its legion string: five positions in position order
// ("$" between positions, "," between a position's general id and its three troop ids). The general and
// troop slots are also kept as flat lists (troop k of position p at 3p + k), which every setter writes
// together with the position. Built empty: no position until parse or padPositions.
class LegionFormation {
public:
    static constexpr int kPositions = 5;

    // Rebuilds the legion from its string. Missing values of a position read 0, and a legion of fewer
    // than five positions is padded with empty ones; positions past the fifth are kept. The changed flag
    // is not touched.
    void parse(const std::string& legion);
    // Appends empty positions until there are five.
    void padPositions();
    int getPositionCount() const { return m_positionCount; }

    // Places the general (0 empties the position); a position the legion does not have changes nothing.
    void setGeneral(int position, int generalId);
    // Fills troop slot flatIndex % 3 of position flatIndex / 3; outside the legion nothing changes.
    void setTroop(int flatIndex, int troopId);
    // Empties every slot; the changed flag is not touched.
    void clear();

    // True when no position holds the general; an empty legion holds none.
    bool hasNoGeneral(int generalId) const;
    // How many troop slots hold the troop, across positions.
    int countTroop(int troopId) const;
    // The first general in position order; 0 when every position is empty.
    int getLeadGeneral() const;
    // Replaces out's contents with copies of the positions.
    void copyPositions(std::vector<LegionPosition>& out) const;
    const std::vector<LegionSlot>& getGeneralSlots() const { return m_generalSlots; }
    const std::vector<LegionSlot>& getTroopSlots() const { return m_troopSlots; }
    // The legion string: every position's four ids in decimal.
    std::string toString() const;

    bool isChanged() const { return m_changed; }
    void clearChanged() { m_changed = false; }

    // fillGenerals, then fillTroops; true when either filled something.
    bool autoFill();
    // Puts the free owned generals of highest rating (CGeneral::getPower; equal ratings in id order) into
    // the empty positions whose code they pass. False when no position is empty or no general is free.
    bool fillGenerals();
    // Gives every position the first three troops of its general's troop list (a shorter list leaves the
    // rest 0). Stops with false at the first position whose general the general table lacks.
    bool fillTroops();

    int getPower() const;
    int getAtkSum() const;
    int getDefSum() const;
    int getHpSum() const;

private:
    void appendPosition(const LegionPosition& position);
    void writeSlot(int position, int slot, int id);
    LegionPower sumPower() const;

    std::vector<LegionSlot> m_generalSlots;
    std::vector<LegionSlot> m_troopSlots;
    int m_positionCount = 0;
    std::vector<LegionPosition> m_positions;
    bool m_changed = false;
};
