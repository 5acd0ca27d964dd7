/*
 * Checks that a GxSet holds one reference per distinct object, iterates by address and gives its
 * copies references of their own.
 */
#include "engine/base/GxSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

TEST(GxSetTest, AddAndRemoveCountReferencesOnce) {
    GxObject a;
    GxSet set;
    set.addObject(&a);
    set.addObject(&a);
    // One reference from construction and one from the set; the repeated add takes none.
    EXPECT_EQ(a.retainCount(), 2u);
    EXPECT_EQ(set.count(), 1u);
    set.removeObject(&a);
    set.removeObject(&a);
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_FALSE(set.containsObject(&a));
}

TEST(GxSetTest, IteratesInAddressOrderAndCopiesRetain) {
    GxObject objects[3];
    GxSet set;
    set.addObject(&objects[2]);
    set.addObject(&objects[0]);
    set.addObject(&objects[1]);
    std::vector<GxObject*> seen(set.begin(), set.end());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), std::less<GxObject*>()));

    GxSet* copy = set.mutableCopy();
    EXPECT_EQ(copy->count(), 3u);
    // The object's own reference, the set's and the copy's make three.
    EXPECT_EQ(objects[0].retainCount(), 3u);
    copy->release();
    EXPECT_EQ(objects[0].retainCount(), 2u);
}

}  // namespace
}  // namespace gx::test
