/*
 * Builds a dimmed, titled layer and closes it on a tap. initWithTitle keeps what the opener passed
 * and turns touches on; touchBegan then claims each touch, and touchEnded pops the window.
 */
#include "Classes/ui/PlaceholderWindow.h"

#include "Classes/shell/CWindow.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"

bool PlaceholderWindow::initWithTitle(const char* title, gx::GxObject* args, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_title = title;
    m_args = args;
    m_givenPriority = touchPriority;
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 180}));
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(title, CommonUtils::kDialogFont, 40.0f);
    const gx::GxSize& size = getContentSize();
    label->setPosition(gx::GxPoint(size.width / 2, size.height / 2));
    addChild(label);
    setTouchMode(1);
    setTouchPriority(touchPriority);
    setTouchEnabled(true);
    return true;
}

bool PlaceholderWindow::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void PlaceholderWindow::touchEnded(gx::GxTouch*, gx::GxEvent*) {
    WindowManager* windows = WindowManager::getInstance();
    const WindowManager::WindowStack& stack = windows->getWindows(windows->getCurrentPage());
    // popWindow is given no layer, so this test keeps a touch that ends under a newer window from
    // closing that one instead. The empty check comes first because back() on an empty stack is
    // undefined.
    if (!stack.empty() && stack.back()->getLayer() == this) {
        windows->popWindow(nullptr);
    }
}
