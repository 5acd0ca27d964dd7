// What every table keyed by one id shares: a file that cannot be read leaves it empty, and it answers
// lookups without adding entries.
#include <gtest/gtest.h>

#include <string>

#include "Classes/data/AvatarAnimationTable.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/BattlefieldTable.h"
#include "Classes/data/BuffConfigTable.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/EventBattlefieldTable.h"
#include "Classes/data/StrategyTable.h"
#include "Classes/data/SystemOpenTable.h"
#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

// Ties a table type to the config file it reads and to the attribute that carries the id in its
// rows, so that one test body can serve tables whose files differ in both.
template <class TableType>
struct Keyed {
    using Table = TableType;
    const char* file;
    const char* idAttribute;
};

// Declared without a body, so a table type listed in Tables but given no specialization fails to
// link instead of running with the wrong file. The specializations name no argument: the compiler
// takes Table from their return type.
template <class Table>
Keyed<Table> keyed();
template <>
Keyed<BattlefieldTable> keyed() {
    return {"t_battlefieldInfo.xml", "ID"};
}
template <>
Keyed<BattleStageTable> keyed() {
    return {"t_battleinfo.xml", "battleID"};
}
template <>
Keyed<EnemyTable> keyed() {
    return {"t_enemy.xml", "enemy_id"};
}
template <>
Keyed<EventBattlefieldTable> keyed() {
    return {"t_eventbattlefield.xml", "ID"};
}
template <>
Keyed<BuffConfigTable> keyed() {
    return {"buff_config.xml", "buff_id"};
}
template <>
Keyed<AvatarAnimationTable> keyed() {
    return {"animation.xml", "animationID"};
}
template <>
Keyed<StrategyTable> keyed() {
    return {"t_strategy.xml", "strategyID"};
}
template <>
Keyed<SystemOpenTable> keyed() {
    return {"system_open.xml", "array_id"};
}

template <class Table>
class KeyedTablesTest : public ConfigFilesTest {
protected:
    void TearDown() override {
        // Dropped so that the next test cannot look up rows loaded by this one.
        Table::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    // The table loaded afresh from the bytes (no file at all for null).
    const Table* loadFrom(const char* bytes) {
        // Null writes nothing, so it stands for a missing file only while the test has written
        // none. That is why null comes first in the list of bad inputs below.
        if (bytes) {
            write(keyed<Table>().file, bytes);
        }
        // getInstance returns the existing table while there is one, so a new read needs the old
        // one destroyed. Pointers from an earlier loadFrom must not be used after this.
        Table::destroyInstance();
        return Table::getInstance();
    }

    // For BattleStageTable, row(7) gives <row battleID="7"/>.
    std::string row(int id) const {
        return "<row " + std::string(keyed<Table>().idAttribute) + "=\"" + std::to_string(id) + "\"/>";
    }
};

using Tables = ::testing::Types<BattlefieldTable, BattleStageTable, EnemyTable, EventBattlefieldTable,
                                BuffConfigTable, AvatarAnimationTable, StrategyTable, SystemOpenTable>;
TYPED_TEST_SUITE(KeyedTablesTest, Tables);

TYPED_TEST(KeyedTablesTest, AFileThatCannotBeReadGivesAnEmptyTable) {
    const std::string good = "<t>" + this->row(7) + "</t>";
    // Row 7 is complete here and only the end tag of the root is missing, so an empty table shows
    // that rows before a parse error are not kept.
    const std::string unclosed = "<t>" + this->row(7);
    for (const char* bytes : {static_cast<const char*>(nullptr), "", "not xml", unclosed.c_str()}) {
        const TypeParam* table = this->loadFrom(bytes);
        EXPECT_TRUE(table->records().empty()) << (bytes ? bytes : "no file");
        EXPECT_EQ(table->find(7), nullptr);
    }
    // The counter-check: with the same row in a well-formed file the id is found, so the nulls
    // above come from the bytes and not from a wrong file or attribute name.
    EXPECT_NE(this->loadFrom(good.c_str())->find(7), nullptr);
}

TYPED_TEST(KeyedTablesTest, ALookupFindsByIdAndAddsNothing) {
    const TypeParam* table = this->loadFrom(("<t>" + this->row(5) + this->row(-2) + "<row/></t>").c_str());
    // The same pointer means that a second getInstance does not load again.
    EXPECT_EQ(table, TypeParam::getInstance());
    EXPECT_EQ(table->find(5)->getId(), 5);
    EXPECT_EQ(table->find(-2)->getId(), -2);
    EXPECT_EQ(table->find(0)->getId(), 0) << "a row without an id is kept under 0";
    EXPECT_EQ(table->find(6), nullptr);
    // Rows 5, -2 and the one without an id. A lookup of 6 that inserted its key would make this 4,
    // so the size is checked after the lookups.
    EXPECT_EQ(table->records().size(), 3u);
}

}  // namespace
