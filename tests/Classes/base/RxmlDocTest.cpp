/*
 * Writes small XML files and checks how RxmlDoc loads them and how its static helpers read the
 * nodes. Loading is all or nothing: a document either has a root or reports itself as not loaded.
 * A depth count over the raw text comes before the parser, since nesting that is too deep would
 * exhaust the stack there. The helpers accept null nodes and absent attributes, so table readers
 * can chain them without checks.
 */
#include "Classes/base/RxmlDoc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

using RxmlDocTest = ConfigFilesTest;

TEST_F(RxmlDocTest, LoadsOnlyAFileWithOneWellFormedRoot) {
    struct Case {
        const char* what;
        std::string bytes;
        bool loaded;
    };
    const Case cases[] = {
        {"plain", "<t><r a=\"1\"/></t>", true},
        {"declaration and comment first", "<?xml version=\"1.0\"?>\n<!-- c -->\n<t><r/></t>\n", true},
        {"byte-order mark", "\xEF\xBB\xBF<t><r/></t>", true},
        {"text after the root", "<t><r/></t>trailing", false},
        {"element left open", "<t><r></t>", false},
        {"attribute without quotes", "<t><r a=1/></t>", false},
        {"cut short", "<t><r a=\"1", false},
        {"empty", "", false},
        {"blanks only", " \n\t", false},
        {"declaration only", "<?xml version=\"1.0\"?>", false},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file; the document reads it on construction, so the write
        // has to come first.
        write("doc.xml", c.bytes);
        RxmlDoc document("doc.xml");
        EXPECT_EQ(document.isLoaded(), c.loaded) << c.what;
        if (c.loaded) {
            ASSERT_NE(document.getRoot(), nullptr) << c.what;
            EXPECT_STREQ(document.getRoot()->name(), "t") << c.what;
        } else {
            // A null root and a false isLoaded go together, so callers may test either.
            EXPECT_EQ(document.getRoot(), nullptr) << c.what;
        }
    }
}

// Elements nested n deep, closed again.
std::string nested(size_t depth) {
    // A depth of 2 gives "<a><a></a></a>", which is well formed, so a refusal can come from the
    // depth alone.
    std::string text;
    for (size_t i = 0; i < depth; ++i) {
        text += "<a>";
    }
    for (size_t i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

// Found by fuzzing from outside: a 700 KB file of nested elements, such as an update package may bring
// unchecked, overflowed the stack at every start.
TEST_F(RxmlDocTest, ADocumentNestedDeeperThanTheTablesNeedIsRefusedBeforeParsing) {
    write("doc.xml", nested(240000));
    EXPECT_FALSE(RxmlDoc("doc.xml").isLoaded());
    // The limit is inclusive: kMaxDepth levels still load and one more is refused.
    write("doc.xml", nested(RxmlDoc::kMaxDepth + 1));
    EXPECT_FALSE(RxmlDoc("doc.xml").isLoaded());
    write("doc.xml", nested(RxmlDoc::kMaxDepth));
    EXPECT_TRUE(RxmlDoc("doc.xml").isLoaded());
}

TEST_F(RxmlDocTest, DepthCountsElementsAsRapidxmlNestsThem) {
    struct Case {
        const char* text;
        size_t depth;
    };
    // The depth is the deepest level reached, not the number of elements: two siblings under the
    // root still give 2. Tags inside comments, CDATA and the DOCTYPE do not count, and a ">"
    // within quotes does not end its tag. Closing tags without an opening one do not push the
    // level below zero, so "</x></x>" cannot hide the two levels after it. Elements left open
    // count as well.
    const Case cases[] = {
        {"<t><r a=\"1\"/><r/></t>", 2},
        {"<t><r><c/></r></t>", 3},
        {"<?xml version=\"1.0\"?><!-- <a><b><c> --><t/>", 1},
        {"<t><![CDATA[<a><b><c>]]></t>", 1},
        {"<!DOCTYPE t [<!ELEMENT t ANY>]><t><r/></t>", 2},
        {"<t a=\"/>\" b='>'><r><c/></r></t>", 3},
        {"</x></x><t><r></r></t>", 2},
        {"<t><r>", 2},
    };
    for (const Case& c : cases) {
        // The limit of 64 lies far above these depths, so the exact count comes back.
        EXPECT_EQ(RxmlDoc::elementDepth(c.text, 64), c.depth) << c.text;
    }
    // With a limit of 10 the result is 11, one past the limit, whatever the real depth; it says
    // "too deep" and is not a measurement.
    EXPECT_EQ(RxmlDoc::elementDepth(nested(1000).c_str(), 10), 11u) << "counting stops past the limit";
}

TEST_F(RxmlDocTest, AMissingFileIsNotLoaded) {
    RxmlDoc document("absent.xml");
    EXPECT_FALSE(document.isLoaded());
    EXPECT_EQ(document.getRoot(), nullptr);
}

TEST_F(RxmlDocTest, GetChildAtCountsFromTheFirstChild) {
    write("doc.xml", "<t><a/><b/><c/></t>");
    RxmlDoc document("doc.xml");
    ASSERT_TRUE(document.isLoaded());
    const RxmlDoc::Node* root = document.getRoot();
    EXPECT_STREQ(RxmlDoc::getChildAt(root, 0)->name(), "a");
    EXPECT_STREQ(RxmlDoc::getChildAt(root, 2)->name(), "c");
    // The children are numbered 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(RxmlDoc::getChildAt(root, 3), nullptr);
    // Does not fit a signed 32-bit integer; narrowed to one, it would turn negative and might pass
    // a range check.
    EXPECT_EQ(RxmlDoc::getChildAt(root, 4000000000u), nullptr);
    EXPECT_EQ(RxmlDoc::getChildAt(nullptr, 0), nullptr);
    // The inner call finds the element a, which has no children, so even index 0 gives null.
    EXPECT_EQ(RxmlDoc::getChildAt(RxmlDoc::getChildAt(root, 0), 0), nullptr);
}

TEST_F(RxmlDocTest, AttributesAreFoundByExactNameAndConverted) {
    write("doc.xml",
          "<t><r id=\"12abc\" Id=\"5\" real=\" -2.5x\" text=\"a &amp; &lt;b&gt; &#x4E2D;\" word=\"abc\" "
          "empty=\"\"/></t>");
    RxmlDoc document("doc.xml");
    ASSERT_TRUE(document.isLoaded());
    const RxmlDoc::Node* row = RxmlDoc::getChildAt(document.getRoot(), 0);

    // The row has both id and Id, yet neither matches ID: case is significant.
    EXPECT_EQ(RxmlDoc::getAttribute(row, "ID"), nullptr);
    EXPECT_EQ(RxmlDoc::getAttribute(nullptr, "id"), nullptr);
    ASSERT_NE(RxmlDoc::getAttribute(row, "Id"), nullptr);
    EXPECT_STREQ(RxmlDoc::getAttribute(row, "Id")->value(), "5");

    struct Case {
        const char* name;
        int asInt;
        double asDouble;
        const char* asText;
    };
    // Numbers are taken from the start of the text, after blanks, up to the first character that
    // does not fit: " -2.5x" gives -2 as an integer, stopping at the point, and -2.5 as a double.
    // Text without a number, empty text and a missing attribute all give 0, so callers cannot tell
    // them apart this way. Text keeps its blanks and has its entities decoded.
    for (const Case& c :
         {Case{"id", 12, 12.0, "12abc"}, Case{"real", -2, -2.5, " -2.5x"}, Case{"text", 0, 0.0, "a & <b> 中"},
          Case{"word", 0, 0.0, "abc"}, Case{"empty", 0, 0.0, ""}, Case{"missing", 0, 0.0, ""}}) {
        EXPECT_EQ(RxmlDoc::getIntAttribute(row, c.name), c.asInt) << c.name;
        EXPECT_EQ(RxmlDoc::getDoubleAttribute(row, c.name), c.asDouble) << c.name;
        EXPECT_EQ(RxmlDoc::getTextAttribute(row, c.name), c.asText) << c.name;
    }
}

}  // namespace
