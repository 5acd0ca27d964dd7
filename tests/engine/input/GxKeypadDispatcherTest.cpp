/*
 * Checks the serving order, registration and ownership rules of GxKeypadDispatcher with delegates
 * known by a single letter. Every test gets a new dispatcher, and m_probes holds the test's
 * reference to each probe, so a probe lives until both sides have let go. Most checks read the
 * dispatcher's handlers back as a string such as "BA".
 */
#include "engine/input/GxKeypadDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/GxArray.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/GxKeypadDelegate.h"
#include "engine/input/GxKeypadHandler.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

class KeypadProbe : public GxObject, public GxKeypadDelegate {
public:
    KeypadProbe(char name, int priority) : name(name), m_priority(priority) {}
    // The hook runs while the probe is still a complete KeypadProbe, so it can still hand itself
    // to the dispatcher as a delegate.
    ~KeypadProbe() override {
        if (onDestroy) {
            onDestroy();
        }
    }
    int getKeypadPriority() override { return m_priority; }

    char name;
    std::function<void()> onDestroy;

private:
    int m_priority;
};

// The layer and the game's scene answer the protocol's defaults.
class DefaultKeypadDelegate : public GxObject, public GxKeypadDelegate {};

class GxKeypadDispatcherTest : public GxPooledTest {
protected:
    void TearDown() override {
        // The lifetime test has already released the dispatcher and left a null pointer, which
        // this call has to accept.
        gxReleaseNull(m_dispatcher);
        GxPooledTest::TearDown();
    }

    KeypadProbe* probe(char name, int priority) {
        auto* p = new KeypadProbe(name, priority);
        // m_probes takes its reference before the one from new is dropped; the other way round the
        // probe would die here. The returned pointer is borrowed.
        m_probes.emplace_back(p);
        p->release();
        return p;
    }
    std::string order() const {
        std::string names;
        for (auto* handler : GxArrayOf<GxKeypadHandler>(m_dispatcher->getDelegates())) {
            // The cast holds only while every registered delegate is a KeypadProbe, so order()
            // must not be used with other kinds.
            names += static_cast<KeypadProbe*>(handler->getDelegate())->name;
        }
        return names;
    }

    std::vector<GxRetainRef> m_probes;
    GxKeypadDispatcher* m_dispatcher = new GxKeypadDispatcher();
};

struct KeypadCase {
    const char* name;
    std::vector<std::pair<char, int>> adds;  // name and keypad priority, in the order added
    std::string expectedOrder;
};

void PrintTo(const KeypadCase& c, std::ostream* os) {
    *os << c.name;
}

class GxKeypadOrderTest : public GxKeypadDispatcherTest, public ::testing::WithParamInterface<KeypadCase> {};

TEST_P(GxKeypadOrderTest, OrdersByKeypadPriorityNewestFirstAmongEquals) {
    std::vector<KeypadProbe*> made;
    for (const auto& [name, priority] : GetParam().adds) {
        // A repeated letter reuses its probe, so the same pointer is added again rather than a
        // lookalike.
        KeypadProbe* existing = nullptr;
        for (KeypadProbe* p : made) {
            if (p->name == name) {
                existing = p;
            }
        }
        made.push_back(existing ? existing : probe(name, priority));
        m_dispatcher->addDelegate(made.back());
    }
    EXPECT_EQ(order(), GetParam().expectedOrder);
}

// Adding A, B, A at one priority gives "BA": the third call neither moves A to the front nor lists
// it twice. With A at 0 and B and C at 2, A leads and the newer C precedes B, giving "ACB".
INSTANTIATE_TEST_SUITE_P(
    Cases, GxKeypadOrderTest,
    ::testing::Values(KeypadCase{"TwoDefaultsSecondFirst", {{'A', 1}, {'B', 1}}, "BA"},
                      KeypadCase{"SameDelegateTwiceKeepsOne", {{'A', 1}, {'B', 1}, {'A', 1}}, "BA"},
                      KeypadCase{"LowerFirst", {{'A', 5}, {'B', -2}, {'C', 1}}, "BCA"},
                      KeypadCase{"EqualGoesBeforeItsEquals", {{'A', 0}, {'B', 2}, {'C', 2}}, "ACB"}),
    [](const auto& info) { return info.param.name; });

TEST_F(GxKeypadDispatcherTest, ProtocolDefaultsAreFlagOffAndPriorityOne) {
    DefaultKeypadDelegate d;
    EXPECT_FALSE(d.keypadFlag());
    EXPECT_EQ(d.getKeypadPriority(), 1);
}

TEST_F(GxKeypadDispatcherTest, RemoveTakesOnlyThatDelegateAndIgnoresStrangers) {
    KeypadProbe* a = probe('A', 1);
    KeypadProbe* b = probe('B', 1);
    KeypadProbe* stranger = probe('X', 1);
    m_dispatcher->addDelegate(a);
    m_dispatcher->addDelegate(b);
    m_dispatcher->removeDelegate(stranger);
    m_dispatcher->removeDelegate(nullptr);
    m_dispatcher->addDelegate(nullptr);
    EXPECT_EQ(order(), "BA");
    m_dispatcher->removeDelegate(b);
    EXPECT_EQ(order(), "A");
}

TEST_F(GxKeypadDispatcherTest, ADelegateThatIsNoObjectIsRefused) {
    // Bare is not a GxObject, so it has no reference count through which the dispatcher could keep
    // it alive.
    struct Bare : GxKeypadDelegate {
    } bare;
    m_dispatcher->addDelegate(&bare);
    EXPECT_EQ(m_dispatcher->getDelegates()->count(), 0u);
}

TEST_F(GxKeypadDispatcherTest, RegisteredDelegatesLiveUntilRemovedAndMayUnregisterWhenDestroyed) {
    int destroyed = 0;
    GxKeypadDispatcher* dispatcher = m_dispatcher;
    auto selfRemoving = [&](char name) {
        KeypadProbe* p = probe(name, 1);
        // The hook copies the dispatcher pointer because gxReleaseNull clears m_dispatcher, and B
        // and C are destroyed during that very release.
        p->onDestroy = [dispatcher, p, &destroyed] {
            ++destroyed;
            dispatcher->removeDelegate(p);
        };
        m_dispatcher->addDelegate(p);
        return p;
    };
    KeypadProbe* removed = selfRemoving('A');
    selfRemoving('B');
    selfRemoving('C');
    // Emptying the pool and m_probes leaves the dispatcher as the only owner, and still nothing
    // may be destroyed.
    drain();
    m_probes.clear();
    EXPECT_EQ(destroyed, 0);

    m_dispatcher->removeDelegate(removed);
    EXPECT_EQ(destroyed, 1);
    gxReleaseNull(m_dispatcher);
    EXPECT_EQ(destroyed, 3);
}

}  // namespace
}  // namespace gx::test
