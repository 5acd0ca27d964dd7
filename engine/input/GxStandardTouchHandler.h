#pragma once

#include "engine/input/GxTouchHandler.h"

namespace gx {

// Registration of a delegate that takes each phase's touches as one set.
class GxStandardTouchHandler : public GxTouchHandler {
public:
    static GxStandardTouchHandler* handlerWithDelegate(GxTouchDelegate* delegate, int priority);
};

}  // namespace gx
