#include "engine/input/GxTouchDispatcher.h"

#include <algorithm>

#include "engine/base/GxArray.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxSet.h"
#include "engine/input/GxStandardTouchHandler.h"
#include "engine/input/GxTargetedTouchHandler.h"
#include "engine/input/GxTouch.h"

namespace gx {

namespace {

constexpr unsigned int kTargetedCapacity = 8;
constexpr unsigned int kStandardCapacity = 4;
constexpr unsigned int kToAddCapacity = 8;

// Owning copies of a list's members: whatever delegates do to the lists during a walk, or whatever a
// released handler's delegate does from its destructor, the walk only sees live objects.
std::vector<GxRetainRef> snapshot(const GxArray* list) {
    std::vector<GxRetainRef> members;
    members.reserve(list->count());
    for (GxObject* member : *list) {
        members.emplace_back(member);
    }
    return members;
}

int indexOfDelegate(const GxArray* list, const GxTouchDelegate* delegate) {
    const unsigned int n = list->count();
    for (unsigned int i = 0; i < n; ++i) {
        if (static_cast<GxTouchHandler*>(list->objectAtIndex(i))->getDelegate() == delegate) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void removeFirstHandlerOf(GxArray* list, const GxTouchDelegate* delegate) {
    const int index = indexOfDelegate(list, delegate);
    if (index >= 0) {
        list->removeObjectAtIndex(static_cast<unsigned int>(index));
    }
}

// Empties a list so that delegates destroyed by the release find it already empty and consistent.
void emptyList(GxArray* list) {
    std::vector<GxRetainRef> doomed = snapshot(list);
    list->removeAllObjects();
    doomed.clear();
}

}  // namespace

GxTouchDispatcher::~GxTouchDispatcher() {
    // Delegates released here may unregister themselves from their destructors: the lists must still
    // exist, and be empty, when they do.
    if (m_targetedHandlers) {
        forceRemoveAllDelegates();
        emptyList(m_handlersToAdd);
    }
    m_delegatesToRemove.clear();
    gxReleaseNull(m_targetedHandlers);
    gxReleaseNull(m_standardHandlers);
    gxReleaseNull(m_handlersToAdd);
}

bool GxTouchDispatcher::init() {
    gxAssignRetained(m_targetedHandlers, GxArray::createWithCapacity(kTargetedCapacity));
    gxAssignRetained(m_standardHandlers, GxArray::createWithCapacity(kStandardCapacity));
    gxAssignRetained(m_handlersToAdd, GxArray::createWithCapacity(kToAddCapacity));
    m_delegatesToRemove.clear();
    m_dispatchEvents = true;
    m_touchMovesSuppressed = false;
    m_lockDepth = 0;
    m_toAdd = false;
    m_toRemove = false;
    m_toQuit = false;
    m_toCancel = false;
    return true;
}

// Registration

void GxTouchDispatcher::addStandardDelegate(GxTouchDelegate* delegate, int priority) {
    if (GxTouchHandler* handler = GxStandardTouchHandler::handlerWithDelegate(delegate, priority)) {
        addHandler(handler, m_standardHandlers);
    }
}

void GxTouchDispatcher::addTargetedDelegate(GxTouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (GxTouchHandler* handler =
            GxTargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches)) {
        addHandler(handler, m_targetedHandlers);
    }
}

void GxTouchDispatcher::addHandler(GxTouchHandler* handler, GxArray* list) {
    if (!isLocked()) {
        forceAddHandler(handler, list);
        return;
    }
    // Re-adding a delegate that asked to leave during this dispatch only withdraws the request: it keeps
    // the registration it has.
    auto pending = std::find(m_delegatesToRemove.begin(), m_delegatesToRemove.end(), handler->getDelegate());
    if (pending != m_delegatesToRemove.end()) {
        m_delegatesToRemove.erase(pending);
        return;
    }
    m_handlersToAdd->addObject(handler);
    m_toAdd = true;
}

void GxTouchDispatcher::removeDelegate(GxTouchDelegate* delegate) {
    if (!delegate) {
        return;
    }
    if (!isLocked()) {
        forceRemoveDelegate(delegate);
        return;
    }
    cancelPendingAdds(delegate);
    // Only a registered delegate is queued: a stale name could otherwise match a later delegate that
    // happens to reuse the address.
    if (findHandler(delegate) && std::find(m_delegatesToRemove.begin(), m_delegatesToRemove.end(),
                                           delegate) == m_delegatesToRemove.end()) {
        m_delegatesToRemove.push_back(delegate);
        m_toRemove = true;
    }
}

void GxTouchDispatcher::cancelClaimedTouches() {
    if (isLocked()) {
        m_toCancel = true;
        return;
    }
    forceCancelClaimedTouches();
}

void GxTouchDispatcher::removeAllDelegates() {
    if (isLocked()) {
        m_toQuit = true;
        return;
    }
    forceRemoveAllDelegates();
}

GxTouchHandler* GxTouchDispatcher::findHandler(GxTouchDelegate* delegate) const {
    for (const GxArray* list : {m_targetedHandlers, m_standardHandlers}) {
        const int index = indexOfDelegate(list, delegate);
        if (index >= 0) {
            return static_cast<GxTouchHandler*>(list->objectAtIndex(static_cast<unsigned int>(index)));
        }
    }
    return nullptr;
}

void GxTouchDispatcher::setPriority(int priority, GxTouchDelegate* delegate) {
    GxTouchHandler* handler = findHandler(delegate);
    if (!handler || handler->getPriority() == priority) {
        return;
    }
    handler->setPriority(priority);
    rearrangeHandlers(m_targetedHandlers);
    rearrangeHandlers(m_standardHandlers);
}

void GxTouchDispatcher::forceAddHandler(GxTouchHandler* handler, GxArray* list) {
    unsigned int index = 0;
    for (GxObject* member : *list) {
        auto* existing = static_cast<GxTouchHandler*>(member);
        if (existing->getDelegate() == handler->getDelegate()) {
            return;
        }
        if (existing->getPriority() < handler->getPriority()) {
            ++index;
        }
    }
    list->insertObject(handler, index);
}

void GxTouchDispatcher::forceRemoveDelegate(GxTouchDelegate* delegate) {
    removeFirstHandlerOf(m_standardHandlers, delegate);
    removeFirstHandlerOf(m_targetedHandlers, delegate);
}

void GxTouchDispatcher::forceRemoveAllDelegates() {
    emptyList(m_standardHandlers);
    emptyList(m_targetedHandlers);
}

void GxTouchDispatcher::cancelPendingAdds(GxTouchDelegate* delegate) {
    for (unsigned int i = m_handlersToAdd->count(); i-- > 0;) {
        if (static_cast<GxTouchHandler*>(m_handlersToAdd->objectAtIndex(i))->getDelegate() == delegate) {
            m_handlersToAdd->removeObjectAtIndex(i);
        }
    }
}

void GxTouchDispatcher::rearrangeHandlers(GxArray* list) {
    std::vector<GxRetainRef> ordered = snapshot(list);
    std::stable_sort(ordered.begin(), ordered.end(), [](const GxRetainRef& a, const GxRetainRef& b) {
        return static_cast<GxTouchHandler*>(a.get())->getPriority() <
               static_cast<GxTouchHandler*>(b.get())->getPriority();
    });
    list->removeAllObjects();
    for (const GxRetainRef& handler : ordered) {
        list->addObject(handler.get());
    }
}

// Dispatch

void GxTouchDispatcher::touchesBegan(GxSet* touches, GxEvent* event) {
    if (m_dispatchEvents) {
        this->touches(touches, event, kPhaseBegan);
    }
}

void GxTouchDispatcher::touchesMoved(GxSet* touches, GxEvent* event) {
    if (m_dispatchEvents && !m_touchMovesSuppressed) {
        this->touches(touches, event, kPhaseMoved);
    }
}

void GxTouchDispatcher::touchesEnded(GxSet* touches, GxEvent* event) {
    if (m_dispatchEvents) {
        this->touches(touches, event, kPhaseEnded);
    }
}

void GxTouchDispatcher::touchesCancelled(GxSet* touches, GxEvent* event) {
    if (m_dispatchEvents) {
        this->touches(touches, event, kPhaseCancelled);
    }
}

void GxTouchDispatcher::touches(GxSet* touches, GxEvent* event, Phase phase) {
    if (!touches) {
        return;
    }
    asDispatch([&] {
        // The caller's set is walked from a copy of its members: a delegate may end the touches or
        // hand the set on while the walk is under way.
        const GxRetainRef keepTouches(touches);
        const bool hasTargeted = m_targetedHandlers->count() > 0;
        const bool hasStandard = m_standardHandlers->count() > 0;
        // Swallowed touches are taken out of a copy only when standard delegates are there to miss them.
        const bool copied = hasTargeted && hasStandard;
        GxSet* unswallowed = copied ? touches->mutableCopy() : touches;
        const GxRetainRef keepUnswallowed(unswallowed);
        if (copied) {
            unswallowed->release();
        }
        if (hasTargeted) {
            dispatchTargeted(touches, unswallowed, copied, event, phase);
        }
        if (hasStandard && unswallowed->count() > 0) {
            dispatchStandard(unswallowed, event, phase);
        }
    });
}

void GxTouchDispatcher::dispatchTargeted(GxSet* touches, GxSet* unswallowed, bool unswallowedIsCopy,
                                         GxEvent* event, Phase phase) {
    const std::vector<GxRetainRef> handlers = snapshot(m_targetedHandlers);
    const std::vector<GxRetainRef> order(touches->begin(), touches->end());
    for (const GxRetainRef& touchRef : order) {
        auto* touch = static_cast<GxTouch*>(touchRef.get());
        for (const GxRetainRef& handlerRef : handlers) {
            auto* handler = static_cast<GxTargetedTouchHandler*>(handlerRef.get());
            GxTouchDelegate* delegate = handler->getDelegate();
            GxSet* claimed = handler->getClaimedTouches();
            if (phase == kPhaseBegan) {
                if (!delegate->touchBegan(touch, event)) {
                    continue;
                }
                claimed->addObject(touch);
            } else {
                if (!claimed->containsObject(touch)) {
                    continue;
                }
                if (phase == kPhaseMoved) {
                    delegate->touchMoved(touch, event);
                } else if (phase == kPhaseEnded) {
                    delegate->touchEnded(touch, event);
                    claimed->removeObject(touch);
                } else {
                    delegate->touchCancelled(touch, event);
                    claimed->removeObject(touch);
                }
            }
            if (handler->isSwallowsTouches()) {
                if (unswallowedIsCopy) {
                    unswallowed->removeObject(touch);
                }
                break;
            }
        }
    }
}

void GxTouchDispatcher::dispatchStandard(GxSet* touches, GxEvent* event, Phase phase) {
    const std::vector<GxRetainRef> handlers = snapshot(m_standardHandlers);
    for (const GxRetainRef& handlerRef : handlers) {
        GxTouchDelegate* delegate = static_cast<GxTouchHandler*>(handlerRef.get())->getDelegate();
        switch (phase) {
            case kPhaseBegan:
                delegate->touchesBegan(touches, event);
                break;
            case kPhaseMoved:
                delegate->touchesMoved(touches, event);
                break;
            case kPhaseEnded:
                delegate->touchesEnded(touches, event);
                break;
            case kPhaseCancelled:
                delegate->touchesCancelled(touches, event);
                break;
        }
    }
}

void GxTouchDispatcher::applyPendingChanges() {
    // Each batch is taken out before it is applied: a delegate destroyed by its removal may register
    // or unregister from its destructor, and those calls act at once on consistent lists.
    if (m_toRemove) {
        m_toRemove = false;
        std::vector<GxTouchDelegate*> leaving;
        leaving.swap(m_delegatesToRemove);
        for (GxTouchDelegate* delegate : leaving) {
            forceRemoveDelegate(delegate);
        }
    }
    // After the removals: a delegate that left during the dispatch has already gone from the scene.
    if (m_toCancel) {
        m_toCancel = false;
        forceCancelClaimedTouches();
    }
    if (m_toAdd) {
        m_toAdd = false;
        const std::vector<GxRetainRef> arriving = snapshot(m_handlersToAdd);
        m_handlersToAdd->removeAllObjects();
        for (const GxRetainRef& handlerRef : arriving) {
            auto* handler = static_cast<GxTouchHandler*>(handlerRef.get());
            const bool targeted = dynamic_cast<GxTargetedTouchHandler*>(handler) != nullptr;
            forceAddHandler(handler, targeted ? m_targetedHandlers : m_standardHandlers);
        }
    }
    if (m_toQuit) {
        m_toQuit = false;
        forceRemoveAllDelegates();
    }
}

void GxTouchDispatcher::forceCancelClaimedTouches() {
    // Counts as a dispatch: what the cancelled delegates register or unregister waits for its end.
    asDispatch([this] {
        for (const GxRetainRef& handlerRef : snapshot(m_targetedHandlers)) {
            auto* handler = static_cast<GxTargetedTouchHandler*>(handlerRef.get());
            GxSet* claimed = handler->getClaimedTouches();
            const std::vector<GxRetainRef> touches(claimed->begin(), claimed->end());
            for (const GxRetainRef& touch : touches) {
                handler->getDelegate()->touchCancelled(static_cast<GxTouch*>(touch.get()), nullptr);
                claimed->removeObject(touch.get());
            }
        }
    });
}

}  // namespace gx
