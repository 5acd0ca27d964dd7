/*
 * Pushes samples into the shared accelerometer dispatcher by hand and checks what comes out at a
 * recording delegate and a recording sensor. Delegates are set through GxAccelerometer, while
 * sensor, orientation and samples go straight to the dispatcher. The dispatcher is one shared
 * object, so the fixture installs its own sensor before a test and puts delegate, sensor and
 * orientation back afterwards.
 */
#include "engine/input/AccelerometerDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/GxAccelerometer.h"
#include "engine/input/GxAccelerometerSensor.h"

namespace gx::test {
namespace {

class SampleProbe : public GxAccelerometerDelegate {
public:
    void didAccelerate(const GxAcceleration& acceleration) override { samples.push_back(acceleration); }
    std::vector<GxAcceleration> samples;
};

class FakeSensor : public GxAccelerometerSensor {
public:
    void start() override { calls.push_back("start"); }
    void stop() override { calls.push_back("stop"); }
    void setUpdateInterval(double seconds) override {
        // std::to_string prints a double with six decimals, so 0.5 is logged as "interval
        // 0.500000"; the expectation builds its string the same way.
        calls.push_back("interval " + std::to_string(seconds));
    }
    std::vector<std::string> calls;
};

class AccelerometerDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { dispatcher()->setSensor(&m_sensor); }
    // The dispatcher outlives the fixture but m_sensor does not, so the pointer to it must be
    // withdrawn here. The orientation is reset because the parameterized test leaves its last
    // value behind.
    void TearDown() override {
        m_accelerometer.setDelegate(nullptr);
        dispatcher()->setSensor(nullptr);
        dispatcher()->setInterfaceOrientation(kGxInterfaceOrientationPortrait);
    }
    static AccelerometerDispatcher* dispatcher() {
        return AccelerometerDispatcher::sharedAccelerometerDispather();
    }

    FakeSensor m_sensor;
    GxAccelerometer m_accelerometer;
};

struct OrientationCase {
    const char* name;
    int orientation;
    double x;
    double y;
};

void PrintTo(const OrientationCase& c, std::ostream* os) {
    *os << c.name;
}

class AccelerometerOrientationTest : public AccelerometerDispatcherTest,
                                     public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(AccelerometerOrientationTest, TurnsTheSampleToTheViewsOrientation) {
    SampleProbe probe;
    m_accelerometer.setDelegate(&probe);
    dispatcher()->setInterfaceOrientation(GetParam().orientation);
    // x and y differ, so a swapped axis or a wrong sign shows up; z and the timestamp must pass
    // through unchanged.
    dispatcher()->accelerometer(GxAcceleration{0.1, 0.2, -1.0, 12.5});
    ASSERT_EQ(probe.samples.size(), 1u);
    const GxAcceleration& got = probe.samples[0];
    EXPECT_DOUBLE_EQ(got.x, GetParam().x);
    EXPECT_DOUBLE_EQ(got.y, GetParam().y);
    EXPECT_DOUBLE_EQ(got.z, -1.0);
    EXPECT_DOUBLE_EQ(got.timestamp, 12.5);
}

// Orientation 3 maps (x, y) to (-y, x), so (0.1, 0.2) becomes (-0.2, 0.1); orientation 4 maps it
// to (y, -x). The unknown value 0 leaves the sample as portrait does.
INSTANTIATE_TEST_SUITE_P(Cases, AccelerometerOrientationTest,
                         ::testing::Values(OrientationCase{"Portrait", 1, 0.1, 0.2},
                                           OrientationCase{"UpsideDown", 2, -0.2, -0.1},
                                           OrientationCase{"LandscapeRight", 3, -0.2, 0.1},
                                           OrientationCase{"LandscapeLeft", 4, 0.2, -0.1},
                                           OrientationCase{"Unknown", 0, 0.1, 0.2}),
                         [](const auto& info) { return info.param.name; });

// Replacing one delegate by another must not restart the sensor, hence a single "start". The
// second sample comes after the delegate was cleared and is dropped.
TEST_F(AccelerometerDispatcherTest, TheSensorRunsOnlyWhileThereIsADelegate) {
    SampleProbe first;
    SampleProbe second;
    m_accelerometer.setDelegate(&first);
    m_accelerometer.setDelegate(&second);
    m_accelerometer.setAccelerometerInterval(0.5);
    dispatcher()->accelerometer(GxAcceleration{1, 0, 0, 0});
    m_accelerometer.setDelegate(nullptr);
    dispatcher()->accelerometer(GxAcceleration{2, 0, 0, 0});

    EXPECT_TRUE(first.samples.empty());
    ASSERT_EQ(second.samples.size(), 1u);
    EXPECT_EQ(m_sensor.calls, (std::vector<std::string>{"start", "interval " + std::to_string(0.5), "stop"}));
}

TEST_F(AccelerometerDispatcherTest, ADestroyedDelegateStopsTheSamples) {
    auto probe = std::make_unique<SampleProbe>();
    SampleProbe bystander;
    m_accelerometer.setDelegate(probe.get());
    // Destroyed without being unset first: the dispatcher must forget the pointer and stop the
    // sensor.
    probe.reset();
    EXPECT_EQ(dispatcher()->getDelegate(), nullptr);
    dispatcher()->accelerometer(GxAcceleration{1, 0, 0, 0});
    EXPECT_EQ(m_sensor.calls, (std::vector<std::string>{"start", "stop"}));

    // Destroying a delegate that is not the current one leaves the current one alone.
    m_accelerometer.setDelegate(&bystander);
    { SampleProbe other; }
    EXPECT_EQ(dispatcher()->getDelegate(), &bystander);
}

TEST_F(AccelerometerDispatcherTest, ASensorInstalledLaterStartsForTheCurrentDelegate) {
    SampleProbe probe;
    dispatcher()->setSensor(nullptr);
    m_accelerometer.setDelegate(&probe);
    FakeSensor late;
    dispatcher()->setSensor(&late);
    // Swapping sensors stops the old one and starts the new one. It also has to happen before late
    // goes out of scope, or the dispatcher would keep a pointer to a dead sensor.
    dispatcher()->setSensor(&m_sensor);
    EXPECT_EQ(late.calls, (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(m_sensor.calls, (std::vector<std::string>{"start"}));
}

}  // namespace
}  // namespace gx::test
