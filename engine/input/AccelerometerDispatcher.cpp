/*
 * Connects one sensor with one delegate, in whichever order the two are set. Both setters keep the
 * sensor started exactly while a sensor and a delegate are present, and each sample then passes
 * through accelerometer() to the delegate.
 */
#include "engine/input/AccelerometerDispatcher.h"

#include "engine/input/GxAccelerometerSensor.h"

namespace gx {

namespace {
AccelerometerDispatcher* g_sharedDispatcher = nullptr;
}

AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather() {
    if (!g_sharedDispatcher) {
        g_sharedDispatcher = new AccelerometerDispatcher();
        g_sharedDispatcher->init();
    }
    return g_sharedDispatcher;
}

void AccelerometerDispatcher::forgetDelegate(const GxAccelerometerDelegate* delegate) {
    if (g_sharedDispatcher && g_sharedDispatcher->m_delegate == delegate) {
        g_sharedDispatcher->addDelegate(nullptr);
    }
}

// The shared pointer is cleared first, so a later request for the shared dispatcher creates a new
// one.
AccelerometerDispatcher::~AccelerometerDispatcher() {
    if (g_sharedDispatcher == this) {
        g_sharedDispatcher = nullptr;
    }
    addDelegate(nullptr);
}

bool AccelerometerDispatcher::init() {
    m_acceleration = GxAcceleration();
    return true;
}

void AccelerometerDispatcher::addDelegate(GxAccelerometerDelegate* delegate) {
    const bool wasListening = m_delegate != nullptr;
    m_delegate = delegate;
    // Swapping one delegate for another leaves the sensor running; just a change between some and
    // none starts or stops it.
    if (!m_sensor || wasListening == (delegate != nullptr)) {
        return;
    }
    if (delegate) {
        m_sensor->start();
    } else {
        m_sensor->stop();
    }
}

void AccelerometerDispatcher::setAccelerometerInterval(double seconds) {
    // The interval is not remembered: it reaches the present sensor and is not passed on to a
    // later one.
    if (m_sensor) {
        m_sensor->setUpdateInterval(seconds);
    }
}

void AccelerometerDispatcher::setSensor(GxAccelerometerSensor* sensor) {
    if (m_sensor && m_delegate) {
        m_sensor->stop();
    }
    m_sensor = sensor;
    if (m_sensor && m_delegate) {
        m_sensor->start();
    }
}

void AccelerometerDispatcher::accelerometer(const GxAcceleration& sample) {
    if (!m_delegate) {
        return;
    }
    // The axes are swapped from this copy, since m_acceleration.x is overwritten before y is
    // computed. In landscape right, raw (0, -1) becomes (1, 0); z and the timestamp stay as they
    // came.
    const GxAcceleration raw = sample;
    m_acceleration = raw;
    switch (m_interfaceOrientation) {
        case kGxInterfaceOrientationPortraitUpsideDown:
            m_acceleration.x = -raw.y;
            m_acceleration.y = -raw.x;
            break;
        case kGxInterfaceOrientationLandscapeRight:
            m_acceleration.x = -raw.y;
            m_acceleration.y = raw.x;
            break;
        case kGxInterfaceOrientationLandscapeLeft:
            m_acceleration.x = raw.y;
            m_acceleration.y = -raw.x;
            break;
        default:
            break;
    }
    m_delegate->didAccelerate(m_acceleration);
}

}  // namespace gx
