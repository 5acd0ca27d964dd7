/*
 * Drives the static listener registry through recorders that append each call to one log, then
 * compares that log with the expected order. The registry outlives a single test, so every test
 * posts under event ids of its own and its recorders leave the registry when they are destroyed.
 * The cases fix what happens when the list changes during a delivery, which is where a change to
 * the posting loop is most likely to break callers.
 */
#include "Classes/base/GameListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each call is written to the shared log as "name:id:payload"; onCall, when set, runs after that.
class Recorder final : public GameListener {
public:
    // The log is held by reference so that several recorders write one common sequence; it has to
    // be declared before them to outlive them.
    Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    void onEvent(int eventId, std::string payload) override {
        m_log.push_back(m_name + ":" + std::to_string(eventId) + ":" + payload);
        // The payload is this listener's own copy: changing it reaches no one else.
        payload = "changed";
        // Has to stay the last step: the handler may delete this recorder, so no member may be
        // touched once it returns.
        if (onCall) {
            onCall(eventId);
        }
    }

    std::function<void(int)> onCall;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

using Log = std::vector<std::string>;

TEST(GameListenerTest, ListenersAreCalledInRegistrationOrderOncePerRegistration) {
    Log log;
    Recorder a("A", log), b("B", log);
    GameListener::addListener(1, &a);
    GameListener::addListener(1, &b);
    GameListener::addListener(1, &a);
    GameListener::addListener(2, &b);
    GameListener::postEvent(1, "x#y");
    // Three registrations under id 1 give three calls, and B's registration under id 2 adds none.
    EXPECT_EQ(log, (Log{"A:1:x#y", "B:1:x#y", "A:1:x#y"}));

    // One removal takes both registrations of A; B's other id is untouched.
    log.clear();
    GameListener::removeListener(1, &a);
    GameListener::postEvent(1, "z");
    GameListener::postEmptyEvent(2);
    // An empty event arrives with an empty payload, so its entry ends at the colon.
    EXPECT_EQ(log, (Log{"B:1:z", "B:2:"}));
}

TEST(GameListenerTest, PostingWithoutListenersOrRemovingUnknownOnesChangesNothing) {
    Log log;
    Recorder a("A", log);
    GameListener::postEvent(3, "nobody");
    GameListener::removeListener(3, &a);
    GameListener::addListener(3, &a);
    // The listener is registered under 3 but not under 4, so this removal finds nothing to take.
    GameListener::removeListener(4, &a);
    GameListener::removeListener(3, &a);
    // The id keeps its (now empty) entry; posting it calls no one.
    GameListener::postEvent(3, "empty");
    EXPECT_TRUE(log.empty());
}

// The expected logs match a walk by position over the live list. With A, B, C and B running at
// position 1, removing A or B shifts C down to position 1 while the walk goes on to position 2,
// the end, so C misses this post. A listener appended at position 3 is still reached.
TEST(GameListenerTest, DeliveryFollowsTheListAsListenersChangeIt) {
    struct Case {
        const char* what;
        // Runs in B's handler during the first post; d is a listener registered nowhere yet.
        std::function<void(Recorder& a, Recorder& b, Recorder& c, Recorder& d)> inB;
        // The log of the post during which inB runs, then that of a later post over the changed
        // list.
        Log firstPost;
        Log secondPost;
    };
    const Case cases[] = {
        {"B removes itself: C moves into B's place and waits for the next post",
         [](Recorder&, Recorder& b, Recorder&, Recorder&) { GameListener::removeListener(5, &b); },
         {"A:5:p", "B:5:p"},
         {"A:5:p", "C:5:p"}},
        {"B removes A, before it: C moves into B's place and waits",
         [](Recorder& a, Recorder&, Recorder&, Recorder&) { GameListener::removeListener(5, &a); },
         {"A:5:p", "B:5:p"},
         {"B:5:p", "C:5:p"}},
        {"B removes C before its turn: C is not called",
         [](Recorder&, Recorder&, Recorder& c, Recorder&) { GameListener::removeListener(5, &c); },
         {"A:5:p", "B:5:p"},
         {"A:5:p", "B:5:p"}},
        {"B registers D: D is called in the same delivery, last",
         [](Recorder&, Recorder&, Recorder&, Recorder& d) { GameListener::addListener(5, &d); },
         {"A:5:p", "B:5:p", "C:5:p", "D:5:p"},
         {"A:5:p", "B:5:p", "C:5:p", "D:5:p"}},
        {"B posts another event: it is delivered whole before C",
         [](Recorder&, Recorder&, Recorder&, Recorder&) { GameListener::postEvent(6, "inner"); },
         {"A:5:p", "B:5:p", "D:6:inner", "C:5:p"},
         {"A:5:p", "B:5:p", "C:5:p"}},
    };
    for (const Case& c : cases) {
        Log log;
        // Made anew for each case; their destruction at the end of the loop body empties the lists
        // for the next one.
        Recorder a("A", log), b("B", log), listenerC("C", log), d("D", log);
        // Gives the nested post of the last case a receiver; the other cases never post id 6.
        GameListener::addListener(6, &d);
        for (Recorder* listener : {&a, &b, &listenerC}) {
            GameListener::addListener(5, listener);
        }
        // Limits the change to the first post. Without it the second post would, for example,
        // register D again and its log would no longer show the settled list.
        bool first = true;
        b.onCall = [&](int eventId) {
            if (eventId == 5 && first) {
                first = false;
                c.inB(a, b, listenerC, d);
            }
        };
        GameListener::postEvent(5, "p");
        EXPECT_EQ(log, c.firstPost) << c.what;
        log.clear();
        GameListener::postEvent(5, "p");
        EXPECT_EQ(log, c.secondPost) << c.what;
    }
}

TEST(GameListenerTest, ADestroyedListenerIsRegisteredNowhere) {
    Log log;
    Recorder a("A", log);
    auto b = std::make_unique<Recorder>("B", log);
    // B stands on both sides of A under two ids, so its destruction has to clear four entries and
    // leave A's in place.
    for (int id : {7, 8}) {
        GameListener::addListener(id, b.get());
        GameListener::addListener(id, &a);
        GameListener::addListener(id, b.get());
    }
    // No removeListener call comes before this: leaving the registry is the destructor's work.
    b.reset();
    GameListener::postEvent(7, "after");
    GameListener::postEvent(8, "after");
    EXPECT_EQ(log, (Log{"A:7:after", "A:8:after"}));
}

TEST(GameListenerTest, AListenerMayDestroyItselfWhileItIsCalled) {
    Log log;
    Recorder a("A", log), c("C", log);
    // Held by a raw pointer because its own handler deletes it; a smart pointer here would delete
    // it twice.
    auto* b = new Recorder("B", log);
    b->onCall = [b](int) { delete b; };
    for (GameListener* listener :
         {static_cast<GameListener*>(&a), static_cast<GameListener*>(b), static_cast<GameListener*>(&c)}) {
        GameListener::addListener(9, listener);
    }
    GameListener::postEvent(9, "bye");
    // C moved into B's place, so like any listener behind one that leaves it waits for the next post.
    GameListener::postEvent(9, "again");
    EXPECT_EQ(log, (Log{"A:9:bye", "B:9:bye", "A:9:again", "C:9:again"}));
}

TEST(GameListenerTest, EachListenerGetsThePostersTextUnchanged) {
    Log log;
    Recorder a("A", log), b("B", log);
    std::string payload = "kept";
    // A changes the very text that was posted; B still receives what was posted.
    a.onCall = [&payload](int) { payload = "overwritten"; };
    GameListener::addListener(10, &a);
    GameListener::addListener(10, &b);
    // Passes the variable itself, not a copy. If delivery read the poster's string again for each
    // listener, B would log "overwritten".
    GameListener::postEvent(10, payload);
    EXPECT_EQ(log, (Log{"A:10:kept", "B:10:kept"}));
}

}  // namespace
