/*
 * Registers listeners with a notification centre, posts by name with or without a sender, and
 * compares the log of calls with the expected order. All listeners of a test write into one log,
 * so a single comparison shows who was called, in which order and with which object. Several tests
 * change the registrations from inside a running post through the listeners' hooks, which is where
 * the centre's rules are strictest: a removed observer is no longer called, and an added one waits
 * for the next post. The centre does not keep its targets alive, so they must stay valid or
 * unregister themselves.
 */
#include "engine/services/GxNotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GxSelectors.h"
#include "tests/support/GxPooledTest.h"
#include "tests/support/GxProbe.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

// Logs "<name>:<sender's name>" for every notification it receives, then runs an optional hook.
class Listener : public GxObject {
public:
    Listener(Log* log, std::string name) : m_log(log), m_name(std::move(name)) {}

    void heard(GxObject* sender) {
        auto* probe = dynamic_cast<GxProbe*>(sender);
        m_log->push_back(m_name + ":" + (probe ? probe->name() : "null"));
        // Runs after the entry is logged, so the call is on record even when the hook removes this
        // listener.
        if (onHeard) {
            onHeard();
        }
    }
    // Leaves a different entry from heard, which shows which of two registrations was called.
    void heardOther(GxObject*) { m_log->push_back(m_name + ":other"); }

    std::function<void()> onHeard;

private:
    Log* m_log;
    std::string m_name;
};

const GxCallFuncOSelector kHeard = gxSelector(&Listener::heard);
const GxCallFuncOSelector kHeardOther = gxSelector(&Listener::heardOther);

class GxNotificationCenterTest : public GxPooledTest {
protected:
    // The fixture owns the listeners until the test ends, because registering one does not retain
    // it.
    Listener* listener(const std::string& name) {
        m_listeners.push_back(std::make_unique<Listener>(&m_log, name));
        return m_listeners.back().get();
    }

    // Empties the log as it hands it over, so each comparison sees only the calls since the last
    // one.
    Log take() { return std::exchange(m_log, {}); }

    Log m_log;
    std::vector<std::unique_ptr<Listener>> m_listeners;
    GxProbe m_x{nullptr, "x"};
    GxProbe m_y{nullptr, "y"};
    // Declared last and so destroyed first, while the listeners and senders it points to still
    // exist.
    GxNotificationCenter m_center;
};

TEST_F(GxNotificationCenterTest, SecondRegistrationOfTargetAndNameIsIgnored) {
    Listener* a = listener("a");
    m_center.addObserver(a, kHeard, "n", nullptr);
    // Selector and object differ from the first call, yet only target and name count. Had this one
    // been accepted, the post below would also log "a:other".
    m_center.addObserver(a, kHeardOther, "n", &m_x);
    m_center.postNotification("n");
    EXPECT_EQ(take(), (Log{"a:null"}));
}

struct PostCase {
    const char* name;
    const char* posted;
    int sender;  // 0 none, 1 x, 2 y
    Log heard;
};

class GxNotificationPostTest : public GxNotificationCenterTest,
                               public ::testing::WithParamInterface<PostCase> {};

TEST_P(GxNotificationPostTest, ReachesObserversByNameAndObject) {
    // Observers of "n" filtering on x, on nothing and on y, and one of another name.
    m_center.addObserver(listener("onX"), kHeard, "n", &m_x);
    m_center.addObserver(listener("any"), kHeard, "n", nullptr);
    m_center.addObserver(listener("onY"), kHeard, "n", &m_y);
    m_center.addObserver(listener("m"), kHeard, "m", nullptr);

    // Indexed by the case's sender. For FromX, onX matches the object, any has no filter and onY
    // is passed over, so the log holds "onX:x" and "any:x" in order of registration.
    GxObject* senders[] = {nullptr, &m_x, &m_y};
    m_center.postNotification(GetParam().posted, senders[GetParam().sender]);
    EXPECT_EQ(take(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GxNotificationPostTest,
    ::testing::Values(PostCase{"FromX", "n", 1, {"onX:x", "any:x"}},
                      PostCase{"FromY", "n", 2, {"any:y", "onY:y"}},
                      // Without a sender every observer of the name hears it, with its own object.
                      PostCase{"FromNobody", "n", 0, {"onX:x", "any:null", "onY:y"}},
                      PostCase{"OtherName", "m", 1, {"m:x"}}, PostCase{"NameIsExact", "N", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxNotificationCenterTest, ObserverRemovingItselfDoesNotBreakThePost) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    // The removal happens while the centre is going through its observers. The first post must
    // still reach b, and the second reaches b alone.
    a->onHeard = [&] { m_center.removeObserver(a, "n"); };
    m_center.addObserver(a, kHeard, "n", nullptr);
    m_center.addObserver(b, kHeard, "n", nullptr);
    m_center.postNotification("n");
    m_center.postNotification("n");
    EXPECT_EQ(take(), (Log{"a:null", "b:null", "b:null"}));
}

TEST_F(GxNotificationCenterTest, ObserverRemovedDuringAPostIsNotCalledLaterInIt) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    Listener* c = listener("c");
    // b is registered after a, so its turn has not yet come when it is removed.
    a->onHeard = [&] { m_center.removeAllObservers(b); };
    m_center.addObserver(a, kHeard, "n", nullptr);
    m_center.addObserver(b, kHeard, "n", nullptr);
    m_center.addObserver(c, kHeard, "n", nullptr);
    m_center.postNotification("n");
    EXPECT_EQ(take(), (Log{"a:null", "c:null"}));
}

// Removes its observers when it goes, as every object that registers must.
class Leaving : public Listener {
public:
    Leaving(GxNotificationCenter* center, Log* log) : Listener(log, "leaving"), m_center(center) {}
    ~Leaving() override { m_center->removeAllObservers(this); }

private:
    // Not owned. The centre must outlive this object, whose destructor calls it.
    GxNotificationCenter* m_center;
};

TEST_F(GxNotificationCenterTest, TargetDestroyedDuringAPostIsNotCalled) {
    Listener* a = listener("a");
    // Starts with a single reference, which a's hook releases in the middle of the post. The
    // destructor then unregisters the object before its turn comes. The hook may run only once, as
    // a second release would touch a destroyed object.
    auto* leaving = new Leaving(&m_center, &m_log);
    a->onHeard = [&] { leaving->release(); };
    m_center.addObserver(a, kHeard, "n", nullptr);
    m_center.addObserver(leaving, kHeard, "n", nullptr);
    m_center.postNotification("n");
    EXPECT_EQ(take(), (Log{"a:null"}));
}

TEST_F(GxNotificationCenterTest, ObserverAddedDuringAPostWaitsForTheNext) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    a->onHeard = [&] { m_center.addObserver(b, kHeard, "n", nullptr); };
    m_center.addObserver(a, kHeard, "n", nullptr);
    m_center.postNotification("n");
    EXPECT_EQ(take(), (Log{"a:null"}));
    // The hook tries to add b again during this post, but that pair of target and name is already
    // registered, so b hears it once.
    m_center.postNotification("n");
    EXPECT_EQ(take(), (Log{"a:null", "b:null"}));
}

TEST_F(GxNotificationCenterTest, RemovingObservers) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    // The answer is the number of registrations removed, which is 0 for a target that was never
    // added.
    EXPECT_EQ(m_center.removeAllObservers(a), 0);
    for (const char* name : {"n", "m"}) {
        m_center.addObserver(a, kHeard, name, nullptr);
        m_center.addObserver(b, kHeard, name, nullptr);
    }
    // Only the pair of a and "n" goes. a still hears "m", which is why the log below has one entry
    // for "n" and two for "m".
    m_center.removeObserver(a, "n");
    m_center.removeObserver(a, "unknown");
    m_center.postNotification("n");
    m_center.postNotification("m");
    EXPECT_EQ(take(), (Log{"b:null", "a:null", "b:null"}));

    // Two registrations go, one under "n" and one under "m".
    EXPECT_EQ(m_center.removeAllObservers(b), 2);
    m_center.postNotification("n");
    m_center.postNotification("m");
    EXPECT_EQ(take(), (Log{"a:null"}));
}

TEST_F(GxNotificationCenterTest, NullArgumentsAreIgnored) {
    Listener* a = listener("a");
    m_center.addObserver(nullptr, kHeard, "n", nullptr);
    m_center.addObserver(a, nullptr, "n", nullptr);
    m_center.addObserver(a, kHeard, nullptr, nullptr);
    m_center.removeObserver(a, nullptr);
    m_center.postNotification(nullptr);
    // Each registration above lacked a target, a selector or a name, so none was stored and this
    // post finds nobody.
    m_center.postNotification("n");
    EXPECT_TRUE(take().empty());
}

TEST_F(GxNotificationCenterTest, SharedCentreLivesUntilPurged) {
    GxNotificationCenter* shared = GxNotificationCenter::sharedNotificationCenter();
    EXPECT_EQ(GxNotificationCenter::sharedNotificationCenter(), shared);
    Listener* a = listener("a");
    shared->addObserver(a, kHeard, "n", nullptr);
    shared->postNotification("n", &m_x);
    EXPECT_EQ(take(), (Log{"a:x"}));
    // The registrations go with the shared centre. The next call to sharedNotificationCenter
    // creates an empty one, so the post after it reaches nobody.
    GxNotificationCenter::purgeNotificationCenter();
    GxNotificationCenter::sharedNotificationCenter()->postNotification("n");
    EXPECT_TRUE(take().empty());
    // Leaves no shared centre behind for the tests that follow.
    GxNotificationCenter::purgeNotificationCenter();
}

}  // namespace
}  // namespace gx::test
