/*
 * Reads XML rows through TableRow, directly and by way of a small sample table built on
 * ConfigTable. forEach hands each child of the root to a callback, a record takes its fields from
 * that row, and the table stores the record under its id. The read methods change a field only
 * when the attribute holds a usable value, which is how a record's own defaults survive; the get
 * methods return an empty or zero value instead. A file that does not parse as a whole yields no
 * rows.
 */
#include "Classes/base/TableRow.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Classes/base/ConfigTable.h"
#include "tests/Classes/data/ConfigFilesTest.h"
#include "tests/support/GxCommaLocale.h"

namespace {

// A record as the table readers make them: fields start at the record's own defaults and take what the
// row's attributes give.
struct SampleRecord {
    // The member initialisers below have run before this body starts, so the read calls find the
    // defaults in place and leave them when the row gives nothing. The name is assigned outright
    // and becomes empty if it is missing.
    explicit SampleRecord(const TableRow& row) {
        row.readInt("id", id);
        row.readInt("count", count);
        name = row.getText("name");
        row.readBool("flag", flag);
        row.readFloat("ratio", ratio);
    }
    int id = 0;
    // Differs from 0, so a row that says 0 can be told from one that says nothing.
    int count = -1;
    std::string name;
    bool flag = false;
    float ratio = 0.0f;
};

class SampleTable : public ConfigTable<SampleTable, SampleRecord> {
public:
    SampleTable() {
        // The table fills itself on construction, so a changed file takes effect only after the
        // instance is destroyed.
        TableRow::forEach("t_sample.xml", [this](const TableRow& row) {
            auto record = std::make_unique<SampleRecord>(row);
            // Copied before the move: the order in which arguments are evaluated is not fixed, so
            // reading record->id inside the call could meet an emptied pointer.
            const int id = record->id;
            store(id, std::move(record));
        });
    }
};

class TableRowTest : public ConfigFilesTest {
protected:
    // Drops the sample table before the base cleanup, so that the next test builds one from its
    // own files.
    void TearDown() override {
        SampleTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    // The ids of the rows forEach visits, in order; -1 for a row without an id.
    std::vector<int> visitedIds(const char* file, bool* read = nullptr) const {
        std::vector<int> ids;
        const bool ok = TableRow::forEach(file, [&](const TableRow& row) {
            // Set anew for each row; otherwise a row without an id would repeat the one before it.
            int id = -1;
            row.readInt("id", id);
            ids.push_back(id);
        });
        if (read) {
            *read = ok;
        }
        return ids;
    }
};

TEST_F(TableRowTest, ATableHoldsOneRecordPerIdAndLooksThemUp) {
    useFixtures();
    SampleTable* table = SampleTable::getInstance();
    EXPECT_EQ(table, SampleTable::getInstance());
    ASSERT_EQ(table->records().size(), 3u);

    const SampleRecord* first = table->find(1);
    ASSERT_NE(first, nullptr);
    // The value is the record's own default for the field.
    EXPECT_EQ(first->count, -1);
    EXPECT_EQ(first->name, "盾兵");
    EXPECT_FALSE(first->flag);
    EXPECT_EQ(first->ratio, -20.0f);
    // The later row with id 3 replaced the earlier one.
    EXPECT_EQ(table->find(3)->name, "replaced");
    EXPECT_EQ(table->find(3)->count, 30);

    EXPECT_EQ(table->find(4), nullptr);
    EXPECT_EQ(table->find(0), nullptr);
    // Looking up the unknown ids 4 and 0 added no empty records.
    EXPECT_EQ(table->records().size(), 3u);
}

TEST_F(TableRowTest, VisitsEveryChildElementOfTheRootInOrder) {
    // Five, two and "no id" are the direct children, whatever their element names. The nested
    // element with id 9 lies one level deeper and is not visited; the text and the comments
    // between the rows are passed over.
    write(
        "t.xml",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- rows -->\n<list>\n  <row id=\"5\"/>text<!-- skipped -->\n"
        "  <other id=\"2\"><nested id=\"9\"/></other>\n  <row/>\n</list>\n");
    bool read = false;
    EXPECT_EQ(visitedIds("t.xml", &read), (std::vector<int>{5, 2, -1}));
    EXPECT_TRUE(read);
}

TEST_F(TableRowTest, AnUnreadableFileGivesNoRowsAtAll) {
    struct Case {
        const char* what;
        const char* bytes;
        bool read;
    };
    // Two files hold good rows before the fault, so a reader that called back while still parsing
    // would deliver them. A root without rows also visits nothing but counts as read, which
    // separates an empty table from a broken one.
    for (const Case& c : {Case{"missing", nullptr, false},
                          Case{"malformed after good rows", "<t><r id=\"1\"/><r id=\"2\"></t>", false},
                          Case{"text after the root", "<t><r id=\"1\"/></t>x", false},
                          Case{"empty", "", false}, Case{"a root without rows", "<t/>", true}}) {
        if (c.bytes) {
            write("t.xml", c.bytes);
        }
        // Starts as the opposite of what is expected, so a result that never arrives fails the
        // check.
        bool read = !c.read;
        EXPECT_TRUE(visitedIds(c.bytes ? "t.xml" : "absent.xml", &read).empty()) << c.what;
        EXPECT_EQ(read, c.read) << c.what;
    }
    // This test puts no t_sample.xml in place; the table still exists and answers every lookup
    // with null.
    SampleTable* empty = SampleTable::getInstance();
    EXPECT_TRUE(empty->records().empty());
    EXPECT_EQ(empty->find(1), nullptr);
}

TEST_F(TableRowTest, AttributeConversions) {
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse("<r a=\"12abc\" b=\"abc\" c=\" -7\" d=\"0x10\" e=\"99999999999\" f=\"\" "
                             "g=\"1.5\" h=\"true\" i=\"false\" j=\"True\" k=\"5\" l=\"0\" m=\"-2e1x\" "
                             "n=\"a &amp; &lt;b&gt;\"/>"),
              tinyxml2::XML_SUCCESS);
    const TableRow row(*document.FirstChildElement());

    struct IntCase {
        const char* name;
        int expected;
    };
    // 42 is the field's value before the read: it stays when there is no number.
    for (const IntCase& c :
         {IntCase{"a", 12}, IntCase{"b", 42}, IntCase{"c", -7}, IntCase{"d", 0}, IntCase{"e", INT_MAX},
          IntCase{"f", 42}, IntCase{"g", 1}, IntCase{"missing", 42}}) {
        int field = 42;
        row.readInt(c.name, field);
        EXPECT_EQ(field, c.expected) << c.name;
    }
    // Without a field whose old value could stay, an unusable text gives 0.
    EXPECT_EQ(row.getInt("b"), 0);
    EXPECT_EQ(row.getInt("a"), 12);

    struct BoolCase {
        const char* name;
        bool fromFalse;
        bool fromTrue;
    };
    // Each attribute is read into a false and a true field. Equal results mean the text was
    // understood: "true", "false", or a number, with any but 0 true, as for "5". Differing results
    // mean the field was left alone, as for "True", where the capital letter is not accepted.
    for (const BoolCase& c :
         {BoolCase{"h", true, true}, BoolCase{"i", false, false}, BoolCase{"k", true, true},
          BoolCase{"l", false, false}, BoolCase{"j", false, true}, BoolCase{"b", false, true},
          BoolCase{"missing", false, true}}) {
        bool field = false;
        row.readBool(c.name, field);
        EXPECT_EQ(field, c.fromFalse) << c.name;
        field = true;
        row.readBool(c.name, field);
        EXPECT_EQ(field, c.fromTrue) << c.name;
    }

    struct FloatCase {
        const char* name;
        float expected;
    };
    // Exponents count, so "-2e1x" is -2 times 10, or -20, with the x ignored. Text without a
    // number leaves the 0.25.
    for (const FloatCase& c : {FloatCase{"g", 1.5f}, FloatCase{"m", -20.0f}, FloatCase{"c", -7.0f},
                               FloatCase{"b", 0.25f}, FloatCase{"missing", 0.25f}}) {
        float field = 0.25f;
        row.readFloat(c.name, field);
        EXPECT_EQ(field, c.expected) << c.name;
    }

    EXPECT_EQ(row.getText("n"), "a & <b>");
    EXPECT_EQ(row.getText("f"), "");
    EXPECT_EQ(row.getText("missing"), "");
}

TEST_F(TableRowTest, FileNamesThatCouldLeaveTheResourceFoldersReadAsEmpty) {
    struct Case {
        const char* cell;
        const char* expected;
    };
    // Dots inside a name and single slashes between folders are kept. A leading slash, a "." or
    // ".." part, an empty part as in "maps//bg", or a backslash refuses the whole name; it is not
    // shortened to a usable remainder.
    for (const Case& c :
         {Case{"bg_village", "bg_village"}, Case{"maps/bg.v2", "maps/bg.v2"}, Case{"", ""},
          Case{"/etc/passwd", ""}, Case{"../bg", ""}, Case{"bg/../../x", ""}, Case{"bg/..", ""},
          Case{"./bg", ""}, Case{"maps//bg", ""}, Case{"maps\\bg", ""}, Case{"..\\bg", ""}}) {
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* element = document.NewElement("r");
        document.InsertFirstChild(element);
        // Set through the document's interface rather than parsed, so the cell reaches the row
        // exactly as written, with no escaping in between.
        element->SetAttribute("file", c.cell);
        EXPECT_EQ(TableRow(*element).getFileName("file"), c.expected) << c.cell;
    }
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse("<r/>"), tinyxml2::XML_SUCCESS);
    // A missing attribute reads as a refused name does, so callers have one empty case to handle.
    EXPECT_EQ(TableRow(*document.FirstChildElement()).getFileName("file"), "");
}

TEST_F(TableRowTest, NumbersReadTheSameInAnyProcessLocale) {
    gx::test::GxCommaLocale comma;
    // If the system lacks such a locale, the numbers below would come out right without proving
    // anything.
    ASSERT_TRUE(comma.active()) << "the comma locale could not be switched on";
    write("t.xml", "<t><r id=\"1.234\" ratio=\"2.5\"/></t>");
    std::vector<float> ratios;
    TableRow::forEach("t.xml", [&](const TableRow& row) {
        // A reader that follows the locale could take the point as a thousands separator and
        // return 1234.
        EXPECT_EQ(row.getInt("id"), 1);
        float ratio = 0.0f;
        row.readFloat("ratio", ratio);
        ratios.push_back(ratio);
    });
    // With a comma as the decimal sign, a locale-bound conversion would stop at the point and give
    // 2. Comparing the collected list also fails if no row was visited, which checks inside the
    // callback would miss.
    EXPECT_EQ(ratios, std::vector<float>{2.5f});
}

}  // namespace
