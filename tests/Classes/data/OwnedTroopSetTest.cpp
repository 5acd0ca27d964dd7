/*
 * Checks the set of troop ids the player owns, filled from the item list sent at login or one id
 * at a time by add(). The login list is filtered through the item table, while add() takes the id
 * as given. Both ways lead into the same entries, where an id appears once.
 */
#include "Classes/data/OwnedTroopSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/Classes/data/CardTablesTest.h"

namespace {

class OwnedTroopSetTest : public CardTablesTest {
protected:
    void SetUp() override {
        CardTablesTest::SetUp();
        // Of these rows 501 and 502 have the item type that the login list lets through.
        writeTable("t_iteminfo.xml",
                   "<i itemID=\"501\" itemType=\"10\"/><i itemID=\"502\" itemType=\"10\"/>"
                   "<i itemID=\"110001\" itemType=\"11\"/><i itemID=\"5001\" itemType=\"13\"/>");
    }

    static OwnedTroopSet* troops() { return OwnedTroopSet::getInstance(); }

    static std::vector<int> ids() {
        std::vector<int> ids;
        for (const auto& [id, entry] : troops()->entries()) {
            EXPECT_EQ(entry.itemId, id);
            EXPECT_EQ(entry.owned, 1);
            EXPECT_EQ(entry.count, 0);
            ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(OwnedTroopSetTest, TroopCardsOfTheLoginItemList) {
    // 503 is not in the item table; the count is never stored.
    troops()->initFromItems("501,3#110001,1#5001,2##503,1# 502,x,9");
    // The empty part between ## is passed over, and 502 is taken in spite of the space before it
    // and the x as its count.
    EXPECT_EQ(ids(), (std::vector<int>{501, 502}));

    troops()->initFromItems("");
    // An empty list adds nothing and does not clear what is there.
    EXPECT_EQ(ids(), (std::vector<int>{501, 502}));
}

TEST_F(OwnedTroopSetTest, AddOnlyOnce) {
    EXPECT_TRUE(troops()->add(501));
    EXPECT_FALSE(troops()->add(501));
    // Whatever the item is: the grants decide which ids come here.
    EXPECT_TRUE(troops()->add(5001));
    troops()->initFromItems("501,1");
    // The list names 501 again without doubling it, and 5001 from add() stays.
    EXPECT_EQ(ids(), (std::vector<int>{501, 5001}));
    EXPECT_EQ(troops()->find(502), nullptr);
}

}  // namespace
