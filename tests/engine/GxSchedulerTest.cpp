/*
 * Drives a GxScheduler with hand-picked time steps and checks what its targets and queued
 * functions did, in what order, and when the scheduler let go of them. Target writes the calls it
 * receives into a shared log, which the fixture empties with take(), so an expectation covers the
 * calls made since the previous take(). Hooks on Target let a test change the scheduler from
 * inside a running step. Ownership is checked through retain counts: the fixture holds one
 * reference, so a count of 1 means the scheduler holds none. A fresh timer spends its first
 * unpaused step starting its clock, which is why many tests run one step before the one they
 * examine.
 */
#include "engine/GxScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GxRetainRef.h"
#include "engine/base/GxSelectors.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

// A target that writes every call the scheduler makes on it into a shared log, and runs an optional
// hook from each call.
class Target : public GxObject {
public:
    Target(Log* log, std::string name, int* destroyed = nullptr)
        : m_log(log), m_name(std::move(name)), m_destroyed(destroyed) {}
    // The counter goes up before the hook runs, so onDestroy already sees this death counted. In a
    // derived class the derived destructor has finished by then.
    ~Target() override {
        if (m_destroyed) {
            ++*m_destroyed;
        }
        if (onDestroy) {
            onDestroy();
        }
    }

    void update(float dt) override { record("update", dt, onUpdate); }
    void tick(float dt) { record("tick", dt, onTick); }
    void tock(float dt) { record("tock", dt, onTock); }
    // Has no hook of its own; the nullptr becomes an empty std::function, which record() skips.
    void tack(float dt) { record("tack", dt, nullptr); }

    // The dt of each tick() call, in order. The other callbacks leave no trace of their dt.
    std::vector<float> ticks;
    std::function<void()> onUpdate;
    std::function<void()> onTick;
    std::function<void()> onTock;
    std::function<void()> onDestroy;

private:
    // The dt and the log entry are stored before the hook runs, so a hook can read ticks.back()
    // for the current call, and anything it triggers is logged after this call. The hook comes
    // last because it may unschedule this very target.
    void record(const char* what, float dt, const std::function<void()>& hook) {
        if (std::string(what) == "tick") {
            ticks.push_back(dt);
        }
        m_log->push_back(m_name + "." + what);
        if (hook) {
            hook();
        }
    }

    Log* m_log;
    std::string m_name;
    int* m_destroyed;
};

// Shared by all tests, because unscheduling or rescheduling must pass a selector equal to the one
// first scheduled.
const GxSchedulerSelector kTick = gxSelector(&Target::tick);
const GxSchedulerSelector kTock = gxSelector(&Target::tock);
const GxSchedulerSelector kTack = gxSelector(&Target::tack);

class GxSchedulerTest : public ::testing::Test {
protected:
    // Owned by the fixture, which keeps one reference to each until after the scheduler is gone.
    Target* make(const std::string& name, int* destroyed = nullptr) {
        // A new object starts with one reference and m_targets adds a second. The release() gives
        // back the first, leaving a count of 1 owned by the fixture, which is the baseline for the
        // retainCount() checks.
        auto* target = new Target(&m_log, name, destroyed);
        m_targets.emplace_back(target);
        target->release();
        return target;
    }

    // Hands out the log and leaves an empty one behind. Called with its result unused, it simply
    // discards the entries of the preparing steps.
    Log take() { return std::exchange(m_log, {}); }

    // The order of these three members matters: they are destroyed in reverse, so the scheduler
    // goes first, then the references to the targets, and the log that the targets point to goes
    // last.
    Log m_log;
    std::vector<GxRetainRef> m_targets;
    GxScheduler m_scheduler;
};

// ---- timers -------------------------------------------------------------------------------------------

struct Fire {
    // Zero-based index of the update() call in which the timer fired, with the dt its callback was
    // given. The exact float comparison works because the cases use sums of binary fractions such
    // as 0.25 and 0.0625.
    int step;
    float elapsed;
    bool operator==(const Fire& other) const { return step == other.step && elapsed == other.elapsed; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Fire.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Fire& fire, std::ostream* out) {
    *out << "{step " << fire.step << ", " << fire.elapsed << "}";
}

// One timer and the time fed to it. repeat counts the firings after the first, so 2 means three
// firings; steps holds the dt of successive update() calls. removedAtEnd tells whether the
// scheduler should have dropped the finished timer, and its reference to the target, by the last
// step.
struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    std::vector<float> steps;
    std::vector<Fire> fires;
    bool removedAtEnd;
};

class GxSchedulerTimerTest : public GxSchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(GxSchedulerTimerTest, FiresAsScheduled) {
    const TimerCase& c = GetParam();
    Target* target = make("t");
    std::vector<Fire> fires;
    // Declared outside the loop because the hook captures it by reference and must see the index
    // of the step now running.
    int step = 0;
    target->onTick = [&] { fires.push_back(Fire{step, target->ticks.back()}); };

    m_scheduler.scheduleSelector(kTick, target, c.interval, c.repeat, c.delay, false);
    for (step = 0; step < static_cast<int>(c.steps.size()); ++step) {
        m_scheduler.update(c.steps[step]);
    }

    EXPECT_EQ(fires, c.fires);
    // The timer element holds the target's only other reference.
    EXPECT_EQ(target->retainCount(), c.removedAtEnd ? 1u : 2u);
}

// In OnceAfterDelay, step 0 starts the clock and steps 1 to 3 bring it to 0.5, 1.0 and 1.5, so it
// fires in step 3 with 1.5. With the long frame, step 1 jumps to 2.0 and the callback gets the
// full 2.0. DelayKeepsOvershoot fires at 1.25, carries 0.25 over, and 0.75 more completes the
// interval in step 2. ForeverDropsOvershoot restarts from zero, so 0.9375 is not enough in step 2
// and the last 0.0625 is needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxSchedulerTimerTest,
    ::testing::Values(
        // The first step only starts the clock; then every step fires with that step's dt.
        TimerCase{"IntervalZeroFromSecondStep",
                  0.0f,
                  kGxRepeatForever,
                  0.0f,
                  {0.5f, 0.25f, 0.125f},
                  {{1, 0.25f}, {2, 0.125f}},
                  false},
        TimerCase{"RepeatTwoFiresThreeTimes",
                  0.5f,
                  2,
                  0.0f,
                  {0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                  {{1, 0.5f}, {2, 0.5f}, {3, 0.5f}},
                  true},
        TimerCase{"OnceAfterDelay", 0.0f, 0, 1.5f, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {{3, 1.5f}}, true},
        TimerCase{"OnceAfterDelayLongFrame", 0.0f, 0, 1.5f, {0.25f, 2.0f, 2.0f}, {{1, 2.0f}}, true},
        // 0.0625 beyond the interval is dropped: the next firing needs a whole interval again.
        TimerCase{"ForeverDropsOvershoot",
                  1.0f,
                  kGxRepeatForever,
                  0.0f,
                  {0.25f, 1.0625f, 0.9375f, 0.0625f},
                  {{1, 1.0625f}, {3, 1.0f}},
                  false},
        // 0.25 beyond the delay counts towards the first interval.
        TimerCase{"DelayKeepsOvershoot",
                  1.0f,
                  kGxRepeatForever,
                  1.0f,
                  {0.25f, 1.25f, 0.75f},
                  {{1, 1.25f}, {2, 1.0f}},
                  false},
        TimerCase{"RepeatAfterDelay",
                  1.0f,
                  1,
                  0.5f,
                  {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                  {{1, 0.5f}, {3, 1.0f}},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxSchedulerTest, SchedulingAScheduledSelectorOnlyChangesItsInterval) {
    Target* target = make("t");
    m_scheduler.scheduleSelector(kTick, target, 1.0f, false);
    // Repeat 0 and the delay are ignored: the existing timer keeps running forever.
    m_scheduler.scheduleSelector(kTick, target, 0.5f, 0, 3.0f, false);
    // The first step starts the clock and the other four fire at the new interval of 0.5. At the
    // old interval of 1.0 there would be two firings, each with 1.0.
    for (int i = 0; i < 5; ++i) {
        m_scheduler.update(0.5f);
    }
    EXPECT_EQ(target->ticks, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(GxSchedulerTest, FirstTimerDecidesWhetherTheTargetStartsPaused) {
    Target* target = make("t");
    m_scheduler.scheduleSelector(kTick, target, 0.0f, true);
    // The false here has no effect, since the target already has a paused timer. Resuming takes an
    // explicit resumeTarget().
    m_scheduler.scheduleSelector(kTock, target, 0.0f, false);
    m_scheduler.update(0.5f);
    m_scheduler.update(0.5f);
    EXPECT_TRUE(take().empty());

    m_scheduler.resumeTarget(target);
    // The paused steps did not start the timers' clocks. This step does so, and the next one
    // fires, hence one entry per timer and not two.
    m_scheduler.update(0.5f);
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), (Log{"t.tick", "t.tock"}));
}

// fromTick runs from the target's tick(), the first of its three timers. The two logs are what the
// second and third step should produce. retainCountAfter is 2 while a timer of the target is left
// and 1 once the scheduler has dropped it.
struct SelfUnscheduleCase {
    const char* name;
    std::function<void(GxScheduler&, Target*)> fromTick;
    Log secondStep;
    Log thirdStep;
    unsigned int retainCountAfter;
};

class GxSchedulerSelfUnscheduleTest : public GxSchedulerTest,
                                      public ::testing::WithParamInterface<SelfUnscheduleCase> {};

TEST_P(GxSchedulerSelfUnscheduleTest, CallbackFinishesAndTheStepGoesOn) {
    const SelfUnscheduleCase& c = GetParam();
    Target* target = make("t");
    // Scheduled after the target, so that its tick shows the pass over the targets went on after
    // the callback changed the list.
    Target* other = make("o");
    target->onTick = [&] { c.fromTick(m_scheduler, target); };
    m_scheduler.scheduleSelector(kTick, target, 0.0f, false);
    m_scheduler.scheduleSelector(kTock, target, 0.0f, false);
    m_scheduler.scheduleSelector(kTack, target, 0.0f, false);
    m_scheduler.scheduleSelector(kTick, other, 0.0f, false);
    // Starts the four clocks and fires nothing. The missing take() is deliberate cover: an early
    // firing would show up in the comparison with secondStep.
    m_scheduler.update(0.5f);

    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), c.secondStep);
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), c.thirdStep);
    EXPECT_EQ(target->retainCount(), c.retainCountAfter);
    EXPECT_EQ(other->retainCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GxSchedulerSelfUnscheduleTest,
    ::testing::Values(SelfUnscheduleCase{"OwnTimer",
                                         [](GxScheduler& s, Target* t) { s.unscheduleSelector(kTick, t); },
                                         {"t.tick", "t.tock", "t.tack", "o.tick"},
                                         {"t.tock", "t.tack", "o.tick"},
                                         2},
                      SelfUnscheduleCase{"AllOfItsTarget",
                                         [](GxScheduler& s, Target* t) { s.unscheduleAllForTarget(t); },
                                         {"t.tick", "o.tick"},
                                         {"o.tick"},
                                         1},
                      // The removal below the running timer must not make the pass skip the timer after it.
                      SelfUnscheduleCase{"EarlierTimerOfItsTarget",
                                         [](GxScheduler& s, Target* t) {
                                             // The timers stand as tick, tock, tack, and tick is
                                             // running. Dropping tick moves tock into its place,
                                             // where a pass that simply went on to the next index
                                             // would miss it. The tack scheduled anew is a fresh
                                             // timer: the second step merely starts its clock, so
                                             // it is absent from that log and fires in the third.
                                             s.unscheduleSelector(kTack, t);
                                             s.unscheduleSelector(kTick, t);
                                             s.scheduleSelector(kTack, t, 0.0f, false);
                                         },
                                         {"t.tick", "t.tock", "o.tick"},
                                         {"t.tock", "t.tack", "o.tick"},
                                         2}),
    [](const auto& info) { return std::string(info.param.name); });

// Describes a timer that fires once, as repeat is 0 in the cases below, and whose callback
// schedules the same selector while that firing is still in progress.
struct LastFiringCase {
    const char* name;
    unsigned int repeat;
    float delay;
    // What the callback does at its first firing, which is the timer's last.
    std::function<void(GxScheduler&, Target*)> fromTick;
};

class GxSchedulerLastFiringTest : public GxSchedulerTest,
                                  public ::testing::WithParamInterface<LastFiringCase> {};

// Scheduling a selector that already has a timer normally just changes the interval. A timer in
// its last firing must not be treated that way: the new request would be lost when the old timer
// is removed, and firings would stay at 1.
TEST_P(GxSchedulerLastFiringTest, CallbackMayScheduleItsSelectorAgain) {
    const LastFiringCase& c = GetParam();
    Target* target = make("t");
    int firings = 0;
    target->onTick = [&] {
        // Reschedules from the first firing alone; otherwise the second would schedule a third and
        // the final counts would not hold.
        if (firings++ == 0) {
            c.fromTick(m_scheduler, target);
        }
    };
    m_scheduler.scheduleSelector(kTick, target, 0.0f, c.repeat, c.delay, false);
    // The zero step starts the clock without adding time; the step of 1.0 then passes a delay of
    // 0.5 or of 0 alike, so the first firing falls in the second step for all cases.
    m_scheduler.update(0.0f);
    m_scheduler.update(1.0f);
    ASSERT_EQ(firings, 1);

    // The new timer starts its clock at the step it was scheduled in, then fires once and is removed.
    for (int i = 0; i < 3; ++i) {
        // The first of these steps gives the second firing. The other two would expose a timer
        // that kept running, and the retain count of 1 afterwards confirms it was removed.
        m_scheduler.update(1.0f);
    }
    EXPECT_EQ(firings, 2);
    EXPECT_EQ(target->retainCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GxSchedulerLastFiringTest,
    ::testing::Values(
        LastFiringCase{"OnceAfterDelay", 0, 0.5f,
                       [](GxScheduler& s, Target* t) { s.scheduleSelector(kTick, t, 0.0f, 0, 0.5f, false); }},
        LastFiringCase{"OnceWithoutDelay", 0, 0.0f,
                       [](GxScheduler& s, Target* t) { s.scheduleSelector(kTick, t, 0.0f, 0, 0.0f, false); }},
        // The old timer's end must not take the new timer with it.
        LastFiringCase{"AfterUnschedulingItself", 0, 0.5f,
                       [](GxScheduler& s, Target* t) {
                           s.unscheduleSelector(kTick, t);
                           s.scheduleSelector(kTick, t, 0.0f, 0, 0.5f, false);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxSchedulerTest, TimerCallbackCanUnscheduleTheNextTarget) {
    Target* first = make("a");
    Target* second = make("b");
    // Removes the target the pass would visit next, so the scheduler must not go on with a
    // position it worked out before the callback.
    first->onTick = [&] { m_scheduler.unscheduleAllForTarget(second); };
    m_scheduler.scheduleSelector(kTick, first, 0.0f, false);
    m_scheduler.scheduleSelector(kTick, second, 0.0f, false);
    m_scheduler.update(0.5f);
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), (Log{"a.tick"}));
    EXPECT_EQ(second->retainCount(), 1u);
}

TEST_F(GxSchedulerTest, UnscheduleAllFromATimerCallback) {
    Target* first = make("a");
    Target* second = make("b");
    Target* third = make("c");
    // Called in the middle of the timer pass, with one target already stepped, one running and one
    // still to come.
    second->onTick = [&] { m_scheduler.unscheduleAll(); };
    for (Target* t : {first, second, third}) {
        m_scheduler.scheduleSelector(kTick, t, 0.0f, false);
        m_scheduler.scheduleUpdateForTarget(t, 0, false);
    }
    // Starts the timers' clocks; the updates already run in this step, and the take() below throws
    // them away.
    m_scheduler.update(0.5f);
    take();
    m_scheduler.update(0.5f);
    // The updates come before the timers within a step, so all three had run when b's tick cleared
    // the scheduler. Of the timers, c's is the one cut off.
    EXPECT_EQ(take(), (Log{"a.update", "b.update", "c.update", "a.tick", "b.tick"}));
    m_scheduler.update(0.5f);
    EXPECT_TRUE(take().empty());
    // Each target had a timer and an update, so a count of 1 shows that the references of both
    // kinds were given back.
    for (Target* t : {first, second, third}) {
        EXPECT_EQ(t->retainCount(), 1u);
    }
}

TEST_F(GxSchedulerTest, UnscheduleWithNullArgumentsDoesNothing) {
    Target* target = make("t");
    m_scheduler.scheduleSelector(kTick, target, 0.0f, false);
    m_scheduler.unscheduleSelector(nullptr, target);
    m_scheduler.unscheduleSelector(kTick, nullptr);
    // Not a null argument but a selector that was not scheduled for this target; it must leave the
    // target's other timer alone.
    m_scheduler.unscheduleSelector(kTock, target);
    m_scheduler.unscheduleAllForTarget(nullptr);
    m_scheduler.unscheduleUpdateForTarget(nullptr);
    m_scheduler.update(0.5f);
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), (Log{"t.tick"}));
}

// ---- per-frame updates --------------------------------------------------------------------------------

struct OrderCase {
    // registrations lists names with their priorities in the order they are registered; expected
    // is the log of a single step.
    const char* name;
    std::vector<std::pair<std::string, int>> registrations;
    Log expected;
};

class GxSchedulerOrderTest : public GxSchedulerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(GxSchedulerOrderTest, UpdatesByPriorityThenRegistration) {
    for (const auto& [name, priority] : GetParam().registrations) {
        m_scheduler.scheduleUpdateForTarget(make(name), priority, false);
    }
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), GetParam().expected);
}

// Lower numbers run first and equal numbers keep their registration order. In Mixed, s comes
// before b at -10, then a and d share -5 in the order they were added, and the positive ones end
// with h at 1 before e at 3. Interleaved adds to priorities that already have entries behind them,
// so a new entry must go in the middle and not at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxSchedulerOrderTest,
    ::testing::Values(OrderCase{"Mixed",
                                {{"a", -5},
                                 {"c", 0},
                                 {"b", -10},
                                 {"d", -5},
                                 {"e", 3},
                                 {"f", 0},
                                 {"h", 1},
                                 {"s", kGxPrioritySystem}},
                                {"s.update", "b.update", "a.update", "d.update", "c.update", "f.update",
                                 "h.update", "e.update"}},
                      OrderCase{"EqualPositive",
                                {{"a", 2}, {"b", 2}, {"c", 1}, {"d", 2}},
                                {"c.update", "a.update", "b.update", "d.update"}},
                      OrderCase{"Descending",
                                {{"e", 3}, {"d", 2}, {"c", 1}, {"z", -1}, {"y", -2}},
                                {"y.update", "z.update", "c.update", "d.update", "e.update"}},
                      OrderCase{"Interleaved",
                                {{"a", 1}, {"b", 3}, {"c", 2}, {"d", 1}, {"e", 3}, {"f", 2}},
                                {"a.update", "d.update", "c.update", "f.update", "b.update", "e.update"}},
                      OrderCase{"ZeroInRegistrationOrder",
                                {{"b", 0}, {"a", 0}, {"c", 0}},
                                {"b.update", "a.update", "c.update"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a registration goes is remembered per priority; removals, of the last entry of a priority above
// all, must leave that memory right.
TEST_F(GxSchedulerTest, RegistrationOrderSurvivesRemovals) {
    Target* a = make("a");
    Target* b = make("b");
    Target* n = make("n");
    Target* m = make("m");
    m_scheduler.scheduleUpdateForTarget(a, 2, false);
    m_scheduler.scheduleUpdateForTarget(b, 2, false);
    m_scheduler.scheduleUpdateForTarget(make("x"), 1, false);
    m_scheduler.scheduleUpdateForTarget(n, -3, false);
    m_scheduler.scheduleUpdateForTarget(m, -3, false);

    m_scheduler.unscheduleUpdateForTarget(b);  // the last of 2
    // After b is gone, a is the last entry of priority 2, and c has to be placed behind it. A
    // position still remembered for b would refer to a removed entry.
    m_scheduler.scheduleUpdateForTarget(make("c"), 2, false);
    m_scheduler.unscheduleUpdateForTarget(a);  // the first of 2, at the head of its list
    m_scheduler.scheduleUpdateForTarget(make("d"), 2, false);
    m_scheduler.unscheduleUpdateForTarget(n);
    m_scheduler.unscheduleUpdateForTarget(m);  // -3 is gone entirely
    // No entry of -3 is left to go behind, so p must be placed as if the priority were new.
    m_scheduler.scheduleUpdateForTarget(make("p"), -3, false);
    m_scheduler.scheduleUpdateForTarget(make("y"), 1, false);
    // b counts as a new registration and goes behind c and d; its earlier place is not restored.
    m_scheduler.scheduleUpdateForTarget(b, 2, false);
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), (Log{"p.update", "x.update", "y.update", "c.update", "d.update", "b.update"}));

    // Cancelled during a step, removed at its end: the next registration still lands after the rest.
    Target* d = make("dd");
    m_scheduler.scheduleUpdateForTarget(d, 2, false);
    // dd still gets its update in this step, then cancels itself. The log of that step is
    // discarded, and e must afterwards land behind b, with nothing left of dd.
    d->onUpdate = [&] { m_scheduler.unscheduleUpdateForTarget(d); };
    m_scheduler.update(0.5f);
    take();
    m_scheduler.scheduleUpdateForTarget(make("e"), 2, false);
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(),
              (Log{"p.update", "x.update", "y.update", "c.update", "d.update", "b.update", "e.update"}));
}

TEST_F(GxSchedulerTest, RegisteringAgainKeepsThePriority) {
    Target* late = make("late");
    m_scheduler.scheduleUpdateForTarget(late, 5, false);
    m_scheduler.scheduleUpdateForTarget(make("zero"), 0, false);
    // Had -100 taken effect, late would run before zero. The target keeps priority 5 until it is
    // unregistered.
    m_scheduler.scheduleUpdateForTarget(late, -100, false);
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), (Log{"zero.update", "late.update"}));
}

struct CancelCase {
    const char* name;
    // Runs from a's update; a and b are registered with priority 0, a first.
    std::function<void(GxScheduler&, Target* a, Target* b)> fromUpdateOfA;
    Log firstStep;
    Log secondStep;
};

class GxSchedulerCancelTest : public GxSchedulerTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(GxSchedulerCancelTest, CancelledTargetsAreSkippedAndRemovedAtTheEnd) {
    const CancelCase& c = GetParam();
    Target* a = make("a");
    Target* b = make("b");
    bool once = true;
    a->onUpdate = [&] {
        // Lets the action run in the first step alone, so the second step shows its lasting result
        // and not that of a repeated call.
        if (std::exchange(once, false)) {
            c.fromUpdateOfA(m_scheduler, a, b);
        }
    };
    m_scheduler.scheduleUpdateForTarget(a, 0, false);
    m_scheduler.scheduleUpdateForTarget(b, 0, false);

    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), c.firstStep);
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), c.secondStep);
}

// LaterThenAgain cancels b and registers it again before the pass reaches it, and b runs in that
// same step. It follows a with priority 0 or 7 alike, so the case checks that it runs, not which
// priority it has. In the last case both targets are cancelled while a is running: b is skipped at
// once and the second step is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxSchedulerCancelTest,
    ::testing::Values(CancelCase{"Later",
                                 [](GxScheduler& s, Target*, Target* b) { s.unscheduleUpdateForTarget(b); },
                                 {"a.update"},
                                 {"a.update"}},
                      CancelCase{"LaterThenAgain",
                                 [](GxScheduler& s, Target*, Target* b) {
                                     s.unscheduleUpdateForTarget(b);
                                     s.scheduleUpdateForTarget(b, 7, false);
                                 },
                                 {"a.update", "b.update"},
                                 {"a.update", "b.update"}},
                      CancelCase{"Itself",
                                 [](GxScheduler& s, Target* a, Target*) { s.unscheduleUpdateForTarget(a); },
                                 {"a.update", "b.update"},
                                 {"b.update"}},
                      CancelCase{"AllForLater",
                                 [](GxScheduler& s, Target*, Target* b) { s.unscheduleAllForTarget(b); },
                                 {"a.update"},
                                 {"a.update"}},
                      CancelCase{"AllUpdatesOfNonNegativePriority",
                                 [](GxScheduler& s, Target*, Target*) { s.unscheduleAllWithMinPriority(0); },
                                 {"a.update"},
                                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxSchedulerTest, CancelledTargetIsReleasedAtTheEndOfTheStep) {
    Target* a = make("a");
    Target* b = make("b");
    unsigned int countDuringStep = 0;
    a->onUpdate = [&] {
        m_scheduler.unscheduleUpdateForTarget(b);
        // Still 2 here, the fixture's reference and the scheduler's. A cancelled entry stays in
        // the list, marked, until the step is over, so the pass can keep walking it.
        countDuringStep = b->retainCount();
    };
    m_scheduler.scheduleUpdateForTarget(a, 0, false);
    m_scheduler.scheduleUpdateForTarget(b, 0, false);
    m_scheduler.update(0.5f);
    EXPECT_EQ(countDuringStep, 2u);
    EXPECT_EQ(b->retainCount(), 1u);
}

TEST_F(GxSchedulerTest, PauseAndResumeCoverTimersAndUpdates) {
    Target* target = make("t");
    m_scheduler.scheduleSelector(kTick, target, 0.0f, false);
    m_scheduler.scheduleUpdateForTarget(target, 0, false);
    // Starts the timer's clock before the pause. The started clock survives the pause, so the
    // timer fires in the first step after resuming.
    m_scheduler.update(0.5f);
    take();

    m_scheduler.pauseTarget(target);
    EXPECT_TRUE(m_scheduler.isTargetPaused(target));
    m_scheduler.update(0.5f);
    EXPECT_TRUE(take().empty());
    m_scheduler.resumeTarget(target);
    EXPECT_FALSE(m_scheduler.isTargetPaused(target));
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), (Log{"t.update", "t.tick"}));
}

// One target has just an update and the other just a timer, so each source of the paused state is
// read by itself. A target that was not registered, or null, counts as not paused.
TEST_F(GxSchedulerTest, IsTargetPausedReadsTimersFirstThenTheUpdate) {
    Target* updated = make("u");
    m_scheduler.scheduleUpdateForTarget(updated, 0, true);
    EXPECT_TRUE(m_scheduler.isTargetPaused(updated));
    Target* timed = make("t");
    m_scheduler.scheduleSelector(kTick, timed, 0.0f, true);
    EXPECT_TRUE(m_scheduler.isTargetPaused(timed));
    EXPECT_FALSE(m_scheduler.isTargetPaused(make("none")));
    EXPECT_FALSE(m_scheduler.isTargetPaused(nullptr));
}

// left is the log of the step after the removal, in running order.
struct MinPriorityCase {
    int minPriority;
    Log left;
};

class GxSchedulerMinPriorityTest : public GxSchedulerTest,
                                   public ::testing::WithParamInterface<MinPriorityCase> {};

TEST_P(GxSchedulerMinPriorityTest, RemovesTimersAndUpdatesFromTheMinimumUp) {
    for (const auto& [name, priority] :
         std::vector<std::pair<std::string, int>>{{"s", kGxPrioritySystem}, {"n", -5}, {"z", 0}, {"p", 5}}) {
        m_scheduler.scheduleUpdateForTarget(make(name), priority, false);
    }
    // A target with a timer loses its update with the timer, whatever its priority.
    Target* timed = make("x");
    m_scheduler.scheduleSelector(kTick, timed, 0.0f, false);
    m_scheduler.scheduleUpdateForTarget(timed, kGxPrioritySystem, false);
    // Starts x's clock, so that its timer would fire in the next step if it were still scheduled.
    // Neither x.tick nor x.update appears in the expected logs.
    m_scheduler.update(0.5f);
    take();
    m_scheduler.unscheduleAllWithMinPriority(GetParam().minPriority);
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), GetParam().left);
}

// The minimum itself is included: -5 removes n at -5 and leaves s alone. A minimum of 6 is above
// every priority used here, yet x still loses both its timer and its update.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxSchedulerMinPriorityTest,
    ::testing::Values(MinPriorityCase{kGxPrioritySystem, {}}, MinPriorityCase{-5, {"s.update"}},
                      MinPriorityCase{0, {"s.update", "n.update"}},
                      MinPriorityCase{1, {"s.update", "n.update", "z.update"}},
                      MinPriorityCase{6, {"s.update", "n.update", "z.update", "p.update"}}));

// ---- one step, the clock and the queue ----------------------------------------------------------------

TEST_F(GxSchedulerTest, OneStepRunsUpdatesThenTimersThenQueue) {
    Target* target = make("t");
    m_scheduler.scheduleSelector(kTick, target, 0.0f, false);
    // Starts the timer's clock before the update and the function are added. The next step then
    // shows all three kinds once.
    m_scheduler.update(0.5f);
    m_scheduler.scheduleUpdateForTarget(target, 0, false);
    m_scheduler.performAfterDelay([&] { m_log.push_back("queued"); }, 0.0f);
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), (Log{"t.update", "t.tick", "queued"}));
}

TEST_F(GxSchedulerTest, TimeScaleMultipliesTimersAndTheQueueClock) {
    Target* target = make("t");
    m_scheduler.setTimeScale(2.0f);
    m_scheduler.scheduleSelector(kTick, target, 0.0f, false);
    bool ran = false;
    m_scheduler.performAfterDelay([&] { ran = true; }, 0.75f);
    // A step of 0.25 counts as 0.5 at this scale, short of the delay of 0.75. The second step
    // brings the queue clock to 1.0, and tick receives the scaled 0.5.
    m_scheduler.update(0.25f);
    EXPECT_FALSE(ran);
    m_scheduler.update(0.25f);
    EXPECT_EQ(target->ticks, (std::vector<float>{0.5f}));
    EXPECT_TRUE(ran);
}

// The step of 0.5 makes all three due together. They run as they were added and are not sorted by
// delay.
TEST_F(GxSchedulerTest, DueFunctionsRunInInsertionOrder) {
    for (float delay : {0.3f, 0.1f, 0.2f}) {
        m_scheduler.performAfterDelay([this, delay] { m_log.push_back(std::to_string(delay)); }, delay);
    }
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), (Log{std::to_string(0.3f), std::to_string(0.1f), std::to_string(0.2f)}));
}

// runsInStep is the zero-based index of the update() call in which the function should run.
struct DueCase {
    const char* name;
    float delay;
    std::vector<float> steps;
    int runsInStep;  // -1: not run at all
};

class GxSchedulerDueTest : public GxSchedulerTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(GxSchedulerDueTest, RunsInTheFirstStepEndingPastTheDueTime) {
    const DueCase& c = GetParam();
    int ranIn = -1;
    int step = 0;
    m_scheduler.performAfterDelay([&] { ranIn = step; }, c.delay);
    for (step = 0; step < static_cast<int>(c.steps.size()); ++step) {
        m_scheduler.update(c.steps[step]);
    }
    EXPECT_EQ(ranIn, c.runsInStep);
}

// The comparison in update() is strict: the clock must have moved past the due time. A function
// queued at time 0 without delay is due at 0, so zero-length steps do not run it, and the first
// step of 0.125 does.
INSTANTIATE_TEST_SUITE_P(Cases, GxSchedulerDueTest,
                         ::testing::Values(DueCase{"ZeroDelayNextStep", 0.0f, {0.125f}, 0},
                                           DueCase{"ZeroDelayWaitsForTime", 0.0f, {0.0f, 0.0f, 0.125f}, 2},
                                           // Due at 1.0 exactly: the step ending at 1.0 is not past it.
                                           DueCase{"ExactlyAtDueTimeWaits", 1.0f, {0.5f, 0.5f, 0.5f}, 2},
                                           DueCase{"NeverWithoutTime", 0.0f, {0.0f, 0.0f}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxSchedulerTest, FunctionQueuedByAQueuedFunctionRunsInALaterStep) {
    int runs = 0;
    std::function<void()> requeue = [&] {
        ++runs;
        // Captures itself by reference, so requeue has to outlive the steps below. The last
        // function queued is still waiting when the test ends; the scheduler drops it without
        // running it, so its dangling references are not used.
        m_scheduler.performAfterDelay(requeue, 0.0f);
    };
    m_scheduler.performAfterDelay(requeue, 0.0f);
    m_scheduler.update(0.125f);
    // A pass that also took in functions added while it runs would call requeue more than once
    // here.
    EXPECT_EQ(runs, 1);
    m_scheduler.update(0.125f);
    EXPECT_EQ(runs, 2);
}

// Outside any step: what is due now or before runs, no target is stepped, no time passes, and what a
// function queues there waits for the next call.
TEST_F(GxSchedulerTest, RunQueuedFunctionsRunsWhatIsDueWithoutTime) {
    Target* target = make("t");
    m_scheduler.scheduleUpdateForTarget(target, 0, false);
    m_scheduler.update(0.5f);
    take();
    m_scheduler.performAfterDelay([&] { m_log.push_back("now"); }, 0.0f);
    m_scheduler.performAfterDelay([&] { m_log.push_back("later"); }, 0.25f);
    std::function<void()> requeue = [&] {
        m_log.push_back("requeue");
        m_scheduler.performAfterDelay(requeue, 0.0f);
    };
    m_scheduler.performAfterDelay(requeue, 0.0f);
    // The clock stands at 0.5. "now" and "requeue" are due at exactly that time and run, which
    // update() would not yet allow; "later" is due at 0.75 and stays.
    m_scheduler.runQueuedFunctions();
    EXPECT_EQ(take(), (Log{"now", "requeue"}));
    m_scheduler.runQueuedFunctions();
    EXPECT_EQ(take(), (Log{"requeue"}));
    // Moves the clock to 0.625: past the 0.5 of the waiting requeue, but short of 0.75.
    m_scheduler.update(0.125f);
    EXPECT_EQ(take(), (Log{"t.update", "requeue"})) << "0.25 s not yet passed";
}

TEST_F(GxSchedulerTest, QueueKeepsRunningAfterDaysOfUptime) {
    // Past 2^19 s a float clock no longer moves by a 60 Hz frame.
    m_scheduler.update(524288.0f);
    bool ran = false;
    m_scheduler.performAfterDelay([&] { ran = true; }, 0.0f);
    m_scheduler.update(1.0f / 60.0f);
    EXPECT_TRUE(ran);
}

// ---- lifetime -----------------------------------------------------------------------------------------

// Unregisters itself when destroyed, as every engine class that registers with a scheduler does.
class SelfUnregistering : public Target {
public:
    SelfUnregistering(GxScheduler* scheduler, Log* log, int* destroyed)
        : Target(log, "s", destroyed), m_scheduler(scheduler) {}
    // Runs before ~Target, and thus before the death is counted. The scheduler has to outlive the
    // object, and unscheduleAllForTarget() must accept a target whose references are already gone,
    // without retaining it.
    ~SelfUnregistering() override { m_scheduler->unscheduleAllForTarget(this); }

private:
    GxScheduler* m_scheduler;
};

TEST_F(GxSchedulerTest, RegisteredTargetCannotDie) {
    int destroyed = 0;
    auto* target = new SelfUnregistering(&m_scheduler, &m_log, &destroyed);
    m_scheduler.scheduleSelector(kTick, target, 0.0f, false);
    m_scheduler.scheduleUpdateForTarget(target, 0, false);
    // Gives up the test's own reference. From here the pointer is valid just because the scheduler
    // holds the target for its timer and its update.
    target->release();
    EXPECT_EQ(destroyed, 0);
    m_scheduler.update(0.5f);
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), (Log{"s.update", "s.update", "s.tick"}));

    // No step is running, so the last references go at once and the target dies inside this call.
    // Its destructor calls unscheduleAllForTarget() again for the same target, so the function
    // must cope with being re-entered.
    m_scheduler.unscheduleAllForTarget(target);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(GxSchedulerTest, TargetDroppedDuringItsOwnCallbackDiesAfterTheStep) {
    int destroyed = 0;
    // Starts at -1 so that a callback that did not run cannot pass for one that saw no death.
    int destroyedDuringCallback = -1;
    auto* target = new SelfUnregistering(&m_scheduler, &m_log, &destroyed);
    target->onTick = [&] {
        // Removes the scheduler's references while a hook stored in the target is running. Were
        // the target destroyed here, the hook and the member function around it would lose their
        // object; it must survive until they return. The tock timer behind it is dropped and does
        // not fire.
        m_scheduler.unscheduleAllForTarget(target);
        destroyedDuringCallback = destroyed;
    };
    m_scheduler.scheduleSelector(kTick, target, 0.0f, false);
    m_scheduler.scheduleSelector(kTock, target, 0.0f, false);
    target->release();
    m_scheduler.update(0.5f);
    m_scheduler.update(0.5f);
    EXPECT_EQ(destroyedDuringCallback, 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(take(), (Log{"s.tick"}));
}

TEST_F(GxSchedulerTest, DyingTargetMayUnscheduleTheTargetAfterIt) {
    int destroyed = 0;
    auto* first = new SelfUnregistering(&m_scheduler, &m_log, &destroyed);
    Target* second = make("b");
    Target* third = make("c");
    first->onTick = [&] { m_scheduler.unscheduleSelector(kTick, first); };
    // Runs from the destructor of first and removes the next target in the list, so the
    // scheduler's list changes while the scheduler is giving up a reference.
    first->onDestroy = [&] { m_scheduler.unscheduleAllForTarget(second); };
    m_scheduler.scheduleSelector(kTick, first, 0.0f, false);
    m_scheduler.scheduleSelector(kTick, second, 0.0f, false);
    m_scheduler.scheduleSelector(kTick, third, 0.0f, false);
    first->release();

    m_scheduler.update(0.5f);
    m_scheduler.update(0.5f);
    EXPECT_EQ(destroyed, 1);
    // b still ticks in this step, so first was destroyed after the pass had dealt with b. The
    // removal of b shows from the next step on, where c remains.
    EXPECT_EQ(take(), (Log{"s.tick", "b.tick", "c.tick"}));
    EXPECT_EQ(second->retainCount(), 1u);
    m_scheduler.update(0.5f);
    EXPECT_EQ(take(), (Log{"c.tick"}));
}

TEST(GxSchedulerLifetimeTest, DestructionReleasesTargetsAndDropsQueuedFunctionsUnrun) {
    Log log;
    int destroyed = 0;
    // Created on the heap and not taken from the fixture, so that the test can destroy it and look
    // at the results afterwards.
    auto* scheduler = new GxScheduler;
    auto* target = new Target(&log, "t", &destroyed);
    scheduler->scheduleSelector(kTick, target, 0.0f, false);
    scheduler->scheduleUpdateForTarget(target, 3, false);
    target->release();

    int heldDestroyed = 0;
    bool ran = false;
    GxRetainRef held(new Target(&log, "held", &heldDestroyed));
    held->release();
    // The lambda copies held and so takes a reference of its own. Once held is cleared below, the
    // queued function is the sole owner of that target, and its death proves that the function was
    // destroyed with the scheduler.
    scheduler->performAfterDelay([&ran, held] { ran = true; }, 0.0f);
    held = nullptr;

    scheduler->release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(heldDestroyed, 1);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace gx::test
