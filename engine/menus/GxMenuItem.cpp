/*
 * Holds an item's selected and enabled flags and passes an activation on to its listener. The
 * selection methods here only flip the flag; showing it is left to subclasses.
 */
#include "engine/menus/GxMenuItem.h"

namespace gx {

void GxMenuItem::activate() {
    // The listener is not retained, so it must still exist when this runs.
    if (m_enabled && m_listener && m_callback) {
        (m_listener->*m_callback)(this);
    }
}

void GxMenuItem::selected() {
    m_selected = true;
}

void GxMenuItem::unselected() {
    m_selected = false;
}

bool GxMenuItem::isEnabled() const {
    return m_enabled;
}

void GxMenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
}

bool GxMenuItem::isSelected() const {
    return m_selected;
}

GxRect GxMenuItem::rect() const {
    const GxPoint& position = getPosition();
    const GxSize& size = getContentSize();
    const GxPoint& anchor = getAnchorPoint();
    // A 100 by 40 item at (200, 100) with a centred anchor gives the origin (150, 80).
    return GxRect(position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width,
                  size.height);
}

bool GxMenuItem::initWithTarget(GxObject* listener, GxMenuSelector callback) {
    if (!GxNodeRGBA::init()) {
        return false;
    }
    setAnchorPoint(GxPoint(0.5f, 0.5f));
    m_listener = listener;
    m_callback = callback;
    m_selected = false;
    m_enabled = true;
    return true;
}

}  // namespace gx
