#include "engine/base/GxPointerMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace gx::test {
namespace {

TEST(GxPointerMapTest, FindsWhatWasInsertedAndForgetsWhatWasErased) {
    int keys[3] = {};
    int values[3] = {};
    GxPointerMap<int> map;
    EXPECT_EQ(map.find(&keys[0]), nullptr) << "empty";
    map.erase(&keys[0]);

    for (int i = 0; i < 3; ++i) {
        map.insert(&keys[i], &values[i]);
    }
    map.erase(&keys[1]);
    map.erase(&keys[1]);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.find(&keys[0]), &values[0]);
    EXPECT_EQ(map.find(&keys[1]), nullptr);
    EXPECT_EQ(map.find(&keys[2]), &values[2]);
}

// Erasing from the middle of a probe run must leave every later member of the run reachable, also where
// runs wrap past the end of the array; a small pool of keys at a high fill makes long runs common.
TEST(GxPointerMapTest, AgreesWithAReferenceMapOverRandomInsertsAndErases) {
    std::vector<char> pool(200);
    std::unordered_map<const void*, char*> reference;
    GxPointerMap<char> map;
    std::mt19937 random(7);
    for (int step = 0; step < 200000; ++step) {
        char* key = &pool[random() % pool.size()];
        if (reference.count(key)) {
            map.erase(key);
            reference.erase(key);
        } else {
            map.insert(key, key + 1);
            reference[key] = key + 1;
        }
        if (step % 97 == 0) {
            ASSERT_EQ(map.size(), reference.size());
            for (char& probe : pool) {
                const auto found = reference.find(&probe);
                ASSERT_EQ(map.find(&probe), found == reference.end() ? nullptr : found->second)
                    << "step " << step;
            }
        }
    }
}

}  // namespace
}  // namespace gx::test
