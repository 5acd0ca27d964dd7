#pragma once

#include <string>

#include "engine/base/GxObject.h"
#include "engine/base/GxSelectors.h"

namespace gx {

// One registration with the notification centre: a target's selector for a notification name, and an
// optional sender filter. Neither the target nor the filter object is retained.
class GxNotificationObserver : public GxObject {
public:
    GxNotificationObserver(GxObject* target, GxCallFuncOSelector selector, const char* name,
                           GxObject* object);

    // Calls the target's selector with object, or with the observer's own object when object is null.
    // Does nothing once the observer is removed from the centre (its target is then null).
    void performSelector(GxObject* object);

    virtual GxObject* getTarget() const { return m_target; }
    virtual GxCallFuncOSelector getSelector() const { return m_selector; }
    virtual const char* getName() const { return m_name.c_str(); }
    virtual GxObject* getObject() const { return m_object; }
    virtual int getHandler() const { return m_handler; }
    virtual void setHandler(int handler) { m_handler = handler; }

private:
    friend class GxNotificationCenter;

    GxObject* m_target;
    GxCallFuncOSelector m_selector;
    std::string m_name;
    GxObject* m_object;
    int m_handler = 0;
};

}  // namespace gx
