/*
 * Turns a touch into the activation of a menu item. A touch is claimed in touchBegan, moves the
 * selection in touchMoved and ends in touchEnded or touchCancelled, with m_state and
 * m_selectedItem carrying it between the calls. The selected item is not retained, so the removal
 * methods and onExit clear the pointer before the base class does its part.
 */
#include "engine/menus/GxMenu.h"

#include <utility>

#include "engine/GxDirector.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/menus/GxMenuItem.h"

namespace gx {

GxMenu* GxMenu::createWithArray(GxArray* items) {
    auto* menu = new GxMenu();
    return gxAutoreleaseIfInit(menu, menu->initWithArray(items));
}

bool GxMenu::init() {
    return initWithArray(nullptr);
}

bool GxMenu::initWithArray(GxArray* items) {
    if (!GxLayerRGBA::init()) {
        return false;
    }
    // The priority is stored before touches are enabled, as registerWithTouchDispatcher reads it
    // when it registers the menu.
    setTouchPriority(kGxMenuHandlerPriority);
    setTouchMode(kGxTouchesOneByOne);
    setTouchEnabled(true);
    m_enabled = true;

    const GxSize winSize = GxDirector::sharedDirector()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(GxPoint(0.5f, 0.5f));
    setContentSize(winSize);
    // With the anchor point ignored, the position places the menu's origin: in an 800 by 600
    // window an item at (0, 0) appears at (400, 300).
    setPosition(winSize.width / 2.0f, winSize.height / 2.0f);

    if (items) {
        int z = 0;
        for (GxObject* item : *items) {
            // The cast is unchecked, so the array must hold nodes only. Nodes that are not menu
            // items are allowed; itemForTouch skips them.
            addChild(static_cast<GxNode*>(item), z++);
        }
    }
    m_selectedItem = nullptr;
    m_state = State::kWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void GxMenu::removeChild(GxNode* child, bool cleanup) {
    if (child && child == m_selectedItem) {
        m_selectedItem = nullptr;
    }
    GxLayerRGBA::removeChild(child, cleanup);
}

void GxMenu::removeAllChildrenWithCleanup(bool cleanup) {
    m_selectedItem = nullptr;
    GxLayerRGBA::removeAllChildrenWithCleanup(cleanup);
}

void GxMenu::onExit() {
    if (m_state == State::kTracking) {
        if (m_selectedItem) {
            m_selectedItem->unselected();
            m_selectedItem = nullptr;
        }
        // Without this reset touchBegan would refuse every touch after the menu returns to the
        // stage.
        m_state = State::kWaiting;
    }
    GxLayerRGBA::onExit();
}

bool GxMenu::touchBegan(GxTouch* touch, GxEvent*) {
    // Refusing while tracking keeps a second finger from replacing the selection of the first.
    if (m_state != State::kWaiting || !isVisible() || !m_enabled || hasInvisibleAncestor()) {
        return false;
    }
    m_selectedItem = itemForTouch(touch);
    if (!m_selectedItem) {
        return false;
    }
    m_state = State::kTracking;
    m_selectedItem->selected();
    return true;
}

void GxMenu::touchMoved(GxTouch* touch, GxEvent*) {
    GxMenuItem* item = itemForTouch(touch);
    // Also true when both are null, as when the finger keeps moving outside the items. Tracking
    // goes on there, so the finger can slide back onto an item.
    if (item == m_selectedItem) {
        return;
    }
    if (m_selectedItem) {
        m_selectedItem->unselected();
    }
    m_selectedItem = item;
    if (m_selectedItem) {
        m_selectedItem->selected();
    }
}

void GxMenu::touchEnded(GxTouch*, GxEvent*) {
    m_state = State::kWaiting;
    // State and selection are cleared before the callback runs, so a callback that removes items
    // or takes the menu off stage finds no touch in progress.
    if (GxMenuItem* item = std::exchange(m_selectedItem, nullptr)) {
        // The callback may take the item out of the menu, and with it the menu's reference.
        GxRetainRef keep(item);
        item->unselected();
        item->activate();
    }
}

void GxMenu::touchCancelled(GxTouch*, GxEvent*) {
    m_state = State::kWaiting;
    if (GxMenuItem* item = std::exchange(m_selectedItem, nullptr)) {
        item->unselected();
    }
}

void GxMenu::registerWithTouchDispatcher() {
    GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool GxMenu::isEnabled() const {
    return m_enabled;
}

void GxMenu::setEnabled(bool enabled) {
    m_enabled = enabled;
}

GxMenuItem* GxMenu::itemForTouch(GxTouch* touch) {
    GxArray* children = getChildren();
    if (!children) {
        return nullptr;
    }
    const GxPoint location = touch->getLocation();
    for (GxObject* object : *children) {
        auto* item = dynamic_cast<GxMenuItem*>(object);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        const GxSize& size = item->getContentSize();
        // The touch is converted into the item's own space, where its box starts at (0, 0)
        // wherever the item is placed.
        if (GxRect(0.0f, 0.0f, size.width, size.height).containsPoint(item->convertToNodeSpace(location))) {
            return item;
        }
    }
    return nullptr;
}

// A node's own flag says nothing about its parents, so the chain is walked up to the root. The
// menu's own flag is tested by touchBegan.
bool GxMenu::hasInvisibleAncestor() {
    for (GxNode* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) {
            return true;
        }
    }
    return false;
}

}  // namespace gx
