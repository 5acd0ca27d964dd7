#include "Classes/shell/CWindow.h"

#include "engine/base/GxObject.h"
#include "engine/nodes/GxLayer.h"

CWindow::~CWindow() {
    destroyLayer();
    if (m_args) {
        m_args->release();
    }
}

bool CWindow::init(WindowFactory factory, int touchPriority, gx::GxObject* args) {
    m_factory = factory;
    m_touchPriority = touchPriority;
    if (args) {
        args->retain();
    }
    if (m_args) {
        m_args->release();
    }
    m_args = args;
    gx::GxLayer* layer = createLayer();
    if (!layer) {
        return false;
    }
    layer->setTouchPriority(touchPriority);
    return true;
}

gx::GxLayer* CWindow::createLayer() {
    keepLayer(m_factory ? m_factory(m_args, m_touchPriority) : nullptr);
    return m_layer;
}

void CWindow::destroyLayer() {
    if (!m_layer) {
        return;
    }
    m_layer->removeFromParent();
    // Windows close themselves from their own buttons and callbacks: the layer, and the button under
    // way with it, must outlive that call, so its reference goes when the frame ends.
    m_layer->autorelease();
    m_layer = nullptr;
}

void CWindow::keepLayer(gx::GxLayer* layer) {
    if (layer) {
        layer->retain();
    }
    if (m_layer) {
        m_layer->release();
    }
    m_layer = layer;
}
