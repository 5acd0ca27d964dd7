#pragma once

#include "engine/base/GxArray.h"
#include "engine/nodes/GxLayerRGBA.h"

namespace gx {

class GxMenuItem;

// The touch priority of menus: ahead of the layers at the default priority 0.
constexpr int kGxMenuHandlerPriority = -128;

// A layer of tappable items that turns one touch into one activation. While on stage it is a targeted
// touch delegate at kGxMenuHandlerPriority that swallows what it claims: it claims a touch that starts
// on a visible, enabled item, follows it from item to item (selecting the one under the finger) and on
// release activates the item under the finger, if any. One touch at a time; a touch on no item passes
// on to the delegates behind. Its origin sits at the window's centre. Main thread only.
class GxMenu : public GxLayerRGBA {
public:
    // Items may be null (no items); they take z orders 0, 1, 2... in array order.
    static GxMenu* createWithArray(GxArray* items);

    // No items.
    bool init() override;
    virtual bool initWithArray(GxArray* items);

    // The selection forgets a removed item.
    using GxLayerRGBA::removeChild;
    void removeChild(GxNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // A touch being tracked is dropped: its item is unselected and nothing is activated.
    void onExit() override;

    bool touchBegan(GxTouch* touch, GxEvent* event) override;
    void touchMoved(GxTouch* touch, GxEvent* event) override;
    void touchEnded(GxTouch* touch, GxEvent* event) override;
    void touchCancelled(GxTouch* touch, GxEvent* event) override;
    void registerWithTouchDispatcher() override;

    // A disabled menu refuses touches.
    virtual bool isEnabled() const;
    virtual void setEnabled(bool enabled);

    // The first child, in drawing order, that is a visible, enabled item and holds the touch (its edges
    // included); null when there is none.
    GxMenuItem* itemForTouch(GxTouch* touch);
    // Whether a touch is being tracked.
    bool isTracking() const { return m_state == State::kTracking; }

private:
    enum class State {
        kWaiting,
        kTracking,
    };

    bool hasInvisibleAncestor();

    bool m_enabled = false;
    State m_state = State::kWaiting;
    GxMenuItem* m_selectedItem = nullptr;  // a child, not retained
};

// A menu of the non-null items among the arguments, in order; null when every argument is null.
template <class... Items>
GxMenu* makeMenu(Items*... items) {
    GxArray* array = makeArray(items...);
    return array->count() > 0 ? GxMenu::createWithArray(array) : nullptr;
}

}  // namespace gx
