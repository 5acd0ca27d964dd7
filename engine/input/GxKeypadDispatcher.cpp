/*
 * Keeps one handler per delegate in an array sorted by ascending priority. Adding finds the place
 * by a scan, and removing drops the handler and with it the reference to the delegate's object.
 */
#include "engine/input/GxKeypadDispatcher.h"

#include "engine/base/GxArray.h"
#include "engine/input/GxKeypadDelegate.h"
#include "engine/input/GxKeypadHandler.h"

namespace gx {

GxKeypadDispatcher::GxKeypadDispatcher() {
    m_delegates = GxArray::create();
    m_delegates->retain();
}

GxKeypadDispatcher::~GxKeypadDispatcher() {
    // Emptied while the member still points at it: delegates released here may unregister themselves
    // from their destructors.
    m_delegates->removeAllObjects();
    gxReleaseNull(m_delegates);
}

void GxKeypadDispatcher::addDelegate(GxKeypadDelegate* delegate) {
    if (delegate) {
        forceAddKeypadDelegate(delegate);
    }
}

void GxKeypadDispatcher::removeDelegate(GxKeypadDelegate* delegate) {
    if (delegate) {
        forceRemoveKeypadDelegate(delegate);
    }
}

void GxKeypadDispatcher::forceAddKeypadDelegate(GxKeypadDelegate* delegate) {
    GxKeypadHandler* handler = GxKeypadHandler::handlerWithDelegate(delegate);
    if (!handler) {
        return;
    }
    // The index is the number of delegates with a strictly lower priority. With 1, 1, 3
    // registered, a new 1 goes to index 0 and a new 3 to index 2, before the old 3. Priorities are
    // read just at insertion, so a later change does not reorder the array.
    const int priority = delegate->getKeypadPriority();
    unsigned int index = 0;
    for (auto* existing : GxArrayOf<GxKeypadHandler>(m_delegates)) {
        if (existing->getDelegate() == delegate) {
            return;
        }
        if (existing->getDelegate()->getKeypadPriority() < priority) {
            ++index;
        }
    }
    m_delegates->insertObject(handler, index);
}

void GxKeypadDispatcher::forceRemoveKeypadDelegate(GxKeypadDelegate* delegate) {
    const unsigned int n = m_delegates->count();
    for (unsigned int i = 0; i < n; ++i) {
        if (static_cast<GxKeypadHandler*>(m_delegates->objectAtIndex(i))->getDelegate() == delegate) {
            m_delegates->removeObjectAtIndex(i);
            // Returning at once matters: n no longer fits the shortened array, and there is no
            // second handler for the delegate.
            return;
        }
    }
}

}  // namespace gx
