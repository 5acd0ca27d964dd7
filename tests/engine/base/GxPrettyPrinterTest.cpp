/*
 * Checks the text a GxPrettyPrinter builds when a value accepts it as a visitor. The tests compare
 * whole strings, so tabs, line breaks and tags all count. Helper render uses a fresh printer for
 * each call, so no output carries over; the last test keeps one printer to check clear as well.
 */
#include "engine/base/GxPrettyPrinter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>

#include "engine/base/GxArray.h"
#include "engine/base/GxBool.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxDouble.h"
#include "engine/base/GxFloat.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxSet.h"
#include "engine/base/GxString.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

using GxPrettyPrinterTest = GxPooledTest;

std::string render(GxObject* object, int level = 0) {
    GxPrettyPrinter printer(level);
    object->acceptVisitor(printer);
    return printer.getResult();
}

TEST_F(GxPrettyPrinterTest, Scalars) {
    GxDouble half(0.5);
    EXPECT_EQ(render(GxBool::create(true)), "true");
    EXPECT_EQ(render(GxBool::create(false)), "false");
    EXPECT_EQ(render(GxInteger::create(-4)), "-4");
    EXPECT_EQ(render(GxFloat::create(1.5f)), "1.500000");
    EXPECT_EQ(render(&half), "0.500000");
    EXPECT_EQ(render(GxString::create("hi")), "hi");
}

std::string printed(const char* pattern, double value) {
    // With a null buffer and size 0, snprintf only returns the length needed, without the
    // terminator: 8 for 1.5 printed with %f.
    std::string text(std::snprintf(nullptr, 0, pattern, value), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, value);
    return text;
}

TEST_F(GxPrettyPrinterTest, WideNumbersAreRenderedWhole) {
    struct Case {
        double value;
        bool isFloat;
    };
    // These values need far more room than usual numbers: FLT_MAX has 39 digits before the point,
    // and -DBL_MAX takes 317 characters with its sign and six decimals.
    for (const Case& c :
         {Case{FLT_MAX, true}, Case{-FLT_MAX, true}, Case{1e300, false}, Case{-DBL_MAX, false}}) {
        GxDouble wide(c.value);
        GxFloat narrow(static_cast<float>(c.value));
        GxObject* box = c.isFloat ? static_cast<GxObject*>(&narrow) : &wide;
        EXPECT_EQ(render(box), printed(c.isFloat ? "%f" : "%lf", c.value)) << c.value;
    }
}

TEST_F(GxPrettyPrinterTest, ArrayOfStringAndInteger) {
    GxArray* array = makeArray<GxObject>(GxString::create("a"), GxInteger::create(5));
    EXPECT_EQ(render(array), "\n<array>\n\t00: a\n\t01: 5\n</array>");
}

TEST_F(GxPrettyPrinterTest, NestedContainersIndent) {
    GxDictionary* dictionary = GxDictionary::create();
    dictionary->setObject(makeArray<GxObject>(GxBool::create(true)), "list");
    dictionary->setObject(GxString::create("v"), "k");
    // The keys appear in the order they were set, and the nested array opens on a line of its own,
    // one tab deeper than the dictionary.
    EXPECT_EQ(render(dictionary), "\n<dict>\n\tlist: \n\t<array>\n\t\t00: true\n\t</array>\n\tk: v\n</dict>");

    auto* set = new GxSet();
    set->addObject(GxString::create("s"));
    // Starting at level 1 puts one tab before the tags and two before the member. A set also ends
    // with a line break, which the array and dictionary texts lack.
    EXPECT_EQ(render(set, 1), "\n\t<set>\n\t\ts\n\t</set>\n");
    set->release();
}

TEST_F(GxPrettyPrinterTest, PlainObjectPrintsItsAddressAndClearEmpties) {
    GxObject plain;
    GxPrettyPrinter printer;
    plain.acceptVisitor(printer);
    char expected[32];
    // The address differs from run to run, so the expected text is built here.
    std::snprintf(expected, sizeof(expected), "%p", static_cast<void*>(&plain));
    EXPECT_EQ(printer.getResult(), expected);
    printer.clear();
    EXPECT_EQ(printer.getResult(), "");
}

}  // namespace
}  // namespace gx::test
