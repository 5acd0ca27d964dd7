/*
 * Runs registered work against one clock: per-frame updates, then timers, then the queued
 * functions that have fallen due. A target can have an update entry, found through m_updateTable
 * and linked into one of three lists, and a timer element in m_hashForTimers; each of these
 * records holds its own reference to the target. While update walks them, callbacks may cancel
 * anything, so update entries are only marked, the element being walked is left for advanceTimers
 * to free, and target releases wait in m_releases. The function queue has its own mutex, which is
 * not held while functions run.
 */
#include "engine/GxScheduler.h"

#include <uthash.h>
#include <utlist.h>

#include <cstdlib>
#include <iterator>
#include <utility>

#include "engine/base/GxMemory.h"
#include "engine/base/GxObjectArray.h"

namespace gx {

// One per-frame registration: a link in one of the three priority lists, found by its target through
// the update table.
struct GxUpdateEntry {
    GxUpdateEntry* prev;
    GxUpdateEntry* next;
    GxObject* target;  // retained
    int priority;
    bool paused;
    bool markedForDeletion;
    GxUpdateEntry** list;
};

// The timers of one target, keyed by the target's address; the table's order is the order in which the
// targets got their first timer.
struct GxTimerElement {
    objectArray* timers;  // of GxTimer
    GxObject* target;     // retained
    // Signed, as removing timer 0 during its own callback takes it to -1 until the loop's
    // increment brings it back to 0.
    int timerIndex;
    GxTimer* currentTimer;
    bool currentTimerSalvaged;
    bool paused;
    UT_hash_handle hh;
};

namespace {
constexpr unsigned int kTimersCapacity = 10;
constexpr size_t kQueueCapacity = 30;
constexpr size_t kDeferredCapacity = 16;
}  // namespace

GxScheduler::GxScheduler() : m_releases(kDeferredCapacity) {
    m_functionQueue.reserve(kQueueCapacity);
    m_dueFunctions.reserve(kQueueCapacity);
}

GxScheduler::~GxScheduler() {
    unscheduleAll();
    // The queue goes last, since targets released by unscheduleAll may still queue functions from
    // their destructors.
    dropQueuedFunctions();
}

void GxScheduler::dropQueuedFunctions() {
    std::vector<QueueEntry> dropped;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            if (m_functionQueue.empty()) {
                break;
            }
            // The functions are destroyed below with the mutex free; one whose destructor calls
            // performAfterDelay would otherwise lock it twice on the same thread.
            dropped.swap(m_functionQueue);
        }
        dropped.clear();
    }
}

void GxScheduler::scheduleSelector(GxSchedulerSelector selector, GxObject* target, float interval,
                                   unsigned int repeat, float delay, bool paused) {
    if (!selector || !target) {
        return;
    }
    GxTimerElement* element = findTimerElement(target);
    if (!element) {
        element = static_cast<GxTimerElement*>(gxCallocOrDie(1, sizeof(GxTimerElement)));
        element->target = target;
        element->paused = paused;
        element->timers = objectArrayNew(kTimersCapacity);
        target->retain();
        // The key is the pointer held in element->target, so the field is set before this and
        // stays unchanged while the element is in the table.
        HASH_ADD_PTR(m_hashForTimers, target, element);
    } else {
        for (unsigned int i = 0; i < element->timers->count; ++i) {
            auto* timer = static_cast<GxTimer*>(element->timers->items[i]);
            if (timer->getSelector() == selector) {
                timer->setInterval(interval);
                return;
            }
        }
    }
    // If the element was emptied earlier in its own pass, this timer keeps it: advanceTimers frees
    // it only when it is still empty.
    auto* timer = new GxTimer(this, target, selector, interval, repeat, delay);
    objectArrayEnsureExtraCapacity(element->timers, 1);
    objectArrayAppend(element->timers, timer);
    timer->release();
}

void GxScheduler::scheduleSelector(GxSchedulerSelector selector, GxObject* target, float interval,
                                   bool paused) {
    scheduleSelector(selector, target, interval, kGxRepeatForever, 0.0f, paused);
}

void GxScheduler::unscheduleSelector(GxSchedulerSelector selector, GxObject* target) {
    if (!selector || !target) {
        return;
    }
    GxTimerElement* element = findTimerElement(target);
    if (!element) {
        return;
    }
    for (unsigned int i = 0; i < element->timers->count; ++i) {
        auto* timer = static_cast<GxTimer*>(element->timers->items[i]);
        if (timer->getSelector() != selector) {
            continue;
        }
        if (timer == element->currentTimer) {
            salvageCurrentTimer(element);
        }
        objectArrayRemoveAt(element->timers, i, true);
        // Keeps the pass in advanceTimers on the timer that followed the removed one.
        if (element->timerIndex >= static_cast<int>(i)) {
            --element->timerIndex;
        }
        if (element->timers->count == 0) {
            // advanceTimers still reads the running element after the callback, so it may only be
            // flagged here.
            if (element == m_currentTarget) {
                m_currentTargetSalvaged = true;
            } else {
                removeHashElement(element);
            }
        }
        return;
    }
}

void GxScheduler::scheduleUpdateForTarget(GxObject* target, int priority, bool paused) {
    if (!target) {
        return;
    }
    if (GxUpdateEntry* entry = findUpdateEntry(target)) {
        entry->paused = paused;
        if (entry->markedForDeletion) {
            entry->markedForDeletion = false;
            --m_cancelledUpdates;
        }
        return;
    }
    auto* entry = static_cast<GxUpdateEntry*>(gxCallocOrDie(1, sizeof(GxUpdateEntry)));
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    if (priority == 0) {
        appendIn(&m_updates0List, entry);
    } else if (priority < 0) {
        priorityIn(&m_updatesNegList, entry);
    } else {
        priorityIn(&m_updatesPosList, entry);
    }
    target->retain();
    m_updateTable.insert(target, entry);
}

void GxScheduler::unscheduleUpdateForTarget(const GxObject* target) {
    if (!target) {
        return;
    }
    GxUpdateEntry* entry = findUpdateEntry(target);
    if (!entry) {
        return;
    }
    // During a step the lists are being walked: the entry is skipped from now on and unlinked at the end.
    if (m_updateHashLocked) {
        if (!entry->markedForDeletion) {
            entry->markedForDeletion = true;
            ++m_cancelledUpdates;
        }
        return;
    }
    removeUpdateFromHash(entry);
}

void GxScheduler::unscheduleAllForTarget(GxObject* target) {
    if (!target) {
        return;
    }
    // Dropping the timers may give up the last reference; the scope keeps target alive until its
    // update entry has been dealt with too.
    GxDeferredReleases::Scope deferred(m_releases);
    if (GxTimerElement* element = findTimerElement(target)) {
        salvageCurrentTimer(element);
        objectArrayRemoveAll(element->timers);
        if (element == m_currentTarget) {
            m_currentTargetSalvaged = true;
        } else {
            removeHashElement(element);
        }
    }
    unscheduleUpdateForTarget(target);
}

void GxScheduler::unscheduleAll() {
    unscheduleAllWithMinPriority(kGxPrioritySystem);
}

void GxScheduler::unscheduleAllWithMinPriority(int minPriority) {
    GxDeferredReleases::Scope deferred(m_releases);
    // Each removal starts again from the head. The element whose timers are running stays in the table
    // (emptied, and freed after its pass), so after its turn it is stepped over.
    bool currentDone = false;
    GxTimerElement* element = m_hashForTimers;
    // With elements A, B, C and B running: A is removed, B is emptied and met again at the head, C
    // is reached through it and removed, and the last pass over B ends the loop.
    while (element) {
        const bool isCurrent = element == m_currentTarget;
        if (isCurrent && currentDone) {
            element = static_cast<GxTimerElement*>(element->hh.next);
            continue;
        }
        currentDone = currentDone || isCurrent;
        unscheduleAllForTarget(element->target);
        element = m_hashForTimers;
    }

    if (minPriority < 0) {
        unscheduleUpdatesOfList(m_updatesNegList, minPriority);
    }
    if (minPriority <= 0) {
        unscheduleUpdatesOfList(m_updates0List, minPriority);
    }
    unscheduleUpdatesOfList(m_updatesPosList, minPriority);
}

void GxScheduler::pauseTarget(GxObject* target) {
    setTargetPaused(target, true);
}

void GxScheduler::resumeTarget(GxObject* target) {
    setTargetPaused(target, false);
}

void GxScheduler::setTargetPaused(const GxObject* target, bool paused) {
    if (!target) {
        return;
    }
    if (GxTimerElement* element = findTimerElement(target)) {
        element->paused = paused;
    }
    if (GxUpdateEntry* entry = findUpdateEntry(target)) {
        entry->paused = paused;
    }
}

bool GxScheduler::isTargetPaused(const GxObject* target) const {
    if (const GxTimerElement* element = findTimerElement(target)) {
        return element->paused;
    }
    if (const GxUpdateEntry* entry = findUpdateEntry(target)) {
        return entry->paused;
    }
    return false;
}

void GxScheduler::update(float dt) {
    {
        GxDeferredReleases::Scope deferred(m_releases);
        m_updateHashLocked = true;
        // Scaled time also feeds the clock, so at a scale of 0.5 a queued delay of 1 second takes
        // 2 seconds of frames.
        if (m_timeScale != 1.0f) {
            dt *= m_timeScale;
        }
        updateTargets(dt);
        advanceTimers(dt);
        removeCancelledUpdates();
        // Both are reset before the scope ends, because the destructors it lets run may
        // unschedule: the lists are no longer being walked, so entries can go at once, and
        // m_currentTarget may name a freed element whose address a new one could get.
        m_updateHashLocked = false;
        m_currentTarget = nullptr;
    }
    // Only this thread writes the clock; queuing threads read it without the lock.
    m_accumulatedTime.store(m_accumulatedTime.load(std::memory_order_relaxed) + dt,
                            std::memory_order_relaxed);
    runDueFunctions();
}

void GxScheduler::performAfterDelay(std::function<void()> function, float delay) {
    const double due = m_accumulatedTime.load(std::memory_order_relaxed) + delay;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_functionQueue.push_back(QueueEntry{std::move(function), due});
}

void GxScheduler::updateTargets(float dt) {
    // The next link is taken before the call; entries cancelled meanwhile are only marked, never
    // unlinked, while the step runs.
    for (GxUpdateEntry** list : {&m_updatesNegList, &m_updates0List, &m_updatesPosList}) {
        for (GxUpdateEntry *entry = *list, *next = nullptr; entry; entry = next) {
            // An entry that a callback links directly behind the running one is therefore not
            // reached until the next step, while one added to a list not yet walked can still be
            // called in this step.
            next = entry->next;
            if (!entry->paused && !entry->markedForDeletion) {
                entry->target->update(dt);
            }
        }
    }
}

void GxScheduler::advanceTimers(float dt) {
    for (GxTimerElement* element = m_hashForTimers; element;) {
        m_currentTarget = element;
        m_currentTargetSalvaged = false;
        // Tested once per element: a callback that pauses its own target does not stop that
        // target's remaining timers in this step.
        if (!element->paused) {
            // By index and re-reading the count: callbacks may add or remove timers of this target.
            for (element->timerIndex = 0; element->timerIndex < static_cast<int>(element->timers->count);
                 ++element->timerIndex) {
                element->currentTimer = static_cast<GxTimer*>(element->timers->items[element->timerIndex]);
                element->currentTimerSalvaged = false;
                element->currentTimer->update(dt);
                if (element->currentTimerSalvaged) {
                    element->currentTimer->release();
                }
                element->currentTimer = nullptr;
            }
        }
        // Read after the callbacks, since they may remove the following element or add one at the
        // end, and before this element is freed.
        auto* next = static_cast<GxTimerElement*>(element->hh.next);
        if (m_currentTargetSalvaged && element->timers->count == 0) {
            removeHashElement(element);
        }
        element = next;
    }
}

void GxScheduler::removeCancelledUpdates() {
    if (m_cancelledUpdates == 0) {
        return;
    }
    for (GxUpdateEntry** list : {&m_updatesNegList, &m_updates0List, &m_updatesPosList}) {
        for (GxUpdateEntry *entry = *list, *next = nullptr; entry; entry = next) {
            next = entry->next;
            if (entry->markedForDeletion) {
                removeUpdateFromHash(entry);
            }
        }
    }
}

void GxScheduler::runQueuedFunctions() {
    runDueFunctions(true);
}

void GxScheduler::runDueFunctions(bool dueNow) {
    const double now = m_accumulatedTime.load(std::memory_order_relaxed);
    // The taken entries move to a local vector (keeping the spare one's capacity), so the lock is not
    // held while they run and a function may queue more, or even step the scheduler.
    std::vector<QueueEntry> due;
    due.swap(m_dueFunctions);
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Compacts in place and keeps the order: of due, waiting, waiting, due, the two waiting
        // entries move to slots 0 and 1 and kept ends at 2.
        size_t kept = 0;
        for (QueueEntry& entry : m_functionQueue) {
            // A function queued with delay 0 at clock 10 has dueTime 10, so a step runs it only
            // once the clock has passed 10, while dueNow takes it at 10.
            if (entry.dueTime < now || (dueNow && entry.dueTime == now)) {
                due.push_back(std::move(entry));
            } else {
                // Before the first due entry, kept is the entry's own slot, and moving a
                // std::function onto itself need not preserve it.
                if (&m_functionQueue[kept] != &entry) {
                    m_functionQueue[kept] = std::move(entry);
                }
                ++kept;
            }
        }
        m_functionQueue.resize(kept);
    }
    for (QueueEntry& entry : due) {
        entry.function();
    }
    due.clear();
    // A nested call may have put back a larger buffer already; the larger of the two is kept.
    if (m_dueFunctions.capacity() < due.capacity()) {
        m_dueFunctions.swap(due);
    }
}

GxTimerElement* GxScheduler::findTimerElement(const GxObject* target) const {
    GxTimerElement* element = nullptr;
    HASH_FIND_PTR(m_hashForTimers, &target, element);
    return element;
}

GxUpdateEntry* GxScheduler::findUpdateEntry(const GxObject* target) const {
    return m_updateTable.find(target);
}

void GxScheduler::priorityIn(GxUpdateEntry** list, GxUpdateEntry* entry) {
    entry->list = list;
    // After the last entry of the same priority, or else of the nearest lower one in the same list.
    const auto [last, isNew] = m_lastOfPriority.try_emplace(entry->priority, entry);
    GxUpdateEntry* after = nullptr;
    if (!isNew) {
        after = last->second;
        last->second = entry;
    } else if (last != m_lastOfPriority.begin() && std::prev(last)->second->list == list) {
        after = std::prev(last)->second;
    }
    DL_APPEND_ELEM(*list, after, entry);  // at the head when there is nothing to follow
}

void GxScheduler::appendIn(GxUpdateEntry** list, GxUpdateEntry* entry) {
    entry->list = list;
    DL_APPEND(*list, entry);
}

void GxScheduler::removeUpdateFromHash(GxUpdateEntry* entry) {
    GxObject* target = entry->target;
    if (entry->markedForDeletion) {
        --m_cancelledUpdates;
    }
    if (entry->list != &m_updates0List) {
        forgetLastOfPriority(entry);
    }
    DL_DELETE(*entry->list, entry);
    m_updateTable.erase(entry->target);
    std::free(entry);
    // Comes last, as it may run the target's destructor, which may call back into the scheduler;
    // by now no record of this entry is left.
    m_releases.release(target);
}

void GxScheduler::forgetLastOfPriority(GxUpdateEntry* entry) {
    auto last = m_lastOfPriority.find(entry->priority);
    // Removing the first of two entries of priority 5 changes nothing here; removing the second
    // makes the first the last again. A stale pointer would have priorityIn link a new entry
    // behind freed memory.
    if (last == m_lastOfPriority.end() || last->second != entry) {
        return;
    }
    // The head's prev link is the list's tail, so the head has no predecessor of its own.
    GxUpdateEntry* previous = entry == *entry->list ? nullptr : entry->prev;
    if (previous && previous->priority == entry->priority) {
        last->second = previous;
    } else {
        m_lastOfPriority.erase(last);
    }
}

void GxScheduler::removeHashElement(GxTimerElement* element) {
    GxObject* target = element->target;
    objectArrayFree(element->timers);
    HASH_DEL(m_hashForTimers, element);
    std::free(element);
    m_releases.release(target);
}

void GxScheduler::salvageCurrentTimer(GxTimerElement* element) {
    // The timer whose callback is running stays alive until the callback returns.
    if (element->currentTimer && !element->currentTimerSalvaged) {
        element->currentTimer->retain();
        element->currentTimerSalvaged = true;
    }
}

void GxScheduler::unscheduleUpdatesOfList(GxUpdateEntry* list, int minPriority) {
    for (GxUpdateEntry *entry = list, *next = nullptr; entry; entry = next) {
        // Unscheduling may free the entry, so its link is read first; the caller's scope holds
        // back target destructors that could remove the next one.
        next = entry->next;
        if (entry->priority >= minPriority) {
            unscheduleUpdateForTarget(entry->target);
        }
    }
}

}  // namespace gx
