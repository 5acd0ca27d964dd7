/*
 * Checks an array that keeps its objects in order of id. Each test has arrayOf insert ids in a
 * chosen order, then reads the result back through idsOf or asks the array for an index or an
 * element. The cases mix ids that are present with ids that are absent, both between elements and
 * at the ends.
 */
#include "extensions/scrollview/GxArrayForObjectSorting.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "extensions/scrollview/GxSortedObject.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

using extension::GxArrayForObjectSorting;
using extension::GxSortedObject;
using extension::kGxInvalidIndex;

class GxArrayForObjectSortingTest : public GxPooledTest {
protected:
    // An array holding objects with these ids, inserted in the given order.
    GxArrayForObjectSorting* arrayOf(std::initializer_list<unsigned int> ids) {
        GxArrayForObjectSorting* array = GxArrayForObjectSorting::create();
        for (unsigned int id : ids) {
            auto* object = new GxSortedObject(id);
            array->insertSortedObject(object);
            // Gives up the reference that came from new; the tests read the objects later, so the
            // array has to hold one of its own.
            object->release();
        }
        return array;
    }

    static std::vector<unsigned int> idsOf(const GxArrayForObjectSorting* array) {
        std::vector<unsigned int> ids;
        for (GxObject* object : *array) {
            ids.push_back(static_cast<GxSortedObject*>(object)->getObjectID());
        }
        return ids;
    }
};

struct SearchCase {
    unsigned int id;
    unsigned int index;
};

TEST_F(GxArrayForObjectSortingTest, AnIdIsFoundAtItsElementOrWhereItWouldGo) {
    const GxArrayForObjectSorting* array = arrayOf({2, 5, 9});
    // 6 lies between 5 at index 1 and 9 at index 2, so it answers 2, the same as 9 itself; 12
    // answers 3, one past the last element. The index alone therefore does not tell whether the id
    // is present.
    for (const SearchCase& c : {SearchCase{5, 1}, {6, 2}, {1, 0}, {12, 3}, {2, 0}, {9, 2}, {0, 0}}) {
        const GxSortedObject key(c.id);
        EXPECT_EQ(array->indexOfSortedObject(&key), c.index) << "id " << c.id;
    }
    EXPECT_EQ(array->indexOfSortedObject(nullptr), kGxInvalidIndex);
}

TEST_F(GxArrayForObjectSortingTest, InsertionKeepsTheIdsInOrder) {
    EXPECT_EQ(idsOf(arrayOf({9, 2, 5, 7, 0, 12})), (std::vector<unsigned int>{0, 2, 5, 7, 9, 12}));
}

TEST_F(GxArrayForObjectSortingTest, RemovalTakesOnlyAnElementWithTheSameId) {
    GxArrayForObjectSorting* array = arrayOf({2, 5, 9});
    const GxSortedObject absent(6);
    // 6 would go at index 2, where 9 stands, so removal has to compare ids or it would take 9.
    array->removeSortedObject(&absent);
    EXPECT_EQ(idsOf(array), (std::vector<unsigned int>{2, 5, 9}));
    const GxSortedObject five(5);
    array->removeSortedObject(&five);
    EXPECT_EQ(idsOf(array), (std::vector<unsigned int>{2, 9}));
    array->removeSortedObject(nullptr);
    EXPECT_EQ(array->count(), 2u);
}

TEST_F(GxArrayForObjectSortingTest, LookupByIdAnswersTheElementOrNull) {
    GxArrayForObjectSorting* array = arrayOf({2, 5, 9});
    ASSERT_NE(array->objectWithObjectID(9), nullptr);
    EXPECT_EQ(array->objectWithObjectID(9)->getObjectID(), 9u);
    EXPECT_EQ(array->objectWithObjectID(6), nullptr);
    EXPECT_EQ(array->objectWithObjectID(12), nullptr);
    EXPECT_EQ(GxArrayForObjectSorting::create()->objectWithObjectID(0), nullptr);
}

}  // namespace
}  // namespace gx::test
