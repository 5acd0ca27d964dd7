#pragma once

#include "engine/input/GxAccelerometerDelegate.h"

namespace gx {

class GxAccelerometerSensor;

// The interface orientations that turn the sensor's axes (the platform's numbering).
constexpr int kGxInterfaceOrientationPortrait = 1;
constexpr int kGxInterfaceOrientationPortraitUpsideDown = 2;
constexpr int kGxInterfaceOrientationLandscapeRight = 3;
constexpr int kGxInterfaceOrientationLandscapeLeft = 4;

// Takes the platform sensor's samples, turns them to the view's fixed orientation and hands them to the
// one delegate. The sensor runs only while there is a delegate. Main thread only.
class AccelerometerDispatcher {
public:
    static AccelerometerDispatcher* sharedAccelerometerDispather();
    // Clears the shared dispatcher's delegate when it is this one; creates nothing.
    static void forgetDelegate(const GxAccelerometerDelegate* delegate);

    ~AccelerometerDispatcher();

    bool init();
    // Null detaches the sensor.
    void addDelegate(GxAccelerometerDelegate* delegate);
    void setAccelerometerInterval(double seconds);
    // One sample from the sensor.
    void accelerometer(const GxAcceleration& sample);

    // Set by the platform layer: the sensor to drive and the view's fixed interface orientation.
    void setSensor(GxAccelerometerSensor* sensor);
    void setInterfaceOrientation(int orientation) { m_interfaceOrientation = orientation; }

    GxAccelerometerDelegate* getDelegate() const { return m_delegate; }

private:
    AccelerometerDispatcher() = default;
    AccelerometerDispatcher(const AccelerometerDispatcher&) = delete;
    AccelerometerDispatcher& operator=(const AccelerometerDispatcher&) = delete;

    GxAccelerometerDelegate* m_delegate = nullptr;
    GxAcceleration m_acceleration;
    GxAccelerometerSensor* m_sensor = nullptr;
    int m_interfaceOrientation = kGxInterfaceOrientationPortrait;
};

}  // namespace gx
