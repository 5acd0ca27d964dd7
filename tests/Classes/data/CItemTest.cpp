/*
 * Checks how rows of the item table become records. The item type picks a plain item, equipment or
 * a strategy card, and each kind reads the row in its own way; asEquip and asStrategyItem return
 * the special view, or null for another kind. The rows are built by one helper that fills in all
 * the attributes, so a getter that comes back empty shows a choice of the record's class and not a
 * gap in the row.
 */
#include "Classes/data/CItem.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "Classes/data/CEquip.h"
#include "Classes/data/StrategyItem.h"
#include "tests/Classes/data/CardTablesTest.h"

namespace {

using Ints = std::vector<int>;

// Every attribute an item row may carry, with the type and the item value given.
std::string itemRow(int id, const std::string& type, const std::string& itemValue = "7",
                    const std::string& text = "说明") {
    // The type is passed as a whole attribute, such as itemType="9", so that an empty string
    // leaves the attribute out. Type, text and item value go into the XML unescaped.
    return "<item itemID=\"" + std::to_string(id) + "\" itemName=\"名" + std::to_string(id) + "\" " + type +
           " itemText=\"" + text +
           "\" image=\"pic\" getinfo=\"商店\" Cooldown=\"3\" atk=\"11\" def=\"12\" hp=\"13\" "
           "skillID=\"5001\" Rarity=\"4\" exchangeID=\"900\" ItemValue=\"" +
           itemValue + "\" getFromBattle=\"10101,10102\"/>";
}

class CItemTest : public CardTablesTest {
protected:
    static const CItem* item(int id) { return ItemTable::getInstance()->find(id); }
};

TEST_F(CItemTest, TheTypeChoosesTheRecordClass) {
    enum Kind { kPlain, kEquip, kStrategy };
    struct Case {
        const char* type;
        Kind kind;
    };
    // Types 0 and 9 are equipment, and a missing or non-numeric type reads as 0 and so becomes
    // equipment too. 4294967296 is 2 to the power 32: cut to 32 bits it would turn into 0 and pass
    // for equipment, so a plain item shows that it is not wrapped.
    const std::vector<Case> cases = {
        {"itemType=\"9\"", kEquip},     {"itemType=\"0\"", kEquip},          {"", kEquip},
        {"itemType=\"x\"", kEquip},     {"itemType=\"10\"", kPlain},         {"itemType=\"11\"", kPlain},
        {"itemType=\"14\"", kStrategy}, {"itemType=\"-1\"", kPlain},         {"itemType=\"18\"", kPlain},
        {"itemType=\"19\"", kPlain},    {"itemType=\"4294967296\"", kPlain},
    };
    std::string rows;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Ids are the case index plus one, which is how the second loop finds each record again.
        rows += itemRow(static_cast<int>(i) + 1, cases[i].type);
    }
    writeTable("t_iteminfo.xml", rows);
    for (size_t i = 0; i < cases.size(); ++i) {
        const CItem* record = item(static_cast<int>(i) + 1);
        ASSERT_NE(record, nullptr) << cases[i].type;
        EXPECT_EQ(record->asEquip() != nullptr, cases[i].kind == kEquip) << cases[i].type;
        EXPECT_EQ(record->asStrategyItem() != nullptr, cases[i].kind == kStrategy) << cases[i].type;
        if (cases[i].kind == kPlain) {
            // typeid on the dereferenced record gives its dynamic type, which rules out some other
            // subclass that both casts would miss.
            EXPECT_EQ(typeid(*record), typeid(CItem)) << cases[i].type;
        }
    }
}

TEST_F(CItemTest, APlainItemReadsEveryAttribute) {
    writeTable("t_iteminfo.xml", itemRow(110001, "itemType=\"11\""));
    const CItem* record = item(110001);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getId(), 110001);
    EXPECT_EQ(record->getName(), "名110001");
    EXPECT_EQ(record->getType(), kItemTypeGeneralCard);
    EXPECT_EQ(record->getReservedRef(), 0);
    EXPECT_EQ(record->getText(), "说明");
    EXPECT_EQ(record->getInfo(), "商店");
    EXPECT_EQ(record->getImage(), "pic");
    // The icon has no attribute of its own and follows the image, also after setImage below.
    EXPECT_EQ(record->getIcon(), "pic");
    EXPECT_EQ(record->getCooldown(), 3);
    EXPECT_EQ(record->getRarity(), 4);
    EXPECT_EQ(record->getExchangeId(), 900);
    EXPECT_EQ(record->getItemValue(), "7");
    EXPECT_EQ(record->getFromBattle(), "10101,10102");
    EXPECT_EQ(item(110002), nullptr);

    // This is the same object that record points to, so changes made here are seen by everyone
    // holding the table's record.
    CItem* editable = ItemTable::getInstance()->find(110001);
    editable->setImage("other");
    editable->setCooldown(9);
    EXPECT_EQ(record->getImage(), "other");
    EXPECT_EQ(record->getIcon(), "other");
    EXPECT_EQ(record->getCooldown(), 9);
}

TEST_F(CItemTest, EquipmentKeepsItsOwnValues) {
    writeTable("t_iteminfo.xml", itemRow(200001, "itemType=\"3\""));
    const CItem* record = item(200001);
    ASSERT_NE(record, nullptr);
    const CEquip* equip = record->asEquip();
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(record->getId(), 200001);
    EXPECT_EQ(record->getName(), "名200001");
    EXPECT_EQ(record->getType(), 3);
    EXPECT_EQ(record->getText(), "说明");
    EXPECT_EQ(record->getImage(), "pic");
    EXPECT_EQ(record->getExchangeId(), 900);
    // The base leaves what the equipment keeps for itself.
    EXPECT_EQ(record->getCooldown(), 0);
    EXPECT_EQ(record->getItemValue(), "");
    EXPECT_EQ(record->getFromBattle(), "");
    // The row's getFromBattle text is found here, while the base getter of nearly the same name
    // stays empty for equipment.
    EXPECT_EQ(equip->getFromBattleText(), "10101,10102");
    EXPECT_EQ(record->getInfo(), "商店");
    EXPECT_EQ(record->getRarity(), 4);
    EXPECT_EQ(equip->getAtk(), 11);
    EXPECT_EQ(equip->getDef(), 12);
    EXPECT_EQ(equip->getHp(), 13);
    EXPECT_EQ(equip->getSkillId(), "5001");
    // The bag keeps no bonus for it.
    EXPECT_EQ(equip->getTotalAtk(), 11);
    EXPECT_EQ(equip->getTotalDef(), 12);
    EXPECT_EQ(equip->getTotalHp(), 13);
}

TEST_F(CItemTest, StrategyCardNumbersAndTexts) {
    struct Case {
        const char* itemValue;
        const char* text;
        int first;
        int second;
        int kind;
        Ints extra;
        std::vector<std::string> parts;
    };
    // With fewer than three numbers none is taken, and the defaults -1, 0 and 0 stay, as for
    // "5,6". Empty pieces are dropped first, so ",1,,2,3," still gives 1, 2 and 3, but "x" counts
    // as a piece and reads as 0. Numbers after the third go into the extra list. The text follows
    // the same rule of three: "a#b" fills no part, and in "a#b#c#d" the fourth is dropped.
    const std::vector<Case> cases = {
        {"5,6", "a#b", -1, 0, 0, {}, {"", "", ""}},
        {"1,2,3,4,5", "a#b#c#d", 1, 2, 3, {4, 5}, {"a", "b", "c"}},
        {",1,,2,3,", "#a##b#c#", 1, 2, 3, {}, {"a", "b", "c"}},
        {"x,2,3", "", 0, 2, 3, {}, {"", "", ""}},
        {"", "##", -1, 0, 0, {}, {"", "", ""}},
    };
    std::string rows;
    for (size_t i = 0; i < cases.size(); ++i) {
        rows += itemRow(static_cast<int>(i) + 1, "itemType=\"14\"", cases[i].itemValue, cases[i].text);
    }
    writeTable("t_iteminfo.xml", rows);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const CItem* record = item(static_cast<int>(i) + 1);
        ASSERT_NE(record, nullptr);
        const StrategyItem* strategy = record->asStrategyItem();
        ASSERT_NE(strategy, nullptr) << c.itemValue;
        EXPECT_EQ(strategy->getFirstNumber(), c.first) << c.itemValue;
        EXPECT_EQ(strategy->getSecondNumber(), c.second) << c.itemValue;
        EXPECT_EQ(strategy->getStrategyKind(), c.kind) << c.itemValue;
        EXPECT_EQ(strategy->getExtraNumbers(), c.extra) << c.itemValue;
        EXPECT_EQ(strategy->getTextPart1(), c.parts[0]) << c.text;
        EXPECT_EQ(strategy->getTextPart2(), c.parts[1]) << c.text;
        EXPECT_EQ(strategy->getTextPart3(), c.parts[2]) << c.text;
        // The rest of the row reads as for any item.
        EXPECT_EQ(record->getItemValue(), c.itemValue);
        EXPECT_EQ(record->getCooldown(), 3);
        EXPECT_EQ(record->getFromBattle(), "10101,10102");
    }
}

TEST_F(CItemTest, TheTableKeepsTheLastRowOfAnId) {
    writeTable("t_iteminfo.xml", itemRow(5, "itemType=\"14\"", "1,2,3") + itemRow(6, "itemType=\"13\"") +
                                     itemRow(5, "itemType=\"4\""));
    // Id 5 comes first as a strategy card and then as equipment, so the later row has to replace
    // the whole object, class included, and not just its fields.
    ASSERT_EQ(ItemTable::getInstance()->records().size(), 2u);
    EXPECT_NE(item(5)->asEquip(), nullptr);
    EXPECT_EQ(item(5)->asStrategyItem(), nullptr);
}

}  // namespace
