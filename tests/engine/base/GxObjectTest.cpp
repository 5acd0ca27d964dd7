/*
 * Checks reference counting, the stack of autorelease pools, object identity and class hashes. An
 * autoreleased object keeps its reference count until its pool is drained, when one reference is
 * dropped per entry. pop() drains the top pool and removes it only if another lies beneath, so the
 * last pool stays in use from frame to frame. Probes count their destruction, which shows the
 * drain that ended them.
 */
#include "engine/base/GxObject.h"

#include <gtest/gtest.h>

#include "engine/base/GxArray.h"
#include "engine/base/GxPoolManager.h"
#include "engine/base/TypeInfo.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxProbe.h"

namespace gx {
// Declared in gx itself, because the namespace is part of the mangled name that the hash test
// spells out.
class GxTypeInfoProbe : public TypeInfo {
public:
    uint32_t getClassTypeInfo() override { return gxClassTypeHash<GxTypeInfoProbe>(); }
};
}  // namespace gx

namespace gx::test {
namespace {

class GxPoolTest : public ::testing::Test {
protected:
    // Purging before and after leaves each test to start with no pool at all and keeps leftover
    // objects out of the next one.
    void SetUp() override { GxPoolManager::purgePoolManager(); }
    void TearDown() override { GxPoolManager::purgePoolManager(); }
    GxPoolManager* pools() { return GxPoolManager::sharedPoolManager(); }
};

TEST_F(GxPoolTest, UnretainedObjectDiesAtNextDrainRetainedOneSurvives) {
    int destroyed = 0;
    GxProbe::create(&destroyed);
    GxProbe* kept = GxProbe::create(&destroyed);
    kept->retain();

    EXPECT_EQ(destroyed, 0);
    pools()->pop();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(kept->getAutoreleaseCount(), 0u);
    kept->release();
    EXPECT_EQ(destroyed, 2);
}

// Autoreleasing adds an entry without changing the retain count. The two references from creation
// and retain() match the two entries, so one drain destroys the probe once.
TEST_F(GxPoolTest, AutoreleasedTwiceIsReleasedTwice) {
    int destroyed = 0;
    auto* probe = new GxProbe(&destroyed);
    probe->retain();
    probe->autorelease();
    probe->autorelease();
    EXPECT_EQ(pools()->getCurrentPool()->count(), 2u);
    EXPECT_EQ(probe->getAutoreleaseCount(), 2u);
    EXPECT_EQ(probe->retainCount(), 2u);
    pools()->pop();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(GxPoolTest, UnmatchedReleaseTakesTheEntriesOutOfThePool) {
    int destroyed = 0;
    GxProbe* probe = GxProbe::create(&destroyed);
    probe->autorelease();  // two entries, one reference
    probe->release();      // the caller's contract is broken: the object dies with entries in the pool
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pools()->getCurrentPool()->count(), 0u);
    pools()->pop();  // must not touch the freed object (ASan would report it)
}

TEST_F(GxPoolTest, UnmatchedReleaseFindsEntriesInALowerPool) {
    int destroyed = 0;
    GxProbe* probe = GxProbe::create(&destroyed);
    // The entry now lies beneath an empty top pool, so clearing only the current pool would leave
    // a dangling pointer for the second pop.
    pools()->push();
    probe->release();
    EXPECT_EQ(destroyed, 1);
    pools()->pop();
    pools()->pop();
}

TEST_F(GxPoolTest, TwoPoolsAtTheFirstFrameCollapseToOne) {
    int destroyed = 0;
    GxProbe::create(&destroyed);  // pushes a pool on demand
    pools()->push();              // the director's pool
    GxProbe::create(&destroyed);
    GxAutoreleasePool* older = pools()->getCurrentPool();
    ASSERT_EQ(pools()->poolCount(), 2u);
    (void)older;

    pools()->pop();  // drains and removes the director's pool
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pools()->poolCount(), 1u);

    pools()->pop();  // drains the older one, which stays
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(pools()->poolCount(), 1u);

    for (int frame = 0; frame < 3; ++frame) {
        GxProbe::create(&destroyed);
        pools()->pop();
        EXPECT_EQ(pools()->poolCount(), 1u);
    }
    EXPECT_EQ(destroyed, 5);
}

TEST_F(GxPoolTest, PopWithoutPoolDoesNothingAndAddPushesOne) {
    pools()->pop();
    EXPECT_EQ(pools()->poolCount(), 0u);
    EXPECT_EQ(pools()->getCurrentPool(), nullptr);
    GxProbe::create();
    EXPECT_EQ(pools()->poolCount(), 1u);
}

// The probe created inside the destructor arrives while the pool is being drained. It must wait
// for the next drain, so the first pop leaves the counter at 0.
TEST_F(GxPoolTest, DestructorAutoreleasingDuringDrainLandsInTheNextDrain) {
    struct Spawner : GxObject {
        int* destroyed;
        explicit Spawner(int* d) : destroyed(d) {}
        ~Spawner() override { GxProbe::create(destroyed); }
    };
    int destroyed = 0;
    (new Spawner(&destroyed))->autorelease();
    pools()->pop();
    EXPECT_EQ(destroyed, 0);
    pools()->pop();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(GxPoolTest, FramesOfAutoreleasesAllocateNothingOnceThePoolHasGrown) {
    if (!GxAllocationCounter::isAvailable()) {
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    int destroyed = 0;
    auto* probe = new GxProbe(&destroyed);
    pools()->push();
    // Each retain is balanced by the entry drained at the end of the frame, so the probe's count
    // returns to 1 however many entries were made.
    const auto frame = [&](int autoreleases) {
        for (int i = 0; i < autoreleases; ++i) {
            probe->retain();
            probe->autorelease();
        }
        pools()->pop();
    };
    // Warm-up frames: the pool's two buffers take turns, so two large frames grow both.
    for (int autoreleases : {3, 400, 400, 3}) {
        frame(autoreleases);
    }

    std::size_t allocations = 0;
    {
        // The counter covers only the measured frames. Its result is copied out before it goes, so
        // the assertions below cannot add allocations of their own.
        GxAllocationCounter counter;
        for (int autoreleases : {1, 400, 150, 7}) {
            frame(autoreleases);
        }
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(probe->retainCount(), 1u);
    EXPECT_EQ(destroyed, 0);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

// One object sits in each of two pools, and a single purge must reach both.
TEST_F(GxPoolTest, PurgeReleasesEverythingLeftInEveryPool) {
    int destroyed = 0;
    GxProbe::create(&destroyed);
    pools()->push();
    GxProbe::create(&destroyed);
    GxPoolManager::purgePoolManager();
    EXPECT_EQ(destroyed, 2);
}

// A chain started with 3 links has four objects (3, 2, 1, 0), each added to a pool only when the
// one before it dies. The purge must therefore repeat until nothing new turns up.
TEST_F(GxPoolTest, PurgeReleasesWhatDestructorsAutoreleaseDuringIt) {
    // Each link autoreleases the next one from its destructor.
    struct Chain : GxObject {
        int links;
        int* destroyed;
        Chain(int l, int* d) : links(l), destroyed(d) {}
        ~Chain() override {
            ++*destroyed;
            if (links > 0) {
                (new Chain(links - 1, destroyed))->autorelease();
            }
        }
    };
    int destroyed = 0;
    (new Chain(3, &destroyed))->autorelease();
    pools()->push();
    GxPoolManager::purgePoolManager();
    EXPECT_EQ(destroyed, 4);
}

TEST(GxObjectTest, IdsAreUniqueAndIncreasing) {
    GxObject a;
    GxObject b;
    // A copy-constructed object is a new object: it gets its own id and starts at one reference
    // instead of taking over the count of a.
    GxObject c(a);
    EXPECT_LT(a.getUniqueId(), b.getUniqueId());
    EXPECT_LT(b.getUniqueId(), c.getUniqueId());
    EXPECT_EQ(c.retainCount(), 1u);
}

TEST(GxObjectTest, IsEqualIsIdentityAndPlainObjectsDoNotCopy) {
    GxObject a;
    GxObject b;
    EXPECT_TRUE(a.isEqual(&a));
    EXPECT_FALSE(a.isEqual(&b));
    EXPECT_EQ(a.copy(), nullptr);
}

TEST(TypeInfoTest, HashMatchesTheDefinition) {
    EXPECT_EQ(gxTypeNameHash("abc"), 0x64A0AC80u);
    EXPECT_EQ(gxTypeNameHash(""), 0u);
    // Case does not matter: characters are upper-cased before mixing.
    EXPECT_EQ(gxTypeNameHash("ABC"), gxTypeNameHash("abc"));
}

// The expected text follows the Itanium C++ ABI used by GCC and Clang, with a length before each
// name (2 for gx, 15 for the class). Renaming or moving a class changes its hash, as would a
// compiler that mangles differently.
TEST(TypeInfoTest, ClassHashIsOverTheMangledName) {
    GxTypeInfoProbe probe;
    EXPECT_STREQ(typeid(GxTypeInfoProbe).name(), "N2gx15GxTypeInfoProbeE");
    EXPECT_EQ(probe.getClassTypeInfo(), gxTypeNameHash("N2gx15GxTypeInfoProbeE"));
    EXPECT_NE(probe.getClassTypeInfo(), gxClassTypeHash<GxArray>());
}

}  // namespace
}  // namespace gx::test
