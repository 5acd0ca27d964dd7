/*
 * Detaches a view through the GL view holding it; without one, nothing happens.
 */
#include "engine/platform/linux/GxView.h"

#include "engine/platform/linux/EAGLView.h"

namespace gx {

void GxView::removeFromSuperview() {
    if (m_superview) {
        m_superview->removeSubview(this);
    }
}

}  // namespace gx
