#pragma once

#include <string>
#include <vector>

#include "Classes/data/CFormationConfig.h"
#include "Classes/data/LegionFormation.h"
#include "tests/Classes/data/CardTablesTest.h"

// Generals to arrange in legions, each at level 1 with rarity 1 once owned, so that his rating
// (CGeneral::getPower) is ceil(atk + def + hp / 4) of the table:
//   101 rating 900 with three troops, 102 rating 1200 with one, 103 rating 900 with none, 104 rating 500,
//   105 rating 700, 106 rating 100 and 107 rating 1300 (owned by no test unless it says so);
//   109 is a general card the general table lacks.
class LegionTablesTest : public CardTablesTest {
protected:
    void SetUp() override {
        CardTablesTest::SetUp();
        std::string items;
        for (const int id : {101, 102, 103, 104, 105, 106, 107, 109}) {
            items += "<i itemID=\"" + std::to_string(id) + "\" itemType=\"11\"/>";
        }
        writeTable("t_iteminfo.xml", items);
        writeTable("t_general.xml", general(101, 900, "201,202,203") + general(102, 1200, "201") +
                                        general(103, 900, "") + general(104, 500, "202,203") +
                                        general(105, 700, "203,201,202,204") + general(106, 100, "201") +
                                        general(107, 1300, "202"));
    }

    // The bag and the owned-generals store hold these generals (rarity 1, level 1).
    static void own(const std::vector<int>& ids) {
        std::string items;
        for (const int id : ids) {
            items += (items.empty() ? "" : "#") + std::to_string(id) + ",1";
            GeneralStateStore::getInstance()->addGeneral(id);
        }
        BagManager::getInstance()->init(items);
    }

    static CFormationConfig* legions() { return CFormationConfig::getInstance(); }

    // The legion parsed from its string.
    static LegionFormation parsed(const std::string& legion) {
        LegionFormation formation;
        formation.parse(legion);
        return formation;
    }

private:
    static std::string general(int id, int atk, const std::string& troops) {
        return "<g general_id=\"" + std::to_string(id) + "\" atk=\"" + std::to_string(atk) +
               "\" Rarity=\"1\" TroopList=\"" + troops + "\"/>";
    }
};
