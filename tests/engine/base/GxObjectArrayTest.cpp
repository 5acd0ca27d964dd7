/*
 * Checks the C-style arrays: objectArray, which retains what it stores, and valueArray, which
 * holds plain pointers. Room in an objectArray is reserved before appending, whereas
 * valueArrayAppendWithResize grows by itself.
 */
#include "engine/base/GxObjectArray.h"

#include <gtest/gtest.h>

#include "tests/support/GxProbe.h"

namespace gx::test {
namespace {

TEST(GxObjectArrayTest, AppendRemoveAndFind) {
    GxObject a, b, c;
    objectArray* array = objectArrayNew(0);
    EXPECT_EQ(array->capacity, 1u);
    // The capacity doubles until three more fit: 1, 2, 4.
    objectArrayEnsureExtraCapacity(array, 3);
    EXPECT_EQ(array->capacity, 4u);
    objectArrayAppend(array, &a);
    objectArrayAppend(array, &b);
    objectArrayAppend(array, &c);
    EXPECT_EQ(b.retainCount(), 2u);
    EXPECT_EQ(objectArrayIndexOf(array, &c), 2u);

    objectArrayRemoveAt(array, 0, true);
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(array->items[0], &b);
    EXPECT_EQ(array->items[1], &c);
    // The largest 32-bit unsigned value stands for "not found".
    EXPECT_EQ(objectArrayIndexOf(array, &a), 4294967295u);
    EXPECT_FALSE(objectArrayContains(array, &a));

    objectArrayRemoveAt(array, 0, false);  // the caller keeps the reference
    EXPECT_EQ(b.retainCount(), 2u);
    b.release();

    objectArrayFree(array);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(c.retainCount(), 1u);
    objectArrayFree(array);  // null holder: nothing
}

// Capacities run 1, 2, 4, 8, 16, the last step coming with the ninth append. Nine slots plus the
// local's own reference make ten.
TEST(GxObjectArrayTest, DoublingKeepsContents) {
    GxObject a;
    objectArray* array = objectArrayNew(1);
    for (int i = 0; i < 9; ++i) {
        objectArrayEnsureExtraCapacity(array, 1);
        objectArrayAppend(array, &a);
    }
    EXPECT_EQ(array->capacity, 16u);
    EXPECT_EQ(a.retainCount(), 10u);
    objectArrayRemoveAll(array);
    EXPECT_EQ(array->count, 0u);
    EXPECT_EQ(a.retainCount(), 1u);
    objectArrayFree(array);
}

TEST(GxValueArrayTest, AlwaysKeepsOneFreeSlot) {
    valueArray* array = valueArrayNew(0);
    EXPECT_EQ(array->capacity, 1u);
    int x = 0;
    valueArrayAppendWithResize(array, &x);
    // Growth follows the append that fills the array: one element in one slot already leads to a
    // capacity of 2, and the second to 4.
    EXPECT_EQ(array->capacity, 2u);
    valueArrayAppendWithResize(array, &x);
    EXPECT_EQ(array->capacity, 4u);
    EXPECT_EQ(array->count, 2u);
    valueArrayFree(array);
    valueArrayFree(nullptr);
}

}  // namespace
}  // namespace gx::test
