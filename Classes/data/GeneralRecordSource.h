#pragma once

#include <functional>
#include <optional>

// What the card records (cards/GeneralInfoManager) know of an owned general, for the floors below the
// cards: the records floor and the shared interface read it here rather than reach up. The card records
// install themselves for as long as they live; with none installed every general reads as having no
// record, exactly as before any card record is made. Main thread only.
class GeneralRecordSource {
public:
    struct Troop {
        int attack = 0;
        int defence = 0;
        int hitPoints = 0;
    };

    // The card records while they live, or null.
    static const GeneralRecordSource* installed();
    static void install(const GeneralRecordSource* source);
    // Leaves another source installed in its place alone.
    static void withdraw(const GeneralRecordSource* source);

    // Each troop entry the general's record holds, in order; nothing when he has no record.
    virtual void forEachTroop(int generalId, const std::function<void(const Troop&)>& visit) const = 0;
    // The rarity (stars) the general's record holds; none when he has no record.
    virtual std::optional<int> findRarity(int generalId) const = 0;

protected:
    ~GeneralRecordSource() = default;
};
