#pragma once

struct GeneralInfo;

// Told of a change to the generals' records: the reason code (1 trained, 2 rarity raised, 3 promoted, 4
// equipment put on, 5 exchange applied, 6 account level up, 7 general obtained, 8 fragments changed, 9
// other bag changes) and the changed general's record, null for the reasons that touch every general.
class GeneralInfoDelegate {
public:
    virtual ~GeneralInfoDelegate() = default;
    virtual void onGeneralInfoChanged(int reason, GeneralInfo* info) = 0;
};
