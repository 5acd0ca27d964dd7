#pragma once

namespace gx {

// One accelerometer sample, in units of gravity, with its time in seconds.
struct GxAcceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// The receiver of accelerometer samples; there is at most one at a time. It is held by plain pointer,
// so a delegate that is destroyed while it receives samples withdraws itself.
class GxAccelerometerDelegate {
public:
    virtual ~GxAccelerometerDelegate();
    virtual void didAccelerate(const GxAcceleration& acceleration) = 0;

protected:
    GxAccelerometerDelegate() = default;
    GxAccelerometerDelegate(const GxAccelerometerDelegate&) = default;
    GxAccelerometerDelegate& operator=(const GxAccelerometerDelegate&) = default;
};

}  // namespace gx
