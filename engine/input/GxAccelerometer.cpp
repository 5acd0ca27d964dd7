/*
 * Keeps no state: both calls go to the shared dispatcher, which is created by the first call that
 * needs it.
 */
#include "engine/input/GxAccelerometer.h"

#include "engine/input/AccelerometerDispatcher.h"

namespace gx {

void GxAccelerometer::setDelegate(GxAccelerometerDelegate* delegate) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(delegate);
}

void GxAccelerometer::setAccelerometerInterval(double seconds) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerInterval(seconds);
}

}  // namespace gx
