#pragma once

#include <atomic>
#include <climits>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "engine/GxTimer.h"
#include "engine/base/GxDeferredReleases.h"
#include "engine/base/GxObject.h"
#include "engine/base/GxPointerMap.h"
#include "engine/base/GxSelectors.h"

namespace gx {

// The smallest priority: the action manager registers with it so that it is updated before anything else.
constexpr int kGxPrioritySystem = INT_MIN;

struct GxUpdateEntry;
struct GxTimerElement;

// Drives everything that happens over time. One step (update):
//   1. GxObject::update of every target registered for per-frame updates, lowest priority first, equal
//      priorities in registration order;
//   2. the member-function timers of every target, targets in the order they got their first timer;
//   3. removal of the per-frame registrations cancelled during the step;
//   4. the functions of the main-thread queue that have fallen due, in the order they were queued.
//
// Targets are retained while they have a timer or a per-frame registration, so a registered target
// cannot die; unscheduleAllForTarget may be called from any destructor. Every operation except
// performAfterDelay belongs to the thread that calls update (the main thread).
class GxScheduler : public GxObject {
public:
    GxScheduler();
    // Unschedules everything, then destroys the queued functions without running them.
    ~GxScheduler() override;

    float getTimeScale() const { return m_timeScale; }
    void setTimeScale(float timeScale) { m_timeScale = timeScale; }

    // Adds a timer calling selector on target: every interval seconds (0: every step), repeat + 1 times
    // (kGxRepeatForever: without end), the first time after delay seconds. A selector the target already
    // has a timer for only takes the new interval. paused applies when the target gets its first timer.
    void scheduleSelector(GxSchedulerSelector selector, GxObject* target, float interval, unsigned int repeat,
                          float delay, bool paused);
    void scheduleSelector(GxSchedulerSelector selector, GxObject* target, float interval, bool paused);
    void unscheduleSelector(GxSchedulerSelector selector, GxObject* target);

    // Registers target's GxObject::update. A target already registered keeps its priority; only its
    // paused flag is set, and a cancellation pending in the current step is withdrawn.
    void scheduleUpdateForTarget(GxObject* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const GxObject* target);

    // Removes every timer of target and its per-frame update.
    void unscheduleAllForTarget(GxObject* target);
    void unscheduleAll();
    // Removes every timer (each timer's target loses its per-frame update too, whatever its priority) and
    // the per-frame updates of priority minPriority or above.
    void unscheduleAllWithMinPriority(int minPriority);

    void pauseTarget(GxObject* target);
    void resumeTarget(GxObject* target);
    // The paused flag of target's timers, else of its per-frame update; false for a target with neither.
    bool isTargetPaused(const GxObject* target) const;

    // One step with the frame's delta time in seconds.
    void update(float dt) override;

    // Queues function to run on the thread that calls update, at the end of the first step that ends
    // more than delay seconds of scheduler time from now (so delay 0: the next step with dt > 0). Any
    // thread may call it, also from inside a queued function.
    void performAfterDelay(std::function<void()> function, float delay);
    // Runs now, outside any step and with no time passing, the queued functions whose delay has run out
    // or is 0: for a host that holds its frames while other threads hand work to this one and wait.
    void runQueuedFunctions();
    // Destroys the queued functions unrun, on the calling thread and outside the queue's lock: what they
    // hold may queue another function as it goes, which goes in the next round. The director does it as
    // it ends, since nodes a function holds keep the scheduler alive with them.
    void dropQueuedFunctions();

private:
    struct QueueEntry {
        std::function<void()> function;
        double dueTime;
    };

    GxTimerElement* findTimerElement(const GxObject* target) const;
    GxUpdateEntry* findUpdateEntry(const GxObject* target) const;
    void setTargetPaused(const GxObject* target, bool paused);
    void priorityIn(GxUpdateEntry** list, GxUpdateEntry* entry);
    void appendIn(GxUpdateEntry** list, GxUpdateEntry* entry);
    void removeUpdateFromHash(GxUpdateEntry* entry);
    // Called before entry leaves its list.
    void forgetLastOfPriority(GxUpdateEntry* entry);
    void removeHashElement(GxTimerElement* element);
    void salvageCurrentTimer(GxTimerElement* element);
    void unscheduleUpdatesOfList(GxUpdateEntry* list, int minPriority);

    void updateTargets(float dt);
    void advanceTimers(float dt);
    void removeCancelledUpdates();
    // Those due before the scheduler's time; with dueNow also those due at it.
    void runDueFunctions(bool dueNow = false);

    float m_timeScale = 1.0f;
    GxUpdateEntry* m_updatesNegList = nullptr;
    GxUpdateEntry* m_updates0List = nullptr;
    GxUpdateEntry* m_updatesPosList = nullptr;
    // The last entry of each non-zero priority, so a registration finds its place without walking the
    // list: equal priorities keep their registration order at any number of targets.
    std::map<int, GxUpdateEntry*> m_lastOfPriority;
    // The per-frame registrations by target. A flat table: registering a hundred thousand targets costs
    // what registering a thousand does per target, where a chained one walked cold records.
    GxPointerMap<GxUpdateEntry> m_updateTable;
    GxTimerElement* m_hashForTimers = nullptr;
    GxTimerElement* m_currentTarget = nullptr;
    bool m_currentTargetSalvaged = false;
    bool m_updateHashLocked = false;
    unsigned int m_cancelledUpdates = 0;

    // Targets dropped from the tables are released once the outermost scheduler operation is done, so a
    // destructor that unschedules other targets never runs while a table is being walked.
    GxDeferredReleases m_releases;

    std::mutex m_queueMutex;
    std::vector<QueueEntry> m_functionQueue;
    std::vector<QueueEntry> m_dueFunctions;
    // Written by the main thread only, read without the lock by queuing threads. A double: a float clock
    // stops advancing by a 60 Hz frame after about six days, and the queue would then never run again.
    std::atomic<double> m_accumulatedTime{0.0};
};

}  // namespace gx
