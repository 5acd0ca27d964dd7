/*
 * Builds a handler and initialises it with the initWithDelegate inherited from GxTouchHandler,
 * adding no state.
 */
#include "engine/input/GxStandardTouchHandler.h"

namespace gx {

GxStandardTouchHandler* GxStandardTouchHandler::handlerWithDelegate(GxTouchDelegate* delegate, int priority) {
    auto* handler = new GxStandardTouchHandler();
    return gxAutoreleaseIfInit(handler, handler->initWithDelegate(delegate, priority));
}

}  // namespace gx
