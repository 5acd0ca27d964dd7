/*
 * Checks how a component container owns, finds, updates and drops its components. Parts write
 * their callbacks to a log shared with the fixture, so a test can compare the exact order of
 * entering, updating and leaving. A quiet variant counts instead, for the tests on allocations and
 * on nested visits. Both run an optional hook during their update, through which a test changes or
 * revisits the container in the middle of a visit.
 */
#include "engine/nodes/GxComponentContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxComponent.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

// Logs its callbacks as name and event. The log and the optional destruction counter are borrowed
// pointers and must outlive the part.
class Part : public GxComponent {
public:
    Part(Log* log, const std::string& name, int* destroyed = nullptr) : m_log(log), m_destroyed(destroyed) {
        setName(name);
    }
    ~Part() override {
        if (m_destroyed) {
            ++*m_destroyed;
        }
    }
    void onEnter() override { m_log->push_back(getName() + ".enter"); }
    void onExit() override { m_log->push_back(getName() + ".exit"); }
    void update(float) override {
        m_log->push_back(getName() + ".update");
        // The hook runs after the entry is written, so whatever it triggers appears later in the
        // log than this update.
        if (onUpdate) {
            onUpdate();
        }
    }

    std::function<void()> onUpdate;

private:
    Log* m_log;
    int* m_destroyed;
};

// Counts its updates and writes nothing, so a visit's own allocations can be counted.
class QuietPart : public GxComponent {
public:
    explicit QuietPart(const std::string& name) { setName(name); }
    void update(float) override {
        ++updates;
        if (onUpdate) {
            onUpdate();
        }
    }

    int updates = 0;
    std::function<void()> onUpdate;
};

class GxComponentContainerTest : public GxPooledTest {
protected:
    // The fixture's list keeps one reference and the creator's is given up, so a part outside the
    // container has a retain count of 1 and stays valid after its removal.
    Part* part(const std::string& name, int* destroyed = nullptr) {
        auto* made = new Part(&m_log, name, destroyed);
        m_parts.emplace_back(made);
        made->release();
        return made;
    }

    // Hands over the log and leaves an empty one, so the next expectation sees only what happened
    // since.
    Log take() { return std::exchange(m_log, {}); }

    // Nodes are not needed here: the container only stores and hands out its owner's address.
    int m_ownerStorage = 0;
    GxNode* m_owner = reinterpret_cast<GxNode*>(&m_ownerStorage);
    int m_stops = 0;
    Log m_log;
    std::vector<GxRetainRef> m_parts;
    // Declared last and therefore destroyed first, while the log, the parts and the counter used
    // by its callback still exist.
    GxComponentContainer m_container{m_owner, [this] { ++m_stops; }};
};

TEST_F(GxComponentContainerTest, AddGivesTheOwnerAndEntersOnce) {
    Part* first = part("a");
    Part* twin = part("a");
    EXPECT_TRUE(m_container.isEmpty());
    EXPECT_TRUE(m_container.add(first));
    // A second component with a name already in use is refused: it gets no owner, does not enter
    // and leaves the first in place.
    EXPECT_FALSE(m_container.add(twin));
    EXPECT_FALSE(m_container.add(nullptr));
    EXPECT_EQ(take(), (Log{"a.enter"}));
    EXPECT_EQ(first->getOwner(), m_owner);
    EXPECT_EQ(twin->getOwner(), nullptr);
    EXPECT_EQ(m_container.get("a"), first);
    EXPECT_EQ(m_container.get("b"), nullptr);
    EXPECT_EQ(m_container.get(nullptr), nullptr);
    EXPECT_FALSE(m_container.isEmpty());
    // One reference is the fixture's, the other the container's.
    EXPECT_EQ(first->retainCount(), 2u);
}

TEST_F(GxComponentContainerTest, RemoveByName) {
    Part* a = part("a");
    EXPECT_FALSE(m_container.remove("a"));
    m_container.add(a);
    take();
    EXPECT_FALSE(m_container.remove("b"));
    EXPECT_TRUE(m_container.remove("a"));
    EXPECT_EQ(take(), (Log{"a.exit"}));
    EXPECT_EQ(a->getOwner(), nullptr);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_TRUE(m_container.isEmpty());
}

TEST_F(GxComponentContainerTest, RemoveByComponent) {
    Part* a = part("a");
    Part* stranger = part("s");
    // A component the container does not hold is refused, with or without a dictionary.
    EXPECT_FALSE(m_container.remove(stranger));
    m_container.add(a);
    take();
    EXPECT_FALSE(m_container.remove(stranger));
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(m_container.remove(a));
    EXPECT_EQ(take(), (Log{"a.exit"}));
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_FALSE(m_container.remove(a)) << "once removed, it is a stranger";
}

TEST_F(GxComponentContainerTest, RemoveAllExitsInOrderAndStopsTheOwnersUpdate) {
    m_container.removeAll();
    // Clearing an empty container must not call the stop callback.
    EXPECT_EQ(m_stops, 0);

    int destroyed = 0;
    // The names are out of alphabetical order, so the expected log tells insertion order from
    // sorted order.
    for (const char* name : {"b", "a", "c"}) {
        auto* made = new Part(&m_log, name, &destroyed);
        m_container.add(made);
        // The container now holds the last reference, so clearing it has to destroy the part and
        // raise the counter.
        made->release();
    }
    take();
    m_container.removeAll();
    EXPECT_EQ(take(), (Log{"b.exit", "a.exit", "c.exit"}));
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(m_stops, 1);
    EXPECT_TRUE(m_container.isEmpty());
}

TEST_F(GxComponentContainerTest, VisitUpdatesInOrderAndSkipsWhatWasRemoved) {
    Part* b = part("b");
    Part* a = part("a");
    Part* c = part("c");
    // The first part removes the second in mid-visit. The second must exit without an update, and
    // the visit must still reach the third.
    b->onUpdate = [&] { m_container.remove("a"); };
    for (Part* p : {b, a, c}) {
        m_container.add(p);
    }
    take();
    m_container.visit(0.5f);
    EXPECT_EQ(take(), (Log{"b.update", "a.exit", "c.update"}));
}

// The owner's update visits the container every frame.
TEST_F(GxComponentContainerTest, VisitsAfterTheFirstAllocateNothing) {
    if (!GxAllocationCounter::isAvailable()) {
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    std::vector<QuietPart*> parts;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        auto* made = new QuietPart(name);
        m_container.add(made);
        made->release();
        parts.push_back(made);
    }
    // This visit stays outside the counted block, as the first one is allowed to allocate.
    m_container.visit(0.1f);
    std::size_t allocations = 0;
    {
        GxAllocationCounter counter;
        for (int frame = 0; frame < 5; ++frame) {
            m_container.visit(0.1f);
        }
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    for (QuietPart* made : parts) {
        // One visit before the counter and five under it make six updates.
        EXPECT_EQ(made->updates, 6);
    }
    m_container.removeAll();
}

TEST_F(GxComponentContainerTest, AComponentMayVisitItsContainerAgain) {
    auto* outer = new QuietPart("a");
    auto* inner = new QuietPart("b");
    m_container.add(outer);
    m_container.add(inner);
    bool nested = false;
    // The flag stops the recursion after one level; without it the hook would visit without end.
    outer->onUpdate = [&] {
        if (!nested) {
            nested = true;
            m_container.visit(0.1f);
        }
    };
    m_container.visit(0.1f);
    m_container.visit(0.1f);
    // The nested visit updates both parts once, and the visit around it does so once more, which
    // makes two. The second plain visit brings each to three.
    EXPECT_EQ(outer->updates, 3);
    EXPECT_EQ(inner->updates, 3);
    m_container.removeAll();
    // The test kept its own references, so the update counts could still be read and the parts
    // live until here.
    outer->release();
    inner->release();
}

}  // namespace
}  // namespace gx::test
