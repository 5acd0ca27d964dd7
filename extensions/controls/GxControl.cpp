/*
 * Keeps a control's state flags and delivers its events to registered targets. The dispatch table
 * maps a single event bit to a list of invocations; adding, removing and sending each split their
 * event mask into bits and meet at that list. The table exists only once init has run, so init
 * must come before any of them. Changes to the flags end in needsLayout, through which a derived
 * class redraws itself.
 */
#include "extensions/controls/GxControl.h"

#include <vector>

#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "extensions/controls/GxInvocation.h"

namespace gx::extension {

namespace {

// f(event) for each event bit set in events, lowest first.
template <class F>
void forEachEvent(unsigned int events, F f) {
    // A mask of 33 calls f(1), then f(32). Bits from 512 up belong to no event and are ignored.
    for (int bit = 0; bit < kGxControlEventTotalNumber; ++bit) {
        const unsigned int event = 1u << bit;
        if (events & event) {
            f(event);
        }
    }
}

}  // namespace

GxControl::~GxControl() {
    gxReleaseNull(m_dispatchTable);
}

// The setters and needsLayout are virtual, so a derived class's overrides run here before the
// dispatch table is created and must not rely on it. Running init again starts with an empty
// table, which drops the earlier targets.
bool GxControl::init() {
    if (!GxLayerRGBA::init()) {
        return false;
    }
    m_state = GxControlStateNormal;
    setEnabled(true);
    setSelected(false);
    m_highlighted = false;
    needsLayout();
    setTouchPriority(1);
    gxAssignRetained(m_dispatchTable, GxDictionary::create());
    m_scriptHandlers.clear();
    return true;
}

void GxControl::registerWithTouchDispatcher() {
    // The priority is read at registration, so it has to be set before then to count here.
    GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void GxControl::setOpacityModifyRGB(bool modify) {
    m_opacityModifyRGB = modify;
    gxForEachColorChild(this, [modify](GxRGBAProtocol* child) { child->setOpacityModifyRGB(modify); });
}

// The state is overwritten, so enabling a control also ends a highlighted state given through
// setState, while the selected and highlighted flags stay as they were.
void GxControl::setEnabled(bool enabled) {
    m_enabled = enabled;
    m_state = enabled ? GxControlStateNormal : GxControlStateDisabled;
    needsLayout();
}

void GxControl::setSelected(bool selected) {
    m_selected = selected;
    needsLayout();
}

void GxControl::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    needsLayout();
}

void GxControl::sendActionsForControlEvents(unsigned int controlEvents) {
    // A target may remove targets, or the control itself, from inside its action: the walk goes over the
    // pairs as they were when the event was sent, and the control lives until it is over.
    GxRetainRef self(this);
    std::vector<GxRetainRef> invocations;
    forEachEvent(controlEvents, [&](unsigned int event) {
        // The copy is taken when each event's turn comes. With a mask of 33, a target that the
        // action for 1 adds to both events misses event 1 but is called for 32; one removed from
        // event 1 meanwhile is still called for it.
        invocations.clear();
        for (GxObject* invocation : *dispatchListforControlEvent(event)) {
            invocations.emplace_back(invocation);
        }
        for (const GxRetainRef& invocation : invocations) {
            static_cast<GxInvocation*>(invocation.get())->invoke(this);
        }
    });
}

void GxControl::addTargetWithActionForControlEvents(GxObject* target, GxControlSelector action,
                                                    unsigned int controlEvents) {
    forEachEvent(controlEvents, [&](unsigned int event) {
        // Existing pairs are not looked for, so a pair added twice is called twice.
        dispatchListforControlEvent(event)->addObject(GxInvocation::create(target, action, event));
    });
}

void GxControl::removeTargetWithActionForControlEvents(GxObject* target, GxControlSelector action,
                                                       unsigned int controlEvents) {
    forEachEvent(controlEvents, [&](unsigned int event) {
        GxArray* list = dispatchListforControlEvent(event);
        if (!target && !action) {
            list->removeAllObjects();
            return;
        }
        // Walking from the end keeps the indexes still to visit valid, since a removal shifts only
        // the items behind it. The test comes before the decrement, so an empty list is skipped
        // and the unsigned index stops at 0.
        for (unsigned int i = list->count(); i-- > 0;) {
            auto* invocation = static_cast<GxInvocation*>(list->objectAtIndex(i));
            // A null target or action matches anything: a target with a null action loses all its
            // pairs for the event.
            const bool targetMatches = !target || invocation->getTarget() == target;
            const bool actionMatches = !action || invocation->getAction() == action;
            if (targetMatches && actionMatches) {
                list->removeObjectAtIndex(i);
            }
        }
    });
}

GxPoint GxControl::getTouchLocation(GxTouch* touch) {
    return convertToNodeSpace(touch->getLocation());
}

// The bounding box lies in the parent's space, so getTouchLocation, which answers in the control's
// own space, would not fit here.
bool GxControl::isTouchInside(GxTouch* touch) {
    return boundingBox().containsPoint(touchLocationInParent(touch));
}

GxPoint GxControl::touchLocationInParent(GxTouch* touch) {
    GxNode* parent = getParent();
    // Without a parent there is no space to convert to, and the touch's location is used as it is.
    return parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

bool GxControl::hasVisibleParents() {
    // The walk starts at the parent, so the control's own visibility does not count.
    for (GxNode* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) {
            return false;
        }
    }
    return true;
}

// Expects a single event bit. A sum such as 3 would get a list of its own, which sending never
// visits because it asks for 1 and 2 separately.
GxArray* GxControl::dispatchListforControlEvent(unsigned int controlEvent) {
    const int key = static_cast<int>(controlEvent);
    auto* list = static_cast<GxArray*>(m_dispatchTable->objectForKey(key));
    if (!list) {
        list = GxArray::createWithCapacity(1);
        m_dispatchTable->setObject(list, key);
    }
    return list;
}

}  // namespace gx::extension
