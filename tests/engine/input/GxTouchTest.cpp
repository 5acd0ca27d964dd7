/*
 * Feeds GxTouch a series of points and checks what it reports back. The parameterized cases cover
 * the in-view start and current points, while the fixture case covers the locations that pass
 * through a static converter. That converter is shared by every GxTouch, so the fixture clears it
 * after its test.
 */
#include "engine/input/GxTouch.h"

#include <gtest/gtest.h>

#include <vector>

namespace gx::test {
namespace {

struct TouchTrack {
    const char* name;
    std::vector<GxPoint> updates;
    GxPoint start;
    GxPoint current;
};

class GxTouchTrackTest : public ::testing::TestWithParam<TouchTrack> {};

TEST_P(GxTouchTrackTest, StartIsTheFirstPointAndCurrentTheLast) {
    GxTouch touch;
    // With no updates the loop does not run, so the Fresh case checks that a new touch reports (0,
    // 0) for both points.
    for (const GxPoint& p : GetParam().updates) {
        touch.setTouchInfo(2, p.x, p.y);
    }
    EXPECT_TRUE(touch.getStartLocationInView().equals(GetParam().start));
    EXPECT_TRUE(touch.getLocationInView().equals(GetParam().current));
}

INSTANTIATE_TEST_SUITE_P(Tracks, GxTouchTrackTest,
                         ::testing::Values(TouchTrack{"Fresh", {}, {0, 0}, {0, 0}},
                                           TouchTrack{"OnePoint", {{3, 4}}, {3, 4}, {3, 4}},
                                           // A first point at the origin is still the start.
                                           TouchTrack{"StartsAtOrigin", {{0, 0}, {5, 6}}, {0, 0}, {5, 6}},
                                           TouchTrack{"Dragged", {{1, 2}, {3, 4}, {7, 8}}, {1, 2}, {7, 8}}),
                         [](const auto& info) { return info.param.name; });

class GxTouchLocationTest : public ::testing::Test {
protected:
    void TearDown() override { GxTouch::setLocationConverter(nullptr); }
};

TEST_F(GxTouchLocationTest, LocationsGoThroughTheInstalledConverter) {
    GxTouch touch;
    touch.setTouchInfo(0, 10, 20);
    touch.setTouchInfo(0, 30, 40);
    EXPECT_TRUE(touch.getLocation().equals(GxPoint(30, 40)));

    // With height 640, y 40 becomes 600 and the start's y 20 becomes 620. Installing the converter
    // after the updates shows that conversion happens on reading, and the in-view point stays raw.
    GxTouch::setLocationConverter([](const GxPoint& p) { return GxPoint(p.x, 640 - p.y); });
    EXPECT_TRUE(touch.getLocation().equals(GxPoint(30, 600)));
    EXPECT_TRUE(touch.getStartLocation().equals(GxPoint(10, 620)));
    EXPECT_TRUE(touch.getLocationInView().equals(GxPoint(30, 40)));
}

}  // namespace
}  // namespace gx::test
