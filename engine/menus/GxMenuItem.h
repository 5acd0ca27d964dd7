#pragma once

#include "engine/base/GxGeometry.h"
#include "engine/base/GxSelectors.h"
#include "engine/nodes/GxNodeRGBA.h"

namespace gx {

// Something a menu can activate: it knows whether it is selected (under the finger) and enabled, and on
// activation calls a member function of its listener with itself. The listener is not retained. Main
// thread only.
class GxMenuItem : public GxNodeRGBA {
public:
    // Calls the callback on the listener, when the item is enabled and both are set.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual bool isEnabled() const;
    virtual void setEnabled(bool enabled);
    virtual bool isSelected() const;

    // The item's rectangle in its parent's space: the content box placed by position and anchor point.
    GxRect rect() const;

protected:
    GxMenuItem() = default;

    // Anchor point centred, the listener and callback stored, unselected and enabled.
    bool initWithTarget(GxObject* listener, GxMenuSelector callback);

private:
    bool m_selected = false;
    bool m_enabled = true;
    GxObject* m_listener = nullptr;
    GxMenuSelector m_callback = nullptr;
};

}  // namespace gx
