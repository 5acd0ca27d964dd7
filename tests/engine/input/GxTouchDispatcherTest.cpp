/*
 * Sends scripted touches through a GxTouchDispatcher and compares the calls its delegates receive,
 * line by line, with an expected journal. Recorders log calls as "name call labels" and then run a
 * hook, through which tests change registrations, priorities or claims in the middle of a
 * dispatch. Targeted delegates are offered touches one by one and follow those they claim, while
 * standard delegates get whole sets. The tests cover routing, registration, changes made during a
 * dispatch, lifetimes and the cancelling of claims. The fixture owns recorders and touches by
 * reference, so a test can give one up and watch who keeps it alive.
 */
#include "engine/input/GxTouchDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/GxRetainRef.h"
#include "engine/base/GxSet.h"
#include "engine/input/GxTargetedTouchHandler.h"
#include "engine/input/GxTouch.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

using Journal = std::vector<std::string>;

// Touches are labelled by their x coordinate.
std::string label(GxTouch* touch) {
    // The fixture places the touches at x = 1, 2 and 3, so the labels are "1", "2" and "3".
    return std::to_string(static_cast<int>(touch->getLocationInView().x));
}

std::string label(GxSet* touches) {
    std::vector<std::string> labels;
    for (GxObject* touch : *touches) {
        labels.push_back(label(static_cast<GxTouch*>(touch)));
    }
    // Sorting makes the text independent of the order in which the set is walked. Labels sort as
    // strings, which matches number order only for single digits.
    std::sort(labels.begin(), labels.end());
    std::string joined;
    for (const std::string& l : labels) {
        joined += (joined.empty() ? "" : ",") + l;
    }
    return joined;
}

// A delegate that writes every call it receives into a shared journal, then runs its hook.
class Recorder : public GxObject, public GxTargetedTouchDelegate {
public:
    using Hook = std::function<void(const std::string& call, GxTouch* touch)>;

    // The journal is borrowed. Claims are "*" for every touch, a text holding the labels to claim,
    // or empty to refuse all of them.
    Recorder(std::string name, Journal* journal, std::string claims)
        : m_name(std::move(name)), m_journal(journal), m_claims(std::move(claims)) {}
    const std::string& name() const { return m_name; }
    // Runs in the most derived destructor, while the recorder can still be passed to the
    // dispatcher as a delegate.
    ~Recorder() override {
        if (onDestroy) {
            onDestroy();
        }
    }

    bool touchBegan(GxTouch* touch, GxEvent*) override {
        // Logging and the hook come before the answer, so whatever the hook changes happens while
        // the dispatcher is still waiting to learn whether the touch is claimed.
        note("began", label(touch), touch);
        // A plain substring search: claims "1" match label "1", and empty claims match nothing
        // because a label is never empty. With labels of two digits, "1" would also be found
        // inside "12".
        return m_claims == "*" || m_claims.find(label(touch)) != std::string::npos;
    }
    void touchMoved(GxTouch* touch, GxEvent*) override { note("moved", label(touch), touch); }
    void touchEnded(GxTouch* touch, GxEvent*) override { note("ended", label(touch), touch); }
    void touchCancelled(GxTouch* touch, GxEvent*) override { note("cancelled", label(touch), touch); }
    void touchesBegan(GxSet* touches, GxEvent*) override { noteSet("touchesBegan", touches); }
    void touchesMoved(GxSet* touches, GxEvent*) override { noteSet("touchesMoved", touches); }
    void touchesEnded(GxSet* touches, GxEvent*) override { noteSet("touchesEnded", touches); }
    void touchesCancelled(GxSet* touches, GxEvent*) override { noteSet("touchesCancelled", touches); }

    Hook hook;
    std::function<void()> onDestroy;
    // Kept for comparing addresses only. The set belongs to the caller and is often a local of
    // play(), gone once the step is over.
    GxSet* lastSet = nullptr;

private:
    // The journal entry is written before the hook, so calls triggered by the hook appear after
    // the call that caused them.
    void note(const std::string& call, const std::string& what, GxTouch* touch) {
        m_journal->push_back(m_name + " " + call + " " + what);
        if (hook) {
            hook(call, touch);
        }
    }
    void noteSet(const std::string& call, GxSet* touches) {
        lastSet = touches;
        // Set calls hand the hook a null touch, so hooks that wait for a certain touch ignore
        // them.
        note(call, label(touches), nullptr);
    }

    std::string m_name;
    Journal* m_journal;
    std::string m_claims;
};

class GxTouchDispatcherTest : public GxPooledTest {
protected:
    void SetUp() override {
        m_dispatcher = new GxTouchDispatcher();
        m_dispatcher->init();
        // Sets walk their touches by address, so labels are handed out in address order.
        for (int i = 0; i < 3; ++i) {
            auto* touch = new GxTouch();
            // The vector takes its own reference before the one from new is released, which leaves
            // the fixture as owner.
            m_touches.emplace_back(touch);
            touch->release();
        }
        // std::less orders unrelated pointers consistently, which a bare < does not promise.
        // Labels are set only after this sort; labelling earlier would make the order of "began 1"
        // and "began 2" depend on where the touches were allocated.
        std::sort(m_touches.begin(), m_touches.end(), [](const GxRetainRef& a, const GxRetainRef& b) {
            return std::less<GxObject*>()(a.get(), b.get());
        });
        for (int i = 0; i < 3; ++i) {
            touch(i + 1)->setTouchInfo(i, static_cast<float>(i + 1), 0);
        }
    }
    void TearDown() override {
        // The dispatcher goes first, so its references to delegates and touches end before the
        // test's own. One lifetime test has already released it, so the pointer may be null here.
        gxReleaseNull(m_dispatcher);
        drain();
        m_recorders.clear();
        m_touches.clear();
    }

    // Owned by the test; the dispatcher adds its own references.
    Recorder* recorder(const std::string& name, const std::string& claims = "*") {
        auto* r = new Recorder(name, &m_journal, claims);
        m_recorders.emplace_back(r);
        r->release();
        return r;
    }
    // Gives the test's reference up: from here on only the dispatcher keeps the delegate alive.
    void disown(Recorder* r) {
        // Pooled references are dropped first; otherwise the pool could keep the recorder alive
        // after the test has let go. The slot is set to null and not erased, so the pointer r
        // itself stays usable only while something else holds the recorder.
        drain();
        for (GxRetainRef& ref : m_recorders) {
            if (ref.get() == r) {
                ref = nullptr;
            }
        }
    }
    // Labels start at 1 and the vector at 0, so touch(1) is the first element.
    GxTouch* touch(int labelNumber) { return static_cast<GxTouch*>(m_touches[labelNumber - 1].get()); }

    // Runs a script: b m e c send one phase with the listed touches; S/s and D/d switch move
    // suppression and dispatch on/off.
    void play(const std::vector<std::pair<char, std::vector<int>>>& script) {
        for (const auto& [step, labels] : script) {
            // Each step gets a new set that dies at the end of the step, so a touch stays retained
            // afterwards only if somebody claimed it. Steps that flip a switch carry an empty
            // list.
            GxSet set;
            for (int l : labels) {
                set.addObject(touch(l));
            }
            switch (step) {
                case 'b':
                    m_dispatcher->touchesBegan(&set, nullptr);
                    break;
                case 'm':
                    m_dispatcher->touchesMoved(&set, nullptr);
                    break;
                case 'e':
                    m_dispatcher->touchesEnded(&set, nullptr);
                    break;
                case 'c':
                    m_dispatcher->touchesCancelled(&set, nullptr);
                    break;
                case 'S':
                case 's':
                    // A capital letter turns the switch on: 'S' suppresses moves and 's' lets them
                    // through again.
                    m_dispatcher->setTouchMoveSuppressed(step == 'S');
                    break;
                case 'D':
                case 'd':
                    // 'D' turns dispatch on and 'd' turns it off.
                    m_dispatcher->setDispatchEvents(step == 'D');
                    break;
            }
        }
    }

    GxTouchDispatcher* m_dispatcher = nullptr;
    Journal m_journal;
    std::vector<GxRetainRef> m_recorders;
    std::vector<GxRetainRef> m_touches;
};

// Routing by registration, priority, claims and swallowing

struct Registration {
    std::string name;
    bool targeted;
    // Lower values are served earlier, and negative ones are allowed.
    int priority;
    // Used for targeted delegates only; standard ones are registered without it.
    bool swallows;
    std::string claims;  // "*" every touch, otherwise the labels it claims
};

struct RoutingCase {
    const char* name;
    std::vector<Registration> registrations;  // in the order they are added
    std::vector<std::pair<char, std::vector<int>>> script;
    Journal expected;
};

void PrintTo(const RoutingCase& c, std::ostream* os) {
    *os << c.name;
}

class GxTouchRoutingTest : public GxTouchDispatcherTest, public ::testing::WithParamInterface<RoutingCase> {};

// Recorders are added in the order listed, which matters because the newest comes first among
// equal priorities.
TEST_P(GxTouchRoutingTest, DeliversAsExpected) {
    for (const Registration& r : GetParam().registrations) {
        Recorder* delegate = recorder(r.name, r.claims);
        if (r.targeted) {
            m_dispatcher->addTargetedDelegate(delegate, r.priority, r.swallows);
        } else {
            m_dispatcher->addStandardDelegate(delegate, r.priority);
        }
    }
    play(GetParam().script);
    EXPECT_EQ(m_journal, GetParam().expected);
}

// In StandardGetsWhatTargetedLeft, A is offered touches 1 and 2, claims and swallows 1 and refuses
// 2, so S sees a set holding just 2 in both phases. In OnlyTheClaimerHearsTheRest, touch 1 is
// offered to both delegates before touch 2, but the later phases go only to the delegate that
// claimed the touch.
const RoutingCase kRoutingCases[] = {
    {"SwallowerThatClaimsHidesTheTouch",
     {{"A", true, -10, true, "*"}, {"B", true, 0, false, "*"}},
     {{'b', {1}}, {'m', {1}}, {'e', {1}}},
     {"A began 1", "A moved 1", "A ended 1"}},
    {"SwallowerThatRefusesLetsTheNextOneOffer",
     {{"A", true, -10, true, ""}, {"B", true, 0, false, "*"}},
     {{'b', {1}}, {'m', {1}}, {'e', {1}}},
     {"A began 1", "B began 1", "B moved 1", "B ended 1"}},
    {"EqualPriorityNewestFirst",
     {{"A", true, 0, true, "*"}, {"B", true, 0, true, "*"}},
     {{'b', {1}}, {'e', {1}}},
     {"B began 1", "B ended 1"}},
    {"LowerPriorityValueFirstWhateverTheOrderOfAdding",
     {{"B", true, 5, false, ""}, {"A", true, -5, false, ""}, {"C", true, 5, false, ""}},
     {{'b', {1}}},
     {"A began 1", "C began 1", "B began 1"}},
    {"NonSwallowingPairBothFollowTheTouch",
     {{"A", true, -10, false, "*"}, {"B", true, 0, false, "*"}},
     {{'b', {1}}, {'m', {1}}, {'e', {1}}},
     {"A began 1", "B began 1", "A moved 1", "B moved 1", "A ended 1", "B ended 1"}},
    {"OnlyTheClaimerHearsTheRest",
     {{"A", true, 0, false, "1"}, {"B", true, 1, false, "2"}},
     {{'b', {1, 2}}, {'m', {1, 2}}, {'c', {1, 2}}},
     {"A began 1", "B began 1", "A began 2", "B began 2", "A moved 1", "B moved 2", "A cancelled 1",
      "B cancelled 2"}},
    {"AnEndedTouchIsNoLongerClaimed",
     {{"A", true, 0, true, "*"}},
     {{'b', {1}}, {'e', {1}}, {'m', {1}}, {'c', {1}}},
     {"A began 1", "A ended 1"}},
    {"StandardGetsWhatTargetedLeft",
     {{"A", true, -10, true, "1"}, {"S", false, 0, false, ""}},
     {{'b', {1, 2}}, {'e', {1, 2}}},
     {"A began 1", "A began 2", "S touchesBegan 2", "A ended 1", "S touchesEnded 2"}},
    {"StandardNotCalledWhenEverythingWasSwallowed",
     {{"S", false, -100, false, ""}, {"A", true, 0, true, "*"}},
     {{'b', {1}}, {'m', {1}}, {'e', {1}}},
     {"A began 1", "A moved 1", "A ended 1"}},
    {"NonSwallowingClaimLeavesTheTouchToStandard",
     {{"A", true, 0, false, "*"}, {"S", false, 0, false, ""}},
     {{'b', {1}}, {'e', {1}}},
     {"A began 1", "S touchesBegan 1", "A ended 1", "S touchesEnded 1"}},
    {"StandardDelegatesByPriority",
     {{"S2", false, 5, false, ""}, {"S1", false, 0, false, ""}},
     {{'b', {1, 2}}, {'m', {2}}, {'c', {1, 2}}},
     {"S1 touchesBegan 1,2", "S2 touchesBegan 1,2", "S1 touchesMoved 2", "S2 touchesMoved 2",
      "S1 touchesCancelled 1,2", "S2 touchesCancelled 1,2"}},
    {"SuppressedMovesReachNobody",
     {{"A", true, 0, false, "*"}, {"S", false, 0, false, ""}},
     {{'S', {}}, {'b', {1}}, {'m', {1}}, {'e', {1}}, {'s', {}}, {'b', {2}}, {'m', {2}}},
     {"A began 1", "S touchesBegan 1", "A ended 1", "S touchesEnded 1", "A began 2", "S touchesBegan 2",
      "A moved 2", "S touchesMoved 2"}},
    {"DispatchOffDropsEveryPhaseButKeepsClaims",
     {{"A", true, 0, true, "*"}, {"S", false, 0, false, ""}},
     {{'b', {1}}, {'d', {}}, {'b', {2}}, {'m', {1}}, {'e', {1}}, {'c', {1}}, {'D', {}}, {'e', {1}}},
     {"A began 1", "A ended 1"}},
};

// In DispatchOffDropsEveryPhaseButKeepsClaims, A claims touch 1, then the move, end and cancel
// sent while dispatch is off vanish without ending the claim. The end sent after switching on
// again therefore still arrives as "A ended 1", and S stays silent because A swallows the touch.
INSTANTIATE_TEST_SUITE_P(Cases, GxTouchRoutingTest, ::testing::ValuesIn(kRoutingCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(GxTouchDispatcherTest, OnlyStandardDelegatesGetTheViewsOwnSet) {
    Recorder* s = recorder("S");
    m_dispatcher->addStandardDelegate(s, 0);
    GxSet set;
    set.addObject(touch(1));
    set.addObject(touch(2));
    m_dispatcher->touchesBegan(&set, nullptr);
    // Comparing addresses proves that the set passed on is the caller's own and not a copy; no
    // targeted delegate is registered here that could take touches out of it.
    EXPECT_EQ(s->lastSet, &set);
    EXPECT_EQ(m_journal, (Journal{"S touchesBegan 1,2"}));
}

// Both start out as non-swallowing. A switches its own handler to swallowing from inside
// touchBegan, and B must not be offered the touch, so the flag has to be read after the delegate
// has answered.
TEST_F(GxTouchDispatcherTest, SwallowingDecidedInsideTouchBeganCountsForThatTouch) {
    Recorder* a = recorder("A");
    Recorder* b = recorder("B");
    m_dispatcher->addTargetedDelegate(a, 0, false);
    m_dispatcher->addTargetedDelegate(b, 1, false);
    a->hook = [this, a](const std::string& call, GxTouch*) {
        // The downcast holds because a was registered as targeted.
        static_cast<GxTargetedTouchHandler*>(m_dispatcher->findHandler(a))->setSwallowsTouches(true);
    };
    play({{'b', {1}}});
    EXPECT_EQ(m_journal, (Journal{"A began 1"}));
}

// Registration

TEST_F(GxTouchDispatcherTest, RegisteringTwiceInOneListKeepsTheFirstHandler) {
    Recorder* a = recorder("A");
    m_dispatcher->addTargetedDelegate(a, 3, true);
    GxTouchHandler* first = m_dispatcher->findHandler(a);
    // The second registration differs in priority and swallowing, yet it must change neither: the
    // handler stays the same object with priority 3, and the touch is offered once.
    m_dispatcher->addTargetedDelegate(a, -7, false);
    EXPECT_EQ(m_dispatcher->findHandler(a), first);
    EXPECT_EQ(first->getPriority(), 3);
    play({{'b', {1}}});
    EXPECT_EQ(m_journal, (Journal{"A began 1"}));
}

TEST_F(GxTouchDispatcherTest, FindHandlerPrefersTargetedAndRemoveTakesBoth) {
    Recorder* a = recorder("A");
    // The standard registration is made first on purpose, so finding the targeted handler cannot
    // be a matter of order.
    m_dispatcher->addStandardDelegate(a, 0);
    m_dispatcher->addTargetedDelegate(a, 0, false);
    EXPECT_NE(dynamic_cast<GxTargetedTouchHandler*>(m_dispatcher->findHandler(a)), nullptr);
    m_dispatcher->removeDelegate(a);
    EXPECT_EQ(m_dispatcher->findHandler(a), nullptr);
    // Removing null, or a delegate that has already gone, must do nothing.
    m_dispatcher->removeDelegate(nullptr);
    m_dispatcher->removeDelegate(a);
    play({{'b', {1}}});
    EXPECT_TRUE(m_journal.empty());
}

TEST_F(GxTouchDispatcherTest, ADelegateThatIsNoObjectIsRefused) {
    // Its touchBegan would claim everything, but the type is not a GxObject and so cannot be
    // retained. Both lists have to turn it down, and a null delegate too.
    struct Bare : GxTouchDelegate {
        bool touchBegan(GxTouch*, GxEvent*) override { return true; }
        void touchMoved(GxTouch*, GxEvent*) override {}
        void touchEnded(GxTouch*, GxEvent*) override {}
        void touchCancelled(GxTouch*, GxEvent*) override {}
    } bare;
    m_dispatcher->addTargetedDelegate(&bare, 0, true);
    m_dispatcher->addStandardDelegate(&bare, 0);
    m_dispatcher->addTargetedDelegate(nullptr, 0, true);
    EXPECT_EQ(m_dispatcher->findHandler(&bare), nullptr);
}

TEST_F(GxTouchDispatcherTest, ManyRegistrationsKeepPriorityThenNewestFirstWithOneHandlerPerDelegate) {
    // Additions over three interleaved priorities, each delegate added again now and then (ignored) and
    // some removed, against the order a plain list keeps: ascending priority, newest first among equals.
    constexpr int kDelegates = 300;
    std::vector<Recorder*> delegates;
    std::vector<std::pair<int, Recorder*>> expected;  // (priority, delegate) in serving order
    const auto add = [&](int i) {
        // Because 7 leaves remainder 1 when divided by 3, the priorities run -1, 0, 1, -1 and so
        // on for i = 0, 1, 2, 3.
        const int priority = (i * 7) % 3 - 1;
        m_dispatcher->addTargetedDelegate(delegates[static_cast<size_t>(i)], priority, false);
        const bool known = std::any_of(expected.begin(), expected.end(), [&](const auto& e) {
            return e.second == delegates[static_cast<size_t>(i)];
        });
        if (!known) {
            // Placing the entry before the first one of equal or higher priority puts it behind
            // all lower values and ahead of its equals. With priorities -1, 0, 1 in the list, a
            // new 0 lands at index 1.
            const auto place = std::find_if(expected.begin(), expected.end(),
                                            [&](const auto& e) { return e.first >= priority; });
            expected.insert(place, {priority, delegates[static_cast<size_t>(i)]});
        }
    };
    for (int i = 0; i < kDelegates; ++i) {
        delegates.push_back(recorder("D" + std::to_string(i), ""));
        add(i);
        // At i = 4 this adds D1 again. A repeat comes three rounds after the first adding and a
        // removal six rounds after it, so a repeat always meets a delegate that is still
        // registered.
        if (i % 5 == 4) {
            add(i - 3);
        }
        // At i = 10 this removes D4, and then one more every eleven rounds, from the dispatcher
        // and the model alike.
        if (i % 11 == 10) {
            m_dispatcher->removeDelegate(delegates[static_cast<size_t>(i - 6)]);
            expected.erase(std::find_if(expected.begin(), expected.end(), [&](const auto& e) {
                return e.second == delegates[static_cast<size_t>(i - 6)];
            }));
        }
    }
    // The recorders claim nothing, so the single touch is offered to every registered delegate
    // once and the journal spells out the serving order. A duplicate handler would show up as an
    // extra line.
    play({{'b', {1}}});
    Journal order;
    for (const auto& [priority, delegate] : expected) {
        order.push_back(delegate->name() + " began 1");
        EXPECT_EQ(m_dispatcher->findHandler(delegate)->getPriority(), priority);
    }
    EXPECT_EQ(m_journal, order);
}

struct PriorityCase {
    const char* name;
    int target;  // index into A, B, C; 3 is a delegate that is not registered
    int priority;
    std::string expectedOrder;
};

void PrintTo(const PriorityCase& c, std::ostream* os) {
    *os << c.name;
}

class GxTouchPriorityTest : public GxTouchDispatcherTest,
                            public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(GxTouchPriorityTest, ReSortsStablyByPriority) {
    // Registered A(0), B(0), C(5): served B, A, C.
    Recorder* delegates[] = {recorder("A", ""), recorder("B", ""), recorder("C", ""), recorder("X", "")};
    m_dispatcher->addTargetedDelegate(delegates[0], 0, false);
    m_dispatcher->addTargetedDelegate(delegates[1], 0, false);
    m_dispatcher->addTargetedDelegate(delegates[2], 5, false);
    // The new priority is the first argument and the delegate the second.
    m_dispatcher->setPriority(GetParam().priority, delegates[GetParam().target]);
    play({{'b', {1}}});
    std::string order;
    for (const std::string& line : m_journal) {
        // Names are one letter long, so the first character of "A began 1" identifies the
        // delegate.
        order += line.substr(0, 1);
    }
    EXPECT_EQ(order, GetParam().expectedOrder);
}

// Starting from B(0), A(0), C(5), giving B priority 5 yields A, B, C: B stays ahead of C because
// it was ahead before. This differs from adding, where a newcomer goes in front of its equals.
INSTANTIATE_TEST_SUITE_P(Cases, GxTouchPriorityTest,
                         ::testing::Values(PriorityCase{"LastToFirst", 2, -1, "CBA"},
                                           // Equal priorities keep their order after the re-sort.
                                           PriorityCase{"FirstToMiddle", 1, 3, "ABC"},
                                           PriorityCase{"TieWithLaterKeepsPlace", 1, 5, "ABC"},
                                           PriorityCase{"SamePriorityChangesNothing", 0, 0, "BAC"},
                                           PriorityCase{"UnregisteredChangesNothing", 3, -9, "BAC"}),
                         [](const auto& info) { return info.param.name; });

// Changes made while touches are dispatched

TEST_F(GxTouchDispatcherTest, DelegateRemovingItselfInTouchEndedStaysUntilTheDispatchEnds) {
    // The removal is requested while touch 1 ends, but the handler has to remain until the
    // dispatch is over. That is why findHandler still answers inside the hook and "A ended 2"
    // still arrives.
    Recorder* a = recorder("A");
    m_dispatcher->addTargetedDelegate(a, 0, false);
    bool registeredInside = false;
    a->hook = [&](const std::string& call, GxTouch*) {
        if (call == "ended") {
            m_dispatcher->removeDelegate(a);
            registeredInside = m_dispatcher->findHandler(a) != nullptr;
        }
    };
    play({{'b', {1, 2}}, {'e', {1, 2}}});
    EXPECT_TRUE(registeredInside);
    EXPECT_EQ(m_journal, (Journal{"A began 1", "A began 2", "A ended 1", "A ended 2"}));
    EXPECT_EQ(m_dispatcher->findHandler(a), nullptr);
}

TEST_F(GxTouchDispatcherTest, DelegateAddedDuringADispatchTakesPartFromTheNextOne) {
    Recorder* a = recorder("A");
    Recorder* b = recorder("B");
    Recorder* s = recorder("S");
    m_dispatcher->addTargetedDelegate(a, 0, false);
    // Both additions are requested during the first touch, so neither B nor S hears of it,
    // although their turns would come after A's.
    a->hook = [&](const std::string& call, GxTouch*) {
        if (call == "began") {
            m_dispatcher->addTargetedDelegate(b, 10, false);
            m_dispatcher->addStandardDelegate(s, 0);
        }
    };
    play({{'b', {1}}});
    EXPECT_EQ(m_journal, (Journal{"A began 1"}));
    // Without the hook the second touch requests nothing new and shows only the effect of the
    // earlier additions.
    a->hook = nullptr;
    play({{'b', {2}}});
    EXPECT_EQ(m_journal, (Journal{"A began 1", "A began 2", "B began 2", "S touchesBegan 2"}));
}

TEST_F(GxTouchDispatcherTest, RemovedAndReAddedDuringADispatchKeepsItsFirstHandler) {
    Recorder* a = recorder("A");
    m_dispatcher->addTargetedDelegate(a, 3, true);
    GxTouchHandler* first = m_dispatcher->findHandler(a);
    // The pair of requests asks for a standard registration at priority 7. Since the delegate is
    // still registered when the dispatch ends, the two cancel out and the targeted handler with
    // priority 3 remains.
    a->hook = [&](const std::string& call, GxTouch*) {
        m_dispatcher->removeDelegate(a);
        m_dispatcher->addStandardDelegate(a, 7);
    };
    play({{'b', {1}}});
    EXPECT_EQ(m_dispatcher->findHandler(a), first);
    EXPECT_EQ(first->getPriority(), 3);
    a->hook = nullptr;
    // The end arrives because the surviving handler also kept its claim on touch 1; a new handler
    // would have had none.
    play({{'e', {1}}});
    EXPECT_EQ(m_journal, (Journal{"A began 1", "A ended 1"}));
}

struct DeferredCase {
    const char* name;
    bool registeredBefore;
    std::string actions;  // inside the callback: '+' add targeted, '-' remove
    bool registeredAfter;
};

void PrintTo(const DeferredCase& c, std::ostream* os) {
    *os << c.name;
}

class GxTouchDeferredTest : public GxTouchDispatcherTest,
                            public ::testing::WithParamInterface<DeferredCase> {};

TEST_P(GxTouchDeferredTest, TheLastRequestMadeDuringADispatchWins) {
    // The host refuses every touch, so its hook runs once, in touchBegan, and the list of actions
    // is requested exactly once.
    Recorder* host = recorder("H", "");
    Recorder* subject = recorder("X", "");
    m_dispatcher->addTargetedDelegate(host, 0, false);
    if (GetParam().registeredBefore) {
        m_dispatcher->addTargetedDelegate(subject, 1, false);
    }
    host->hook = [&](const std::string&, GxTouch*) {
        for (char action : GetParam().actions) {
            if (action == '+') {
                m_dispatcher->addTargetedDelegate(subject, 1, false);
            } else {
                m_dispatcher->removeDelegate(subject);
            }
        }
    };
    play({{'b', {1}}});
    // Checked after play() has returned, since requests made inside the callback are applied only
    // when the dispatch ends.
    EXPECT_EQ(m_dispatcher->findHandler(subject) != nullptr, GetParam().registeredAfter);
}

// Requests are not counted against each other: "--+" ends registered although removals outnumber
// additions. The starting state does not matter either, as "+-" ends unregistered whether or not
// the subject was there before.
INSTANTIATE_TEST_SUITE_P(Cases, GxTouchDeferredTest,
                         ::testing::Values(DeferredCase{"Add", false, "+", true},
                                           DeferredCase{"Remove", true, "-", false},
                                           DeferredCase{"AddThenRemove", false, "+-", false},
                                           DeferredCase{"RemoveThenAdd", true, "-+", true},
                                           DeferredCase{"RegisteredAddThenRemove", true, "+-", false},
                                           DeferredCase{"UnregisteredRemoveThenAdd", false, "-+", true},
                                           DeferredCase{"RemoveTwiceThenAdd", true, "--+", true},
                                           DeferredCase{"AddTwice", false, "++", true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GxTouchDispatcherTest, RemoveAllDuringADispatchIsAppliedAfterIt) {
    Recorder* a = recorder("A");
    Recorder* b = recorder("B");
    Recorder* late = recorder("L");
    m_dispatcher->addTargetedDelegate(a, 0, false);
    m_dispatcher->addTargetedDelegate(b, 1, false);
    a->hook = [&](const std::string& call, GxTouch*) {
        m_dispatcher->removeAllDelegates();
        // This addition is lost: removing everything also covers delegates added later in the same
        // dispatch. After removeDelegate, by contrast, a later addition of the same delegate wins.
        m_dispatcher->addTargetedDelegate(late, 2, false);
    };
    play({{'b', {1}}});
    // B is still offered the touch after the request to remove everyone, because the lists stay as
    // they are until the dispatch ends.
    EXPECT_EQ(m_journal, (Journal{"A began 1", "B began 1"}));
    EXPECT_EQ(m_dispatcher->findHandler(a), nullptr);
    EXPECT_EQ(m_dispatcher->findHandler(b), nullptr);
    EXPECT_EQ(m_dispatcher->findHandler(late), nullptr);
}

TEST_F(GxTouchDispatcherTest, ChangesFromANestedDispatchWaitForTheOuterOne) {
    Recorder* a = recorder("A");
    Recorder* b = recorder("B");
    m_dispatcher->addTargetedDelegate(a, 0, false);
    m_dispatcher->addTargetedDelegate(b, 1, false);
    bool registeredAfterInner = false;
    a->hook = [&](const std::string& call, GxTouch* t) {
        // Only touch 1 starts the inner dispatch. Without this test the hook would call itself
        // again for touch 2.
        if (t == touch(1)) {
            m_dispatcher->removeDelegate(b);
            play({{'b', {2}}});
            // The inner dispatch has ended by now, but the outer one has not, so B must still be
            // registered.
            registeredAfterInner = m_dispatcher->findHandler(b) != nullptr;
        }
    };
    play({{'b', {1}}});
    EXPECT_TRUE(registeredAfterInner);
    // A's hook runs the whole inner dispatch of touch 2 before the outer one gets to B. B
    // therefore hears touch 2 first and then touch 1, in spite of its pending removal.
    EXPECT_EQ(m_journal, (Journal{"A began 1", "A began 2", "B began 2", "B began 1"}));
    EXPECT_EQ(m_dispatcher->findHandler(b), nullptr);
}

TEST_F(GxTouchDispatcherTest, PriorityChangedDuringADispatchTakesEffectOnTheNext) {
    Recorder* a = recorder("A", "");
    Recorder* b = recorder("B", "");
    Recorder* c = recorder("C", "");
    m_dispatcher->addTargetedDelegate(a, 0, false);
    m_dispatcher->addTargetedDelegate(b, 1, false);
    m_dispatcher->addTargetedDelegate(c, 2, false);
    // C moves from 2 to -5 during touch 1 but is still served last there; from touch 2 on it comes
    // first.
    a->hook = [&](const std::string&, GxTouch*) { m_dispatcher->setPriority(-5, c); };
    play({{'b', {1}}});
    a->hook = nullptr;
    play({{'b', {2}}});
    EXPECT_EQ(m_journal,
              (Journal{"A began 1", "B began 1", "C began 1", "C began 2", "A began 2", "B began 2"}));
}

// Lifetimes (meant to run under the address sanitizer)

TEST_F(GxTouchDispatcherTest, ARegisteredDelegateLivesUntilItsRegistrationEnds) {
    int destroyed = 0;
    Recorder* a = recorder("A");
    a->onDestroy = [&] { ++destroyed; };
    m_dispatcher->addTargetedDelegate(a, 0, true);
    // From here the registration is the only thing that keeps a alive, so the pointer must not be
    // used after removeDelegate.
    disown(a);
    EXPECT_EQ(destroyed, 0);
    play({{'b', {1}}, {'e', {1}}});
    m_dispatcher->removeDelegate(a);
    // References that are still in the pool have to go before the count is read.
    drain();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(GxTouchDispatcherTest, DelegateDroppedByItsOwnerInsideItsCallbackSurvivesTheDispatch) {
    int destroyed = 0;
    Recorder* a = recorder("A");
    Recorder* s = recorder("S");
    a->onDestroy = [&] { ++destroyed; };
    m_dispatcher->addTargetedDelegate(a, 0, false);
    m_dispatcher->addStandardDelegate(s, 0);
    // With the test's reference gone, the removal in the hook would destroy a in the middle of its
    // own touchEnded if the dispatcher did not hold on to it.
    disown(a);
    a->hook = [&](const std::string& call, GxTouch* t) {
        // The removal is asked for at the first of two ends, so "A ended 2" proves that the
        // delegate is still served. It is destroyed once, by the time play() returns.
        if (call == "ended" && t == touch(1)) {
            m_dispatcher->removeDelegate(a);
        }
    };
    play({{'b', {1, 2}}, {'e', {1, 2}}});
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(m_journal, (Journal{"A began 1", "A began 2", "S touchesBegan 1,2", "A ended 1", "A ended 2",
                                  "S touchesEnded 1,2"}));
}

TEST_F(GxTouchDispatcherTest, DelegateDroppedByAnotherMidDispatchIsStillServedSafely) {
    int destroyed = 0;
    Recorder* a = recorder("A");
    Recorder* b = recorder("B");
    b->onDestroy = [&] { ++destroyed; };
    m_dispatcher->addTargetedDelegate(a, 0, false);
    m_dispatcher->addTargetedDelegate(b, 1, false);
    disown(b);
    a->hook = [&](const std::string& call, GxTouch*) {
        if (call == "began") {
            // The hook runs for both touches, so B's removal is requested four times in two ways.
            // B must still get both touches and be destroyed exactly once.
            m_dispatcher->removeDelegate(b);
            m_dispatcher->removeAllDelegates();
        }
    };
    play({{'b', {1, 2}}});
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(m_journal, (Journal{"A began 1", "B began 1", "A began 2", "B began 2"}));
}

TEST_F(GxTouchDispatcherTest, DelegatesThatUnregisterInTheirDestructorsAreSafeOnEveryPath) {
    int destroyed = 0;
    auto selfRemoving = [&](const std::string& name) {
        Recorder* r = recorder(name);
        // The hook calls back into the dispatcher while the recorder is being destroyed. It copies
        // the dispatcher pointer because gxReleaseNull clears m_dispatcher before the test is
        // over.
        r->onDestroy = [dispatcher = m_dispatcher, r, &destroyed] {
            ++destroyed;
            dispatcher->removeDelegate(r);
        };
        return r;
    };
    Recorder* direct = selfRemoving("D");
    Recorder* deferred = selfRemoving("F");
    Recorder* quitting = selfRemoving("Q");
    Recorder* leftover = selfRemoving("L");
    // D sits in both lists, so a single removeDelegate has to end two registrations, and the
    // delegate's own call comes in during that work.
    m_dispatcher->addStandardDelegate(direct, 0);
    m_dispatcher->addTargetedDelegate(direct, 0, false);
    m_dispatcher->addTargetedDelegate(deferred, 0, false);
    m_dispatcher->addStandardDelegate(quitting, 0);
    m_dispatcher->addTargetedDelegate(leftover, 0, false);
    for (Recorder* r : {direct, deferred, quitting, leftover}) {
        disown(r);
    }

    m_dispatcher->removeDelegate(direct);
    EXPECT_EQ(destroyed, 1);

    // F leaves during a dispatch, so its destruction, and the removal it asks for from its
    // destructor, happen when the pending changes are applied.
    deferred->hook = [&](const std::string&, GxTouch*) { m_dispatcher->removeDelegate(deferred); };
    play({{'b', {1}}});
    EXPECT_EQ(destroyed, 2);

    // Q is registered as standard only and is removed between dispatches, which covers the plain
    // path for that list.
    m_dispatcher->removeDelegate(quitting);
    EXPECT_EQ(destroyed, 3);

    // The last one goes with the dispatcher, whose lists must still answer its destructor.
    gxReleaseNull(m_dispatcher);
    EXPECT_EQ(destroyed, 4);
}

TEST_F(GxTouchDispatcherTest, ClaimedTouchesAreReleasedWithTheirHandler) {
    Recorder* a = recorder("A");
    m_dispatcher->addTargetedDelegate(a, 0, true);
    // Taken after the registration, so the difference below comes from the claim alone.
    const unsigned int before = touch(1)->retainCount();
    play({{'b', {1}}});
    // The set inside play() is gone by now, so the one extra reference is the handler's claim.
    EXPECT_EQ(touch(1)->retainCount(), before + 1);
    // The touch never ended, so the claim has to be given up together with the handler.
    m_dispatcher->removeDelegate(a);
    drain();
    EXPECT_EQ(touch(1)->retainCount(), before);
}

// Cancelling the claims of a lock

TEST_F(GxTouchDispatcherTest, CancellingClaimsTellsEachClaimerOnceAndTheRestReachesNobody) {
    Recorder* a = recorder("A", "1");
    Recorder* b = recorder("B");
    Recorder* s = recorder("S");
    m_dispatcher->addTargetedDelegate(a, -10, false);
    m_dispatcher->addTargetedDelegate(b, 0, false);
    m_dispatcher->addStandardDelegate(s, 0);
    // Claims are taken first and dispatch is switched off afterwards. Nobody swallows, so A holds
    // touch 1 and B holds both.
    play({{'b', {1, 2}}, {'d', {}}});
    m_journal.clear();
    m_dispatcher->cancelClaimedTouches();
    // A was offered touch 2 but refused it, so it hears one cancellation only. S hears none,
    // because standard delegates hold no claims.
    EXPECT_EQ(m_journal, (Journal{"A cancelled 1", "B cancelled 1", "B cancelled 2"}))
        << "claims are cancelled while dispatch is off";
    EXPECT_EQ(
        static_cast<GxTargetedTouchHandler*>(m_dispatcher->findHandler(b))->getClaimedTouches()->count(), 0u);
    m_journal.clear();
    // A second call must find nothing left to cancel, or the journal would start with more
    // "cancelled" lines.
    m_dispatcher->cancelClaimedTouches();
    play({{'D', {}}, {'m', {1, 2}}, {'e', {1, 2}}});
    EXPECT_EQ(m_journal, (Journal{"S touchesMoved 1,2", "S touchesEnded 1,2"}))
        << "nothing claimed is left to cancel, and the touches' ends reach no targeted delegate";
}

TEST_F(GxTouchDispatcherTest, CancellingClaimsDuringADispatchWaitsForItsEnd) {
    Recorder* a = recorder("A");
    Recorder* b = recorder("B");
    m_dispatcher->addTargetedDelegate(a, 0, false);
    m_dispatcher->addTargetedDelegate(b, 1, false);
    a->hook = [&](const std::string& call, GxTouch* t) {
        // The request comes while A is being offered touch 2, before that claim is recorded and
        // before B has had its turn.
        if (call == "began" && t == touch(2)) {
            m_dispatcher->cancelClaimedTouches();
        }
    };
    play({{'b', {1}}, {'b', {2}}});
    // The cancellations go handler by handler: A gives up touches 1 and 2 before B does, unlike
    // the offers, which go touch by touch.
    EXPECT_EQ(m_journal, (Journal{"A began 1", "B began 1", "A began 2", "B began 2", "A cancelled 1",
                                  "A cancelled 2", "B cancelled 1", "B cancelled 2"}))
        << "the touch that began in that dispatch is claimed first, then cancelled with the others";
}

TEST_F(GxTouchDispatcherTest, ADelegateLeavingInItsCancellationStaysUntilTheCancellingEnds) {
    Recorder* a = recorder("A");
    m_dispatcher->addTargetedDelegate(a, 0, false);
    bool registeredInside = false;
    a->hook = [&](const std::string& call, GxTouch*) {
        if (call == "cancelled") {
            m_dispatcher->removeDelegate(a);
            registeredInside = m_dispatcher->findHandler(a) != nullptr;
        }
    };
    play({{'b', {1, 2}}});
    // Called outside any dispatch, yet the cancelling must defer changes just as a dispatch does.
    // Otherwise the removal made while touch 1 is cancelled would cost A the cancellation of touch
    // 2.
    m_dispatcher->cancelClaimedTouches();
    EXPECT_TRUE(registeredInside);
    EXPECT_EQ(m_journal, (Journal{"A began 1", "A began 2", "A cancelled 1", "A cancelled 2"}));
    EXPECT_EQ(m_dispatcher->findHandler(a), nullptr);
}

}  // namespace
}  // namespace gx::test
