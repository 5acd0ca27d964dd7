#pragma once

namespace gx {

class GxAccelerometerDelegate;

// The director's handle on the accelerometer: forwards to the shared platform dispatcher.
class GxAccelerometer {
public:
    // Replaces the one delegate; null stops the samples.
    void setDelegate(GxAccelerometerDelegate* delegate);
    void setAccelerometerInterval(double seconds);
};

}  // namespace gx
