// The card tables of the sample pack (res/Data) agree with each other and with the pictures the rows
// name.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/CEquip.h"
#include "Classes/data/StrategyItem.h"
#include "tests/Classes/data/CardTablesTest.h"

namespace {

// Follows ids through the item, general and troop tables of the sample pack, in both directions,
// so that a row missing on either side is found. Most checks only add a failure and go on; an
// ASSERT stands where the next lines would use a null pointer or where an empty table would let a
// loop pass unnoticed. The last test builds picture names from the rows and looks them up through
// the game's own file search.
class SampleCardTablesTest : public CardTablesTest {
protected:
    void SetUp() override {
        CardTablesTest::SetUp();
        useSamplePack();
    }

    static bool exists(const std::string& name) {
        // The name is resolved first and the resolved path is tested, so the answer depends on the
        // search paths in force.
        gx::GxFileUtils* files = gx::GxFileUtils::sharedFileUtils();
        return files->isFileExist(files->fullPathForFilename(name));
    }

    // The attribute names no row of the file carries.
    static std::set<std::string> missingAttributes(const char* file, std::set<std::string> names) {
        // The set is the function's own copy, taken by value, so the caller's list is untouched.
        // One row with the attribute is enough to strike it out; rows that omit it are not
        // reported.
        TableRow::forEach(file, [&](const TableRow& row) {
            for (const tinyxml2::XMLAttribute* a = row.element().FirstAttribute(); a; a = a->Next()) {
                names.erase(a->Name());
            }
        });
        return names;
    }
};

TEST_F(SampleCardTablesTest, EveryAttributeAndItemTypeIsThere) {
    EXPECT_EQ(missingAttributes("t_general.xml",
                                {"general_id", "general_name", "hp",        "atk",    "def",
                                 "type1",      "type2",        "type3",     "Skill",  "cardEffectCondition",
                                 "startlevel", "animtype",     "skillanim", "Rarity", "fragsNeedToSummon",
                                 "text",       "TroopList",    "Equip",     "frag",   "skill_list"}),
              std::set<std::string>());
    EXPECT_EQ(missingAttributes("t_troops.xml", {"troop_id", "troop_Name", "hp", "text", "atk", "def",
                                                 "type1", "type2", "type3", "type4", "animtype", "Rarity"}),
              std::set<std::string>());
    EXPECT_EQ(missingAttributes("t_iteminfo.xml", {"itemID", "itemName", "itemType", "itemText", "image",
                                                   "getinfo", "Cooldown", "atk", "def", "hp", "skillID",
                                                   "Rarity", "exchangeID", "ItemValue", "getFromBattle"}),
              std::set<std::string>());

    std::set<int> types;
    for (const auto& [id, item] : ItemTable::getInstance()->records()) {
        types.insert(item->getType());
    }
    // The comparison is exact: a listed type with no item fails, and so does an item of a type
    // outside the list, such as 15.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19}));
    for (const int currency : {10, 20, 30, 40, 80}) {
        EXPECT_NE(ItemTable::getInstance()->find(currency), nullptr) << currency;
    }
}

TEST_F(SampleCardTablesTest, CardsFragmentsTroopsAndEquipmentNameEachOther) {
    const ItemTable* items = ItemTable::getInstance();
    const GeneralTable* generals = GeneralTable::getInstance();
    const TroopTable* troops = TroopTable::getInstance();
    // The loops below would pass without a single check on an empty table.
    ASSERT_FALSE(generals->records().empty());
    ASSERT_FALSE(troops->records().empty());

    for (const auto& [id, general] : generals->records()) {
        // A general and its card share one id, so the general's key is looked up in the item table
        // as it is.
        const CItem* card = items->find(id);
        ASSERT_NE(card, nullptr) << id;
        EXPECT_EQ(card->getType(), kItemTypeGeneralCard) << id;
        const CItem* fragment = items->find(general->getFragId());
        ASSERT_NE(fragment, nullptr) << id;
        EXPECT_EQ(fragment->getType(), kItemTypeFragment) << id;
        // The way back: the general names its fragment by id, and the fragment's value text names
        // the general.
        EXPECT_EQ(stringToInt(fragment->getItemValue()), id);
        for (const int troop : general->getTroopList()) {
            EXPECT_NE(troops->find(troop), nullptr) << id << " leads " << troop;
        }
        // Grade 0 must ask for some equipment. The loop below also accepts an empty list for the
        // higher grades and only checks the ids that are there.
        EXPECT_FALSE(general->getEquipListForGrade(0).empty()) << id;
        for (int grade = 0; grade < CGeneral::kGrades; ++grade) {
            for (const int equipment : general->getEquipListForGrade(grade)) {
                const CItem* item = items->find(equipment);
                // The null test comes first, so an id that is no item is reported here instead of
                // being dereferenced.
                EXPECT_TRUE(item && item->asEquip()) << id << " grade " << grade << " asks for " << equipment;
            }
        }
        EXPECT_FALSE(general->getIntroLines().empty()) << id;
        EXPECT_FALSE(general->getCardEffectConditions().empty()) << id;
    }
    for (const auto& [id, troop] : troops->records()) {
        const CItem* card = items->find(id);
        EXPECT_TRUE(card && card->getType() == kItemTypeTroopCard) << id;
    }
    // The loops above start from generals and troops and cannot see a card whose general or troop
    // is missing. This one starts from the items and closes that gap.
    for (const auto& [id, item] : items->records()) {
        switch (item->getType()) {
            case kItemTypeGeneralCard:
                EXPECT_NE(generals->find(id), nullptr) << id;
                break;
            case kItemTypeTroopCard:
                EXPECT_NE(troops->find(id), nullptr) << id;
                break;
            case kItemTypeFragment: {
                const CGeneral* general = generals->find(stringToInt(item->getItemValue()));
                // The general has to name this very fragment. If fragments 501 and 502 both held
                // general 7, one of them would fail, as a general has a single fragment id.
                EXPECT_TRUE(general && general->getFragId() == id) << id;
                break;
            }
            case kItemTypeCounsellorCard: {
                // The first number is the counsellor's own strategy card, or, on the older cards, the count
                // of the slot kinds after it; at most four kinds follow, each -1 to 5.
                const std::vector<int> slots = splitToInts(item->getItemValue(), ",");
                const CItem* own = ItemTable::getInstance()->find(slots.front());
                // Either form passes. In "3,1,4,-1" the first number counts the three kinds after
                // it, and the four entries equal 3 + 1. Where the first number is the id of a
                // strategy card, the number of kinds is free up to the limit below.
                EXPECT_TRUE((own && own->getType() == kItemTypeStrategyCard) ||
                            static_cast<int>(slots.size()) == slots.front() + 1)
                    << id;
                // Five entries are the first number and four kinds.
                EXPECT_LE(slots.size(), 5u) << id;
                for (size_t k = 1; k < slots.size(); ++k) {
                    EXPECT_TRUE(slots[k] >= -1 && slots[k] <= 5) << id;
                }
                break;
            }
            case kItemTypeStrategyCard: {
                const StrategyItem* strategy = item->asStrategyItem();
                // The item's type and its class have to agree: an item typed as a strategy card
                // must also convert to StrategyItem, whose fields are read next.
                ASSERT_NE(strategy, nullptr) << id;
                EXPECT_GE(strategy->getFirstNumber(), 0) << id;
                EXPECT_NE(strategy->getTextPart3(), "") << id;
                break;
            }
            default:
                break;
        }
    }
}

TEST_F(SampleCardTablesTest, ThePicturesTheRowsNameAreThere) {
    for (const auto& [id, item] : ItemTable::getInstance()->records()) {
        const std::string image = item->getImage();
        // An empty stem would give the name "_icon.png", which says nothing about the row at
        // fault.
        ASSERT_FALSE(image.empty()) << id;
        // Every item needs an icon, and two card types need more: a general card with the image
        // "110001" asks for 110001_icon.png, 110001_detail.png and 110001_battle.png.
        std::vector<std::string> names = {image + "_icon.png"};
        if (item->getType() == kItemTypeGeneralCard) {
            names.insert(names.end(), {image + "_detail.png", image + "_battle.png"});
        } else if (item->getType() == kItemTypeCounsellorCard) {
            names.insert(names.end(), {image + "_image.png", image + "_name.png"});
        }
        for (const std::string& name : names) {
            EXPECT_TRUE(exists(name)) << name;
        }
    }
    for (const auto& [id, general] : GeneralTable::getInstance()->records()) {
        // Here the stem is the row's id and not an image field; the record supplies the rest of
        // the name, extension included.
        EXPECT_TRUE(exists(intToString(id) + general->getImageSuffix())) << id;
    }
    for (const auto& [id, troop] : TroopTable::getInstance()->records()) {
        EXPECT_TRUE(exists(intToString(id) + troop->getImageSuffix())) << id;
    }
}

}  // namespace
