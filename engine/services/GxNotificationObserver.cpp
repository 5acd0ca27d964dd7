/*
 * Stores one registration and turns a posted object into a member function call on its target.
 */
#include "engine/services/GxNotificationObserver.h"

namespace gx {

// A null name becomes empty text, since std::string cannot be built from null.
GxNotificationObserver::GxNotificationObserver(GxObject* target, GxCallFuncOSelector selector,
                                               const char* name, GxObject* object)
    : m_target(target), m_selector(selector), m_name(name ? name : ""), m_object(object) {}

void GxNotificationObserver::performSelector(GxObject* object) {
    if (m_target && m_selector) {
        (m_target->*m_selector)(object ? object : m_object);
    }
}

}  // namespace gx
