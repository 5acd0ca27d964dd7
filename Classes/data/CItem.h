#pragma once

#include <memory>
#include <string>

class CEquip;
class StrategyItem;
class TableRow;

// Item type codes ("itemType" of "t_iteminfo.xml"). 0 to 9 are the ten equipment kinds.
constexpr int kItemTypeEquipLast = 9;
constexpr int kItemTypeTroopCard = 10;
// The item id of a general card is the general's id.
constexpr int kItemTypeGeneralCard = 11;
constexpr int kItemTypeFormationCard = 12;
constexpr int kItemTypeOrdinary = 13;
constexpr int kItemTypeStrategyCard = 14;
// "ItemValue" holds the general's id.
constexpr int kItemTypeFragment = 18;
// "ItemValue" holds the slot count, then one slot type per slot.
constexpr int kItemTypeCounsellorCard = 19;

// Whether the type is one of the ten equipment kinds; compared unsigned, so no negative type is.
inline bool isEquipType(int type) {
    return static_cast<unsigned int>(type) <= static_cast<unsigned int>(kItemTypeEquipLast);
}

// One item of "t_iteminfo.xml": anything the player can hold in the bag. Equipment is a CEquip and a
// strategy card a StrategyItem (create picks the class); every other type is a plain CItem. ItemTable owns
// the records; they do not change after loading.
class CItem {
public:
    CItem() = default;
    virtual ~CItem() = default;
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // The record of the row's class, read from the row: a row without "itemType" is equipment of kind 0.
    static std::unique_ptr<CItem> create(const TableRow& row);

    // Reads the row's attributes ("itemID", "itemName", "itemType", "itemText", "image", "getinfo",
    // "Cooldown", "atk", "def", "hp", "skillID", "Rarity", "exchangeID", "ItemValue", "getFromBattle"): a
    // missing or non-numeric number leaves its field, a missing text gives "".
    virtual void parse(const TableRow& row);
    virtual const int& getId() const { return m_id; }
    virtual std::string getName() const { return m_name; }
    virtual int getType() const { return m_type; }
    // A spare number that no row sets.
    virtual const int& getReservedRef() const { return m_reserved; }
    virtual const std::string& getText() const { return m_text; }
    // Where the item is obtained.
    virtual std::string getInfo() const { return m_info; }
    // The stem of the item's pictures; getIcon answers the same.
    virtual std::string getImage() const { return m_image; }
    virtual std::string getIcon() const { return m_image; }
    virtual void setImage(const std::string& image) { m_image = image; }
    virtual int getCooldown() const { return m_cooldown; }
    virtual void setCooldown(int cooldown) { m_cooldown = cooldown; }
    virtual int getRarity() const { return m_rarity; }
    // The type's own payload, parsed by its users: a fragment's general id, a counsellor card's slots, a
    // strategy card's numbers.
    virtual std::string getItemValue() const { return m_itemValue; }

    // The recipe of the exchange table that makes the item.
    int getExchangeId() const { return m_exchangeId; }
    // The stages where the item drops; empty for equipment, which keeps its own (CEquip::getFromBattleText).
    std::string getFromBattle() const { return m_fromBattle; }

    // The record as equipment or as a strategy card, or null when it is not one: the way to reach their own
    // values.
    CEquip* asEquip();
    const CEquip* asEquip() const;
    StrategyItem* asStrategyItem();
    const StrategyItem* asStrategyItem() const;

protected:
    int m_id = 0;
    std::string m_name;
    int m_type = 0;
    int m_reserved = 0;
    std::string m_text;
    std::string m_image;
    std::string m_info;
    int m_cooldown = 0;
    int m_atk = 0;
    int m_def = 0;
    int m_hp = 0;
    int m_skillId = 0;
    int m_rarity = 0;
    int m_exchangeId = 0;
    std::string m_itemValue;
    std::string m_fromBattle;
};
