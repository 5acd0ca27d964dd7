/*
 * Unregisters through the static forgetDelegate, so a dying delegate creates no dispatcher.
 */
#include "engine/input/GxAccelerometerDelegate.h"

#include "engine/input/AccelerometerDispatcher.h"

namespace gx {

GxAccelerometerDelegate::~GxAccelerometerDelegate() {
    AccelerometerDispatcher::forgetDelegate(this);
}

}  // namespace gx
