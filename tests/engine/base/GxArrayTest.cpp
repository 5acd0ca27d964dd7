/*
 * Checks GxArray through slot contents, capacities, reference counts and probes that count their
 * destruction in an integer owned by the test. Arrays from the factories and makeArray are
 * autoreleased, so they outlive the test body unless drain() runs, while many elements are locals
 * on the stack. A local starts with one reference of its own and gains one per slot that holds it,
 * which is where the expected counts come from. Contents are compared through slots(), which reads
 * by index, because a range-for ends at the first null.
 */
#include "engine/base/GxArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "tests/support/GxPooledTest.h"
#include "tests/support/GxProbe.h"

namespace gx::test {
namespace {

using GxArrayTest = GxPooledTest;

std::vector<GxObject*> slots(const GxArray* array) {
    std::vector<GxObject*> out;
    for (unsigned int i = 0; i < array->count(); ++i) {
        out.push_back(array->objectAtIndex(i));
    }
    return out;
}

// The factory raises small requests to 7 (3 becomes 7) and takes larger ones as given (20 stays
// 20). The constructor has no such floor, so a request of 3 gives exactly 3.
TEST_F(GxArrayTest, CapacitiesOfTheConstructors) {
    struct Case {
        unsigned int requested;
        unsigned int expected;
    };
    for (Case c : {Case{0, 7}, Case{3, 7}, Case{7, 7}, Case{20, 20}}) {
        EXPECT_EQ(GxArray::createWithCapacity(c.requested)->capacity(), c.expected) << c.requested;
    }
    EXPECT_EQ(GxArray::create()->capacity(), 7u);
    GxArray exact(3);
    EXPECT_EQ(exact.capacity(), 3u);
}

TEST_F(GxArrayTest, GrowthDoublesOrTakesWhatIsNeeded) {
    GxObject a;
    GxArray array(2);
    array.addObject(&a);
    array.addObject(&a);
    array.addObject(&a);  // full at 2: doubles
    EXPECT_EQ(array.capacity(), 4u);

    // Doubling a capacity of 1 gives only 2, too few for five elements, so the array grows
    // straight to the needed 5.
    GxArray big(1);
    GxArray source;
    for (int i = 0; i < 5; ++i) {
        source.addObject(&a);
    }
    big.addObjectsFromArray(&source);  // needs 5 > 2 x 1
    EXPECT_EQ(big.capacity(), 5u);
    big.removeAllObjects();
    EXPECT_EQ(big.capacity(), 5u);  // never shrinks
}

TEST_F(GxArrayTest, InsertionRetainsAndRemovalReleases) {
    GxObject a;
    GxObject b;
    GxArray* array = GxArray::create();
    array->addObject(&a);
    array->insertObject(&b, 0);
    // Index 2 equals the count at this point, so the insertion appends: {b, a} becomes {b, a, b}.
    array->insertObject(&b, 2);
    EXPECT_EQ(slots(array), (std::vector<GxObject*>{&b, &a, &b}));
    EXPECT_EQ(a.retainCount(), 2u);
    EXPECT_EQ(b.retainCount(), 3u);

    array->removeObjectAtIndex(1);
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_FALSE(array->containsObject(&a));
    array->removeAllObjects();
    EXPECT_EQ(b.retainCount(), 1u);
    EXPECT_EQ(array->count(), 0u);
    drain();  // the autoreleased arrays go before the objects on the stack
}

// Creation plus two slots make three references, and the release leaves two. Removing both slots
// in one call must therefore destroy the probe exactly once, after which dup is dangling.
TEST_F(GxArrayTest, RemoveObjectTakesEveryDuplicateAndKeepsOrder) {
    int destroyed = 0;
    auto* dup = new GxProbe(&destroyed);
    GxObject one;
    GxObject three;
    GxArray* array = GxArray::create();
    array->addObject(dup);
    array->addObject(&one);
    array->addObject(dup);
    array->addObject(&three);
    dup->release();  // the array holds the only two references

    array->removeObject(dup);
    EXPECT_EQ(slots(array), (std::vector<GxObject*>{&one, &three}));
    EXPECT_EQ(destroyed, 1);
    array->removeAllObjects();
    drain();  // the autoreleased arrays go before the objects on the stack
}

// Source and target are the same array, so the source shrinks while it is being worked through.
// The local a fills two slots and must fall from three references to its own one.
TEST_F(GxArrayTest, RemoveObjectsFromItselfEmptiesIt) {
    GxObject a;
    GxObject b;
    GxArray* array = makeArray(&a, &b, &a);
    array->removeObjectsFromArray(array);
    EXPECT_EQ(array->count(), 0u);
    EXPECT_EQ(a.retainCount(), 1u);
    drain();  // the autoreleased arrays go before the objects on the stack
}

// A null takes up a slot and counts towards count(), yet a range-for treats it as the end. Here b
// sits behind the null and is not visited until removeObject(nullptr) closes the gap.
TEST_F(GxArrayTest, NullSlotsAreStoredAndEndIteration) {
    GxObject a;
    GxObject b;
    GxArray* array = GxArray::create();
    array->addObject(&a);
    array->addObject(nullptr);
    array->addObject(&b);
    EXPECT_EQ(array->count(), 3u);

    std::vector<GxObject*> seen;
    for (GxObject* object : *array) {
        seen.push_back(object);
    }
    EXPECT_EQ(seen, std::vector<GxObject*>{&a});

    array->removeObject(nullptr);
    EXPECT_EQ(slots(array), (std::vector<GxObject*>{&a, &b}));
    EXPECT_EQ(a.retainCount(), 2u);
    drain();  // the autoreleased arrays go before the objects on the stack
}

// The end of the walk is not fixed when the loop starts: b, appended while a is being visited, is
// still reached.
TEST_F(GxArrayTest, IterationSeesElementsAppendedDuringTheWalk) {
    GxObject a;
    GxObject b;
    GxArray* array = makeArray(&a);
    std::vector<GxObject*> seen;
    for (GxObject* object : *array) {
        seen.push_back(object);
        if (object == &a) {
            array->addObject(&b);
        }
    }
    EXPECT_EQ(seen, (std::vector<GxObject*>{&a, &b}));
    drain();  // the autoreleased arrays go before the objects on the stack
}

// The source holds {first, plain, null, first}. The copy gets a new probe and, for plain, a null
// slot; the source's own null then ends the copying, so the last element is left out and the count
// is 2.
TEST_F(GxArrayTest, DeepCopyCopiesEachElementAndStopsAtNull) {
    int destroyed = 0;
    GxProbe* first = GxProbe::create(&destroyed, "x");
    GxObject plain;  // copies as null
    GxArray* array = makeArray<GxObject>(first, &plain);
    array->addObject(nullptr);
    array->addObject(first);

    GxArray* copy = GxArray::createWithArray(array);
    ASSERT_EQ(copy->count(), 2u);
    auto* copied = dynamic_cast<GxProbe*>(copy->objectAtIndex(0));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, first);
    EXPECT_EQ(copied->name(), "x'");
    // The array holds the only reference to the copied element, so nothing is left over in the
    // pool for it.
    EXPECT_EQ(copied->retainCount(), 1u);
    EXPECT_EQ(copy->objectAtIndex(1), nullptr);
    // The capacity matches the four slots of the source, although only two were filled.
    EXPECT_EQ(copy->capacity(), 4u);
    EXPECT_FALSE(copy->isEqual(array));
    drain();  // the autoreleased arrays go before the objects on the stack
}

TEST_F(GxArrayTest, MakeArraySkipsNulls) {
    GxObject a;
    GxObject* none = nullptr;
    EXPECT_EQ(makeArray(none, &a, none)->count(), 1u);
    EXPECT_EQ(makeArray(none, none)->count(), 0u);
    drain();  // the autoreleased arrays go before the objects on the stack
}

TEST_F(GxArrayTest, TypedViewCastsAndAcceptsNull) {
    int destroyed = 0;
    GxArray* array = makeArray(GxProbe::create(&destroyed, "p"));
    for (GxProbe* probe : GxArrayOf<GxProbe>(array)) {
        EXPECT_EQ(probe->name(), "p");
    }
    // A null array gives an empty range, so the loop body must not run at all; any visit is
    // reported as a failure.
    for (GxProbe* probe : GxArrayOf<GxProbe>(nullptr)) {
        ADD_FAILURE() << probe;
    }
    drain();
}

TEST_F(GxArrayTest, DestructionReleasesEveryElement) {
    int destroyed = 0;
    auto* array = new GxArray();
    array->addObject(GxProbe::create(&destroyed));
    array->addObject(GxProbe::create(&destroyed));
    // Draining drops the pool's references and leaves the array as sole owner of both probes.
    // Without it the final release would not destroy them.
    drain();
    EXPECT_EQ(destroyed, 0);
    array->release();
    EXPECT_EQ(destroyed, 2);
}

// Sort keys of the probes below; nulls sort last.
std::map<const GxObject*, int> g_sortKeys;

// Two nulls compare as neither less, which the strict weak ordering of std::stable_sort requires.
// Any non-null object compared with another must already have a key, because at() throws for an
// unknown one.
bool keyLess(const GxObject* a, const GxObject* b) {
    if (!b) {
        return a != nullptr;
    }
    return a && g_sortKeys.at(a) < g_sortKeys.at(b);
}

TEST_F(GxArrayTest, SortStableOrdersByKeyAndKeepsTiesInPlace) {
    // The fixed seed makes the keys repeatable from run to run.
    std::mt19937 random(7);
    for (unsigned int n : {0u, 1u, 5u, 8u, 9u, 17u, 100u, 333u}) {
        g_sortKeys.clear();
        GxArray* array = GxArray::create();
        std::vector<GxObject*> expected;
        for (unsigned int i = 0; i < n; ++i) {
            GxProbe* probe = GxProbe::create();
            // Only five distinct keys exist, so larger arrays are full of ties and an unstable
            // sort would show up against std::stable_sort.
            g_sortKeys[probe] = static_cast<int>(random() % 5);
            array->addObject(probe);
            expected.push_back(probe);
        }
        if (n > 3) {
            array->insertObject(nullptr, 2);
            expected.insert(expected.begin() + 2, nullptr);
        }
        std::stable_sort(expected.begin(), expected.end(), keyLess);
        array->sortStable(&keyLess);
        EXPECT_EQ(slots(array), expected) << n;
        for (GxObject* object : expected) {
            if (object) {
                // The two references are the pool's and the array's. The check must come before
                // drain(), since expected holds bare pointers that dangle afterwards.
                EXPECT_EQ(object->retainCount(), 2u) << "moved, never retained or released";
            }
        }
        drain();
    }
    g_sortKeys.clear();
}

}  // namespace
}  // namespace gx::test
