#pragma once

// What the account record and the bag need of the owned generals' derived information, which the cards'
// manager keeps above them (GeneralInfoManager): the record tells it of each change it applies and reads
// the few figures its rules test. The manager installs itself at the game's set-up; with none installed
// nothing is told and no general has figures. Main thread only.
class GeneralInfoKeeper {
public:
    // What the rules read of one owned general.
    struct Figures {
        int rarity = 0;
        int fragmentId = 0;
        // How many fragments the next rarity takes (-1 when there is none).
        int fragmentsToBreak = 0;
    };
    // The equipment just put on and what it adds.
    struct EquipGain {
        int generalId = 0;
        int slot = 0;
        int attack = 0;
        int defence = 0;
        int hitPoints = 0;
    };

    virtual ~GeneralInfoKeeper() = default;

    // False, figures untouched, when the general has no information.
    virtual bool figuresOf(int generalId, Figures& figures) = 0;
    // The general's information (general 0: every general's, for the reasons that touch all) is out of
    // date for the reason: the keeper derives it again and tells whoever listens.
    virtual void changed(int generalId, int reason) = 0;
    // As changed, for an equipment put on: the general's information also keeps the gain.
    virtual void equipped(const EquipGain& gain, int reason) = 0;

    // Not owned; null for none.
    static void install(GeneralInfoKeeper* keeper);
    static GeneralInfoKeeper* installed();
};
