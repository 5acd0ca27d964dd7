#pragma once

namespace gx {

// The device's motion sensor as the platform layer provides it. While started it hands each sample, on
// the main thread, to AccelerometerDispatcher::accelerometer of the shared dispatcher.
class GxAccelerometerSensor {
public:
    virtual ~GxAccelerometerSensor() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void setUpdateInterval(double seconds) = 0;
};

}  // namespace gx
