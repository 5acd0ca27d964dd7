#pragma once

#include <map>

#include "engine/base/GxSelectors.h"
#include "engine/nodes/GxLayerRGBA.h"

namespace gx {
class GxArray;
class GxDictionary;
class GxTouch;
}  // namespace gx

namespace gx::extension {

// The states of a control; the keys of a button's per-state tables.
enum GxControlState : int {
    GxControlStateNormal = 1,
    GxControlStateHighlighted = 2,
    GxControlStateDisabled = 4,
};

// The events a control sends; a set of events is their sum.
enum GxControlEvent : unsigned int {
    GxControlEventTouchDown = 1,
    GxControlEventTouchDragInside = 2,
    GxControlEventTouchDragOutside = 4,
    GxControlEventTouchDragEnter = 8,
    GxControlEventTouchDragExit = 16,
    GxControlEventTouchUpInside = 32,
    GxControlEventTouchUpOutside = 64,
    GxControlEventTouchCancel = 128,
    // For value controls; nothing here sends it.
    GxControlEventValueChanged = 256,
};

constexpr int kGxControlEventTotalNumber = 9;

// The base of touchable widgets: a state (normal, highlighted, disabled), the enabled, selected and
// highlighted flags, and per control event a list of target-action pairs called when the event happens,
// in the order they were added. While on stage it is a targeted touch delegate at its touch priority (1)
// that swallows the touches it claims. Main thread only.
class GxControl : public GxLayerRGBA {
public:
    ~GxControl() override;

    // Enabled, not selected, not highlighted, touch priority 1, no targets.
    bool init() override;
    void registerWithTouchDispatcher() override;

    // Passed on to every child with colours.
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

    virtual int getState() const { return m_state; }
    // The state follows: normal when enabled, disabled otherwise.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return m_enabled; }
    // Neither changes the state.
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return m_selected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return m_highlighted; }
    // Shows the current state; the base shows nothing.
    virtual void needsLayout() {}

    // Calls every target of each event in events, events in increasing order, targets in the order they
    // were added, with this control as the sender.
    virtual void sendActionsForControlEvents(unsigned int controlEvents);
    // One target-action pair per event in events, each told its own event when called.
    virtual void addTargetWithActionForControlEvents(GxObject* target, GxControlSelector action,
                                                     unsigned int controlEvents);
    // For each event in events: with neither target nor action, every pair goes; otherwise the pairs
    // that match what is given.
    virtual void removeTargetWithActionForControlEvents(GxObject* target, GxControlSelector action,
                                                        unsigned int controlEvents);
    // The touch in this control's node space.
    virtual GxPoint getTouchLocation(GxTouch* touch);
    // Whether the touch lies in the control's bounding box (in the parent's space).
    virtual bool isTouchInside(GxTouch* touch);

    // False when an ancestor is hidden.
    bool hasVisibleParents();

protected:
    GxControl() = default;

    void setState(int state) { m_state = state; }
    // The touch in the parent's node space, where the bounding box lies.
    GxPoint touchLocationInParent(GxTouch* touch);

private:
    // The list of an event, made empty the first time it is asked for.
    GxArray* dispatchListforControlEvent(unsigned int controlEvent);

    bool m_opacityModifyRGB = false;
    int m_state = GxControlStateNormal;
    bool m_enabled = false;
    bool m_selected = false;
    bool m_highlighted = false;
    GxDictionary* m_dispatchTable = nullptr;  // owned: event value -> GxArray of GxInvocation
    // No script engine is ever bound, so no handler is ever registered here.
    std::map<int, int> m_scriptHandlers;
};

}  // namespace gx::extension
