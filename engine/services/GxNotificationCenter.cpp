/*
 * Keeps one array of observers in registration order and finds them by walking it. Adding refuses
 * a target and name pair that is already present. Removing clears the observer's target and then
 * takes it out of the array, while posting walks a copy of the array; the cleared target is what
 * stops a post that still holds a removed observer. The shared instance is made on first use and
 * lasts until the purge.
 */
#include "engine/services/GxNotificationCenter.h"

#include <cstring>

#include "engine/base/GxArray.h"
#include "engine/services/GxNotificationObserver.h"
#include "engine/services/GxScriptEngineManager.h"

namespace gx {

namespace {
GxNotificationCenter* s_sharedNotificationCenter = nullptr;

// Compares the text, not the pointers, so equal names held in different buffers match. Neither
// name may be null, which is why the public methods test name before they get here.
bool sameName(const GxNotificationObserver* observer, const char* name) {
    return std::strcmp(observer->getName(), name) == 0;
}
}  // namespace

GxNotificationCenter* GxNotificationCenter::sharedNotificationCenter() {
    if (!s_sharedNotificationCenter) {
        s_sharedNotificationCenter = new GxNotificationCenter;
    }
    return s_sharedNotificationCenter;
}

// With the pointer null again, the next sharedNotificationCenter call builds a new centre without
// the earlier observers.
void GxNotificationCenter::purgeNotificationCenter() {
    gxReleaseNull(s_sharedNotificationCenter);
}

GxNotificationCenter::GxNotificationCenter() : m_observers(GxArray::createWithCapacity(3)) {
    // Pairs with the release in the destructor and keeps the array for as long as the centre
    // lives.
    m_observers->retain();
}

GxNotificationCenter::~GxNotificationCenter() {
    m_observers->release();
}

void GxNotificationCenter::addObserver(GxObject* target, GxCallFuncOSelector selector, const char* name,
                                       GxObject* object) {
    // The null tests come first because observerExisted reads the name's characters.
    if (!target || !selector || !name || observerExisted(target, name)) {
        return;
    }
    auto* observer = new GxNotificationObserver(target, selector, name, object);
    m_observers->addObject(observer);
    observer->release();
}

void GxNotificationCenter::removeObserver(GxObject* target, const char* name) {
    if (!name) {
        return;
    }
    if (GxNotificationObserver* observer = findObserver(target, name)) {
        // Detaching comes first: taking the observer out of the array may free it.
        detach(observer);
        m_observers->removeObject(observer);
    }
}

int GxNotificationCenter::removeAllObservers(GxObject* target) {
    // The matches are collected first, so m_observers does not change under its own walk. With
    // five observers, three of them for target, the answer is 3 and two stay registered.
    auto* removed = new GxArray;
    for (GxNotificationObserver* observer : GxArrayOf<GxNotificationObserver>(m_observers)) {
        if (observer->getTarget() == target) {
            removed->addObject(observer);
        }
    }
    for (GxNotificationObserver* observer : GxArrayOf<GxNotificationObserver>(removed)) {
        detach(observer);
    }
    m_observers->removeObjectsFromArray(removed);
    const int count = static_cast<int>(removed->count());
    removed->release();
    return count;
}

void GxNotificationCenter::postNotification(const char* name, GxObject* object) {
    if (!name) {
        return;
    }
    // A snapshot keeps the walk steady while observers are added or removed by the callbacks; it also
    // keeps removed observers alive, and their cleared target keeps them silent.
    auto* snapshot = new GxArray(m_observers->count());
    snapshot->addObjectsFromArray(m_observers);
    for (GxNotificationObserver* observer : GxArrayOf<GxNotificationObserver>(snapshot)) {
        if (!sameName(observer, name)) {
            continue;
        }
        GxObject* filter = observer->getObject();
        // Skips only when both are set and differ: filter A with object B is skipped, while filter
        // A with null, or no filter with B, goes through.
        if (filter != object && filter && object) {
            continue;
        }
        // A non-zero handler takes the script path in place of the selector, even when no engine
        // is bound.
        if (observer->getHandler() != 0) {
            if (GxScriptEngineProtocol* engine = GxScriptEngineManager::sharedManager()->getScriptEngine()) {
                engine->executeNotificationEvent(this, name);
            }
        } else {
            observer->performSelector(object);
        }
    }
    snapshot->release();
}

void GxNotificationCenter::postNotification(const char* name) {
    postNotification(name, nullptr);
}

bool GxNotificationCenter::observerExisted(GxObject* target, const char* name) const {
    return findObserver(target, name) != nullptr;
}

GxNotificationObserver* GxNotificationCenter::findObserver(const GxObject* target, const char* name) const {
    for (GxNotificationObserver* observer : GxArrayOf<GxNotificationObserver>(m_observers)) {
        if (observer->getTarget() == target && sameName(observer, name)) {
            return observer;
        }
    }
    return nullptr;
}

void GxNotificationCenter::detach(GxNotificationObserver* observer) {
    observer->m_target = nullptr;
}

}  // namespace gx
