#include "engine/input/GxTouchDispatcher.h"

#include <algorithm>
#include <typeinfo>

#include "engine/base/GxArray.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxSet.h"
#include "engine/input/GxStandardTouchHandler.h"
#include "engine/input/GxTargetedTouchHandler.h"
#include "engine/input/GxTouch.h"

namespace gx {

namespace {

// Ended registrations kept for reuse, at most: more than a screen of touchable cells.
constexpr std::size_t kMostSpares = 256;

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

// Empties an array so that delegates destroyed by the release find it already empty and consistent.
void emptyArray(GxArray* list) {
    std::vector<GxRetainRef> doomed = snapshot(list);
    list->removeAllObjects();
    doomed.clear();
}

int priorityOf(const GxRetainRef& handler) {
    return static_cast<const GxTouchHandler*>(handler.get())->getPriority();
}

}  // namespace

GxTouchDispatcher::~GxTouchDispatcher() {
    // Delegates released here may unregister themselves from their destructors: the lists must still
    // exist, and be empty, when they do.
    forceRemoveAllDelegates();
    if (m_handlersToAdd) {
        emptyArray(m_handlersToAdd);
    }
    m_delegatesToRemove.clear();
    gxReleaseNull(m_handlersToAdd);
}

bool GxTouchDispatcher::init() {
    forceRemoveAllDelegates();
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
    std::vector<GxRetainRef>& spares = m_targetedHandlers.spareHandlers;
    if (!spares.empty()) {
        const GxRetainRef spare = std::move(spares.back());
        spares.pop_back();
        auto* handler = static_cast<GxTargetedTouchHandler*>(spare.get());
        if (handler->initWithDelegate(delegate, priority, swallowsTouches)) {
            addHandler(handler, m_targetedHandlers);
        }
        return;
    }
    if (GxTouchHandler* handler =
            GxTargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches)) {
        addHandler(handler, m_targetedHandlers);
    }
}

void GxTouchDispatcher::addHandler(GxTouchHandler* handler, HandlerList& list) {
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
    if (GxTouchHandler* targeted = handlerIn(m_targetedHandlers, delegate)) {
        return targeted;
    }
    return handlerIn(m_standardHandlers, delegate);
}

std::vector<GxRetainRef> GxTouchDispatcher::servingOrder(const HandlerList& list) {
    std::vector<GxRetainRef> handlers;
    handlers.reserve(list.size);
    for (const auto& [priority, run] : list.runs) {
        handlers.insert(handlers.end(), run.rbegin(), run.rend());
    }
    return handlers;
}

GxTouchHandler* GxTouchDispatcher::handlerIn(const HandlerList& list, const GxTouchDelegate* delegate) {
    const auto found = list.byDelegate.find(delegate);
    return found == list.byDelegate.end() ? nullptr : found->second;
}

void GxTouchDispatcher::removeHandlerOf(HandlerList& list, const GxTouchDelegate* delegate) {
    GxTouchHandler* handler = handlerIn(list, delegate);
    if (!handler) {
        return;
    }
    if (list.spareNodes.size() < kMostSpares) {
        list.spareNodes.push_back(list.byDelegate.extract(delegate));
    } else {
        list.byDelegate.erase(delegate);
    }
    // Its priority's run, else (a priority changed on the handler behind the dispatcher's back) any.
    const auto isHandler = [handler](const GxRetainRef& member) { return member.get() == handler; };
    const auto holds = [&isHandler](const std::vector<GxRetainRef>& handlers) {
        return std::any_of(handlers.begin(), handlers.end(), isHandler);
    };
    auto run = list.runs.find(handler->getPriority());
    if (run == list.runs.end() || !holds(run->second)) {
        run = std::find_if(list.runs.begin(), list.runs.end(),
                           [&](const auto& entry) { return holds(entry.second); });
    }
    if (run == list.runs.end()) {
        return;
    }
    std::vector<GxRetainRef>& handlers = run->second;
    const auto place = std::find_if(handlers.begin(), handlers.end(), isHandler);
    // Released once the list is consistent again: the delegate's destructor may call back.
    GxRetainRef doomed = std::move(*place);
    handlers.erase(place);
    --list.size;
    // A handler only this list held goes to the spares, its delegate let go once the list is consistent.
    auto* targeted = dynamic_cast<GxTargetedTouchHandler*>(doomed.get());
    if (targeted && typeid(*targeted) == typeid(GxTargetedTouchHandler) && targeted->retainCount() == 1 &&
        targeted->getClaimedTouches()->count() == 0 && list.spareHandlers.size() < kMostSpares) {
        list.spareHandlers.push_back(std::move(doomed));
        targeted->letGoOfDelegate();
    }
}

// Empties a list so that delegates destroyed by the release find it already empty and consistent.
void GxTouchDispatcher::emptyList(HandlerList& list) {
    std::map<int, std::vector<GxRetainRef>> doomed;
    doomed.swap(list.runs);
    list.byDelegate.clear();
    list.size = 0;
    doomed.clear();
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

void GxTouchDispatcher::forceAddHandler(GxTouchHandler* handler, HandlerList& list) {
    // One registration per delegate and list: a second one keeps the first.
    if (list.byDelegate.count(handler->getDelegate()) != 0) {
        return;
    }
    if (list.spareNodes.empty()) {
        list.byDelegate.emplace(handler->getDelegate(), handler);
    } else {
        HandlerList::ByDelegate::node_type node = std::move(list.spareNodes.back());
        list.spareNodes.pop_back();
        node.key() = handler->getDelegate();
        node.mapped() = handler;
        list.byDelegate.insert(std::move(node));
    }
    // The newest of its priority: served before every handler of equal or higher priority.
    list.runs[handler->getPriority()].emplace_back(handler);
    ++list.size;
}

void GxTouchDispatcher::forceRemoveDelegate(GxTouchDelegate* delegate) {
    removeHandlerOf(m_standardHandlers, delegate);
    removeHandlerOf(m_targetedHandlers, delegate);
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

void GxTouchDispatcher::rearrangeHandlers(HandlerList& list) {
    // A stable sort of the serving order: equal priorities keep the order they are served in.
    std::vector<GxRetainRef> ordered = servingOrder(list);
    std::stable_sort(ordered.begin(), ordered.end(), [](const GxRetainRef& a, const GxRetainRef& b) {
        return priorityOf(a) < priorityOf(b);
    });
    list.runs.clear();
    for (auto handler = ordered.rbegin(); handler != ordered.rend(); ++handler) {
        list.runs[priorityOf(*handler)].push_back(*handler);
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
        const bool hasTargeted = m_targetedHandlers.size > 0;
        const bool hasStandard = m_standardHandlers.size > 0;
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
    const std::vector<GxRetainRef> handlers = servingOrder(m_targetedHandlers);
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
    const std::vector<GxRetainRef> handlers = servingOrder(m_standardHandlers);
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
        for (const GxRetainRef& handlerRef : servingOrder(m_targetedHandlers)) {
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
