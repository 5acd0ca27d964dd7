#pragma once

#include "engine/base/GxObject.h"
#include "engine/base/GxSelectors.h"

namespace gx {

class GxArray;
class GxNotificationObserver;

// A process-wide registry of observers by notification name, so that objects reach each other without
// holding references. Targets are not retained: a target removes its observers before it goes, and a
// removal takes effect at once, also for a post that is running. Main thread only.
class GxNotificationCenter : public GxObject {
public:
    static GxNotificationCenter* sharedNotificationCenter();
    static void purgeNotificationCenter();

    GxNotificationCenter();
    ~GxNotificationCenter() override;

    // Does nothing when target already observes name, whatever the selector or object; a null target,
    // selector or name is not registered. object filters the senders (null: any sender).
    void addObserver(GxObject* target, GxCallFuncOSelector selector, const char* name, GxObject* object);
    // Removes target's observer of name, if any.
    void removeObserver(GxObject* target, const char* name);
    // Removes every observer of target; answers how many there were.
    int removeAllObservers(GxObject* target);

    // Calls the observers of name, in registration order, whose object is object, or is null, or that
    // are reached by a null object. Observers added meanwhile wait for the next post.
    void postNotification(const char* name, GxObject* object);
    void postNotification(const char* name);

private:
    bool observerExisted(GxObject* target, const char* name) const;
    GxNotificationObserver* findObserver(const GxObject* target, const char* name) const;
    void detach(GxNotificationObserver* observer);

    GxArray* m_observers;
};

}  // namespace gx
