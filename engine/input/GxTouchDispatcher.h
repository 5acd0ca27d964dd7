#pragma once

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/GxObject.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/EGLTouchDelegate.h"
#include "engine/input/GxTouchDelegate.h"

namespace gx {

class GxArray;
class GxTouchHandler;

// Hands the GL view's touches to registered delegates in ascending priority: targeted delegates one
// touch at a time (claiming, swallowing), then standard delegates with the touches nobody swallowed.
// Registration changes made by delegates while touches are dispatched take effect when the dispatch
// ends. Main thread only.
class GxTouchDispatcher : public GxObject, public EGLTouchDelegate {
public:
    GxTouchDispatcher() = default;
    // Owns its handler arrays: never copied.
    GxTouchDispatcher(const GxTouchDispatcher&) = delete;
    GxTouchDispatcher& operator=(const GxTouchDispatcher&) = delete;
    ~GxTouchDispatcher() override;

    bool init();

    void addStandardDelegate(GxTouchDelegate* delegate, int priority);
    void addTargetedDelegate(GxTouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(GxTouchDelegate* delegate);
    void removeAllDelegates();
    // The delegate's targeted handler, else its standard one, else null.
    GxTouchHandler* findHandler(GxTouchDelegate* delegate) const;
    void setPriority(int priority, GxTouchDelegate* delegate);

    // Off drops every phase of every touch (claims made earlier are kept).
    void setDispatchEvents(bool dispatchEvents) { m_dispatchEvents = dispatchEvents; }
    bool isDispatchEvents() const { return m_dispatchEvents; }
    // Every touch a targeted delegate has claimed gets touchCancelled (with a null event) and leaves the
    // claim, so its later phases reach nobody: for whoever switches dispatch off while fingers are down,
    // which would otherwise leave the claimers waiting for ends that never come. Whatever dispatch is set
    // to. Asked during a dispatch, it waits for the outermost one to end, like registration changes.
    void cancelClaimedTouches();

    void touchesBegan(GxSet* touches, GxEvent* event) override;
    void touchesMoved(GxSet* touches, GxEvent* event) override;
    void touchesEnded(GxSet* touches, GxEvent* event) override;
    void touchesCancelled(GxSet* touches, GxEvent* event) override;
    // While on, moves are dropped; beginnings, ends and cancellations still go through.
    virtual void setTouchMoveSuppressed(bool suppressed) { m_touchMovesSuppressed = suppressed; }

private:
    enum Phase { kPhaseBegan = 0, kPhaseMoved = 1, kPhaseEnded = 2, kPhaseCancelled = 3 };

    bool isLocked() const { return m_lockDepth > 0; }
    // Runs work as one dispatch: registration changes made meanwhile wait until the outermost ends.
    template <class Work>
    void asDispatch(Work&& work) {
        ++m_lockDepth;
        work();
        --m_lockDepth;
        if (!isLocked()) {
            applyPendingChanges();
        }
    }
    void touches(GxSet* touches, GxEvent* event, Phase phase);
    void dispatchTargeted(GxSet* touches, GxSet* unswallowed, bool unswallowedIsCopy, GxEvent* event,
                          Phase phase);
    void dispatchStandard(GxSet* touches, GxEvent* event, Phase phase);
    void applyPendingChanges();
    void forceCancelClaimedTouches();

    // The handlers of one kind (targeted or standard): each priority's in the order they registered, the
    // oldest first, served in the reverse (newest first), lower priorities before higher ones; and the
    // handler of each delegate. A registration is a look-up and an append to its priority's run, however
    // many handlers a screen of touchable cells has registered before it.
    // Ended registrations leave behind what the next one can take (handlers nobody else holds, the
    // look-up's nodes, their priority's run, emptied), so a delegate that leaves and comes back every
    // frame (a table's reused cell) registers without allocating.
    struct HandlerList {
        using ByDelegate = std::unordered_map<const GxTouchDelegate*, GxTouchHandler*>;
        std::map<int, std::vector<GxRetainRef>> runs;
        ByDelegate byDelegate;
        std::size_t size = 0;
        std::vector<GxRetainRef> spareHandlers;
        std::vector<ByDelegate::node_type> spareNodes;
    };
    // Owning copies of the list's handlers in serving order.
    static std::vector<GxRetainRef> servingOrder(const HandlerList& list);
    static GxTouchHandler* handlerIn(const HandlerList& list, const GxTouchDelegate* delegate);
    static void removeHandlerOf(HandlerList& list, const GxTouchDelegate* delegate);
    static void emptyList(HandlerList& list);

    void addHandler(GxTouchHandler* handler, HandlerList& list);
    static void forceAddHandler(GxTouchHandler* handler, HandlerList& list);
    void forceRemoveDelegate(GxTouchDelegate* delegate);
    void forceRemoveAllDelegates();
    void cancelPendingAdds(GxTouchDelegate* delegate);
    static void rearrangeHandlers(HandlerList& list);

    HandlerList m_targetedHandlers;
    HandlerList m_standardHandlers;
    GxArray* m_handlersToAdd = nullptr;
    // Plain pointers: each names a delegate whose handler (and so whose object) is still registered.
    std::vector<GxTouchDelegate*> m_delegatesToRemove;
    bool m_touchMovesSuppressed = false;
    // A depth rather than a flag: a delegate that feeds touches back in must not have the inner
    // dispatch apply changes under the outer one's walk.
    unsigned int m_lockDepth = 0;
    bool m_toAdd = false;
    bool m_toRemove = false;
    bool m_toQuit = false;
    bool m_toCancel = false;
    bool m_dispatchEvents = false;
};

}  // namespace gx
