#pragma once

#include <map>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/cards/GeneralInfo.h"
#include "Classes/cards/GeneralInfoDelegate.h"
#include "Classes/data/GeneralRecordSource.h"

class CGeneral;
class CItem;

// The derived record of every owned general (GeneralInfo), kept up to date by the reason codes the account
// record reports, fanned out to the card screens; the local rules in front of the card requests; and the
// answer to the card reminder's red dot. Records come from the login's general details and from generals
// obtained later, and are never removed: a pointer to one stays valid for the whole run, and screens keep
// them. It never talks to the server to fill them: the tables, the per-general state store and the bag
// are its sources. Main thread only.
class GeneralInfoManager : public GeneralInfoDelegate,
                           public GeneralRecordSource,
                           public ConfigSingleton<GeneralInfoManager> {
public:
    // Installs the records as the GeneralRecordSource for as long as they live.
    GeneralInfoManager();
    ~GeneralInfoManager() override;

    // Posted after every fan-out, for the reminders to ask hasPartRemind again.
    static constexpr const char* kRemindNotice = "GeneralPartRemindNotice";
    // The rules work on five slots of a grade's equipment.
    static constexpr int kEquipSlots = 5;

    enum Reason {
        kReasonTrained = 1,
        kReasonRarityRaised = 2,
        kReasonPromoted = 3,
        kReasonEquipped = 4,
        kReasonExchanged = 5,
        kReasonAccountLevelUp = 6,
        kReasonGeneralObtained = 7,
        kReasonFragments = 8,
        kReasonBagChanged = 9,
    };

    // The fragments that raise a rarity by one, from the "fragsNeededToBreak" setting (the counts of
    // rarities 0 to 5 joined by ","): -1 when none can, above rarity 5 or when the setting does not give
    // all six counts or gives a negative one. No state: any thread may call it.
    static int fragmentsToBreakAt(const std::string& setting, int rarity);

    // Installs the manager as the account record's GeneralInfoKeeper: the record's changes reach the
    // manager (made at the first of them, as at any first use). The game does it at its set-up.
    static void connectAccount();

    // The general's record, or null when he has none.
    GeneralInfo* getInfo(int generalId);
    // From the login's general details ("#"-separated entries of twelve ","-separated numbers: id, level,
    // grade, five slot flags, the three equipment bonuses, rarity), read after the state store and the bag
    // were filled from the same login. Each entry of a general card makes a fresh record, in place of the
    // one the general had; entries of other items or with fewer numbers are skipped. "" changes nothing.
    void loadFromUserInfo(const std::string& detailList);
    // Re-derives what the reason names and answers the general's record. Null for general 0, and for a
    // general without a record unless the reason (7) makes one: an empty record would make a general who is
    // not owned read as owned. The reasons that touch every general (5, 6, 9) work whatever the id.
    GeneralInfo* refresh(int generalId, int reason);
    // The fan-out, called after refresh with the same reason and the record it answered: the delegates of
    // the reason, then those of every reason (0), each in registration order, then kRemindNotice. A
    // delegate removed by an earlier one during the call is not called any more.
    void onGeneralInfoChanged(int reason, GeneralInfo* info) override;
    // Registers the delegate for one reason, or 0 for every reason; once per reason. Not owned.
    void addDelegate(GeneralInfoDelegate* delegate, int reason);
    void removeDelegate(GeneralInfoDelegate* delegate, int reason);

    // The local rules in front of the card requests: the first rule that fails shows its toast and nothing
    // is sent; true when the request went out.
    bool requestTrain(int generalId);
    bool requestPromote(int generalId);
    bool requestEquip(int generalId, int slot);
    // The exchange that makes the equipment, once; a refusal also gives back the touch lock its caller
    // took.
    bool requestExchange(int equipmentItemId);
    // No local rule.
    bool requestRarityUp(int generalId);

    // Whether the card reminder shows: fragments enough to summon a general not owned, or an empty slot
    // whose equipment is owned or can be made now.
    bool hasPartRemind() const;

    void forEachTroop(int generalId, const std::function<void(const Troop&)>& visit) const override;
    std::optional<int> findRarity(int generalId) const override;
    // Whether one of the general's slots of his grade is empty while its piece is held or can be made now
    // from the bag (the reminder's equipment rule, for one general).
    static bool hasFillableSlot(const GeneralInfo& info);

private:
    // What a record is built from besides the tables: the login's entry, or a new general's start.
    struct Detail {
        int level = 1;
        int grade = 0;
        int rarity = 0;
        std::vector<int> slotFlags;
        int equipAttack = 0;
        int equipDefence = 0;
        int equipHitPoints = 0;
    };

    GeneralInfo* addGeneral(int generalId);
    // Builds the general's record in place; null, logged, when the tables lack the general.
    GeneralInfo* buildRecord(int generalId, const Detail& detail);
    GeneralInfo* refreshLevel(int generalId);
    GeneralInfo* refreshRarity(int generalId);
    GeneralInfo* refreshGrade(int generalId);
    GeneralInfo* refreshEquipped(int generalId);
    GeneralInfo* refreshFragments(int generalId);
    void refreshAllEquipCounts();
    void refreshAllLevelCaps();

    // Calls the delegates registered under the key as they stand now, skipping those gone by their turn.
    void notifyDelegates(int key, int reason, GeneralInfo* info);

    std::map<int, GeneralInfo> m_infos;
    std::map<int, std::vector<GeneralInfoDelegate*>> m_delegates;
};
