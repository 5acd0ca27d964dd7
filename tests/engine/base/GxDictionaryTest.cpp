/*
 * Checks GxDictionary with string and integer keys: lookup, replacement, order, removal during a
 * walk, deep copying, growth and loading from property list files. Order is compared through
 * keys(), which walks the dictionary and turns its keys into text. Dictionaries from create()
 * belong to the autorelease pool and outlive the test body, so tests that store stack objects
 * empty the dictionary before those locals go away. The file tests use a sandbox fixture and
 * compare who owns the result of the two loading calls.
 */
#include "engine/base/GxDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "tests/support/GxFileSandbox.h"
#include "tests/support/GxPooledTest.h"
#include "tests/support/GxProbe.h"

namespace gx::test {
namespace {

using GxDictionaryTest = GxPooledTest;

// Integer keys get a "#" prefix, so the integer 7 gives "#7" and cannot be confused with the
// string key "7".
std::vector<std::string> keys(const GxDictionary* dictionary) {
    std::vector<std::string> out;
    for (GxDictElement* element : *dictionary) {
        out.push_back(element->isIntKey() ? "#" + std::to_string(element->getIntKey())
                                          : element->getStrKey());
    }
    return out;
}

// The type stays unknown until something is stored, and removing an absent key is harmless.
TEST_F(GxDictionaryTest, LookupsOnAnEmptyDictionaryGiveNull) {
    GxDictionary* dictionary = GxDictionary::create();
    EXPECT_EQ(dictionary->count(), 0u);
    EXPECT_EQ(dictionary->objectForKey("a"), nullptr);
    EXPECT_EQ(dictionary->objectForKey(1), nullptr);
    dictionary->removeObjectForKey("a");
    EXPECT_EQ(dictionary->getDictType(), GxDictionary::kDictUnknown);
}

// Storing a different object under an existing key drops the old entry and appends a new one, so
// {a, b, c} becomes {b, c, a}. The dictionary gives up its reference to the old object and takes
// one on the new.
TEST_F(GxDictionaryTest, StringKeysKeepInsertionOrderAndReplacementMovesToTheEnd) {
    GxDictionary* dictionary = GxDictionary::create();
    GxObject a, b, c, d;
    dictionary->setObject(&a, "a");
    dictionary->setObject(&b, "b");
    dictionary->setObject(&c, "c");
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{"a", "b", "c"}));

    dictionary->setObject(&b, "b");  // same object: nothing moves
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{"a", "b", "c"}));

    dictionary->setObject(&d, "a");
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(dictionary->objectForKey("a"), &d);
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(d.retainCount(), 2u);
    // The pool still holds the dictionary after the test returns, so its references to the locals
    // must be dropped here.
    dictionary->removeAllObjects();
    EXPECT_EQ(d.retainCount(), 1u);
}

TEST_F(GxDictionaryTest, ReplacingTheOnlyReferenceDestroysTheOldObjectOnce) {
    int destroyed = 0;
    GxDictionary* dictionary = GxDictionary::create();
    // The drains below would otherwise destroy the autoreleased dictionary along with the pool's
    // references to the probes.
    dictionary->retain();
    dictionary->setObject(GxProbe::create(&destroyed), "k");
    drain();
    // After the first drain the dictionary alone keeps the old probe alive, so replacing it
    // destroys it. The new one lives on until the dictionary goes.
    dictionary->setObject(GxProbe::create(&destroyed), "k");
    drain();
    EXPECT_EQ(destroyed, 1);
    dictionary->release();
    drain();
    EXPECT_EQ(destroyed, 2);
}

// The first store fixes the reported type, yet string keys are still accepted and found
// afterwards. The reported type therefore does not tell which kinds of key a dictionary holds.
TEST_F(GxDictionaryTest, IntegerKeysAndMixedKinds) {
    GxDictionary* dictionary = GxDictionary::create();
    GxObject a, b;
    dictionary->setObject(&a, 7);
    EXPECT_EQ(dictionary->getDictType(), GxDictionary::kDictInt);
    dictionary->setObject(&b, "seven");
    EXPECT_EQ(dictionary->getDictType(), GxDictionary::kDictInt);
    EXPECT_EQ(dictionary->objectForKey(7), &a);
    EXPECT_EQ(dictionary->objectForKey("seven"), &b);
    EXPECT_EQ(dictionary->count(), 2u);

    dictionary->removeObjectForKey(7);
    // The key 8 was not stored; removing it must leave the other entry alone.
    dictionary->removeObjectForKey(8);
    EXPECT_EQ(keys(dictionary), std::vector<std::string>{"seven"});
    dictionary->removeAllObjects();
    EXPECT_EQ(dictionary->getDictType(), GxDictionary::kDictInt);  // fixed by the first store
}

TEST_F(GxDictionaryTest, KeysOfAnyLengthAreFoundByTheirWholeText) {
    GxDictionary* dictionary = GxDictionary::create();
    GxObject a, b, c;
    // This key has 300 characters and the next 70000, which is more than a 16-bit length can hold
    // (65535). Both must be stored and compared in full.
    const std::string longKey = std::string(44, 'x') + std::string(256, 'k');
    const std::string hugeKey(70000, 'h');
    dictionary->setObject(&a, longKey);
    dictionary->setObject(&c, hugeKey);
    EXPECT_EQ(dictionary->objectForKey(longKey), &a);
    EXPECT_EQ(dictionary->objectForKey(hugeKey), &c);
    // Keys sharing their last 256 characters stay apart.
    EXPECT_EQ(dictionary->objectForKey(std::string(256, 'k')), nullptr);
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{longKey, hugeKey}));

    dictionary->setObject(&b, longKey);  // replaces, does not duplicate
    EXPECT_EQ(dictionary->count(), 2u);
    EXPECT_EQ(dictionary->objectForKey(longKey), &b);
    dictionary->removeObjectForKey(longKey);
    EXPECT_EQ(dictionary->objectForKey(longKey), nullptr);
    EXPECT_EQ(dictionary->count(), 1u);
    dictionary->removeAllObjects();
}

// stringForKey gives null for a value of another type, here the integer box under "i". The key
// list is read only up to its first null, so "s" and "i" are removed while "j" stays.
TEST_F(GxDictionaryTest, StringForKeyAndRemoveForKeys) {
    GxDictionary* dictionary = GxDictionary::create();
    dictionary->setObject(GxString::create("text"), "s");
    dictionary->setObject(GxInteger::create(3), "i");
    dictionary->setObject(GxInteger::create(4), "j");
    ASSERT_NE(dictionary->stringForKey("s"), nullptr);
    EXPECT_STREQ(dictionary->stringForKey("s")->getCString(), "text");
    EXPECT_EQ(dictionary->stringForKey("i"), nullptr);

    GxArray* doomed = makeArray<GxObject>(GxString::create("s"), GxString::create("i"));
    doomed->addObject(nullptr);
    doomed->addObject(GxString::create("j"));  // after the null: kept
    dictionary->removeObjectsForKeys(doomed);
    EXPECT_EQ(keys(dictionary), std::vector<std::string>{"j"});
}

// The walk must go on to the next element although the one it stands on has just been removed. All
// three visits happen and the dictionary ends up empty.
TEST_F(GxDictionaryTest, IterationMayRemoveTheCurrentElement) {
    GxDictionary* dictionary = GxDictionary::create();
    GxObject a, b, c;
    dictionary->setObject(&a, 1);
    dictionary->setObject(&b, 2);
    dictionary->setObject(&c, 3);
    int visited = 0;
    for (GxDictElement* element : *dictionary) {
        ++visited;
        dictionary->removeObjectForKey(element->getIntKey());
    }
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(dictionary->count(), 0u);
}

// An object whose copy is null loses its entry in the new dictionary, whereas an array copy keeps
// a null slot for it. The remaining entries keep their order, so {one, two, three} gives {one,
// three}.
TEST_F(GxDictionaryTest, DeepCopyKeepsOrderAndSkipsObjectsThatDoNotCopy) {
    GxDictionary* dictionary = GxDictionary::create();
    dictionary->setObject(GxString::create("1"), "one");
    dictionary->setObject(GxInteger::create(2), "two");  // boxes copy as null
    dictionary->setObject(GxString::create("3"), "three");

    auto* copy = static_cast<GxDictionary*>(dictionary->copy());
    EXPECT_EQ(keys(copy), (std::vector<std::string>{"one", "three"}));
    EXPECT_NE(copy->objectForKey("one"), dictionary->objectForKey("one"));
    EXPECT_TRUE(copy->objectForKey("one")->isEqual(dictionary->objectForKey("one")));
    EXPECT_EQ(copy->getDictType(), GxDictionary::kDictStr);
    // The caller owns what copy() returns, so it is released by hand and not left to the pool.
    copy->release();

    auto* empty = static_cast<GxDictionary*>(GxDictionary::create()->copy());
    EXPECT_EQ(empty->count(), 0u);
    EXPECT_EQ(empty->getDictType(), GxDictionary::kDictUnknown);
    empty->release();
}

// Growing the table must lose no key and must not disturb insertion order. Every 97th key is
// looked up, eleven in all, and the first and last positions are checked through the walk.
TEST_F(GxDictionaryTest, ManyKeysSurviveTableGrowth) {
    GxDictionary* dictionary = GxDictionary::create();
    for (int i = 0; i < 1000; ++i) {
        dictionary->setObject(GxInteger::create(i), "key" + std::to_string(i));
    }
    ASSERT_EQ(dictionary->count(), 1000u);
    for (int i = 0; i < 1000; i += 97) {
        auto* value = dynamic_cast<GxInteger*>(dictionary->objectForKey("key" + std::to_string(i)));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->getValue(), i);
    }
    EXPECT_EQ(keys(dictionary).front(), "key0");
    EXPECT_EQ(keys(dictionary).back(), "key999");
}

using GxDictionaryFileTest = GxFileSandbox;

// The pool owns the loaded dictionary, so the caller does not release it. A file whose root is an
// array and a null path both give null.
TEST_F(GxDictionaryFileTest, CreateWithContentsOfFileIsAutoreleased) {
    GxDictionary* plist = GxDictionary::createWithContentsOfFile("plists/nested.plist");
    ASSERT_NE(plist, nullptr);
    EXPECT_EQ(plist->getAutoreleaseCount(), 1u);
    EXPECT_EQ(plist->stringForKey("name")->getString(), "Zhao Yun & Co");
    EXPECT_EQ(GxDictionary::createWithContentsOfFile("plists/array.plist"), nullptr);
    EXPECT_EQ(GxDictionary::createWithContentsOfFile(nullptr), nullptr);
}

// The result comes back with one reference that belongs to the caller and no pool entry, so it can
// be handed from the loading thread to this one and must be released here.
TEST_F(GxDictionaryFileTest, ThreadSafeVariantLeavesThePoolAlone) {
    const std::string path = resourceRoot() + "plists/nested.plist";
    GxDictionary* plist = nullptr;
    std::thread loader([&] { plist = GxDictionary::createWithContentsOfFileThreadSafe(path.c_str()); });
    // Joining before plist is read makes the other thread's write to it visible here.
    loader.join();
    ASSERT_NE(plist, nullptr);
    EXPECT_EQ(plist->retainCount(), 1u);
    EXPECT_EQ(plist->getAutoreleaseCount(), 0u);
    EXPECT_EQ(plist->stringForKey("open")->getString(), "1");
    plist->release();
}

}  // namespace
}  // namespace gx::test
