/*
 * Checks that the reported density is a positive setting when there is one and otherwise 163, the
 * base for a screen of scale one.
 */
#include "engine/platform/linux/GxDevice.h"

#include <gtest/gtest.h>

#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

class GxDeviceTest : public GxDirectorFixture {
protected:
    void TearDown() override {
        // The setting is static and would otherwise reach the tests that follow.
        GxDevice::setDPI(0);
        GxDirectorFixture::TearDown();
    }
};

TEST_F(GxDeviceTest, APhoneScreenOfScaleOneHasTheBaseDensity) {
    GxDevice::setDPI(0);
    EXPECT_EQ(GxDevice::getDPI(), 163);
}

TEST_F(GxDeviceTest, TheSettingWins) {
    GxDevice::setDPI(326);
    EXPECT_EQ(GxDevice::getDPI(), 326);
    GxDevice::setDPI(-4);
    EXPECT_EQ(GxDevice::getDPI(), 163) << "a setting of 0 or less works it out from the screen";
}

}  // namespace
}  // namespace gx::test
