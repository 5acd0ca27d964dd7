/*
 * Checks the stamina popup's five values: time of day, purchases, time to the next point, time to
 * full stamina and the recovery interval. Their sources are the user's data, the stamina tick in
 * GameManage, the test clock and a configuration table written to a temporary folder. Tests set
 * these before show(), which builds the rows; later changes appear when the popup's timer runs or
 * when it is shown again. The popup is a singleton, so loops hide it before the next round.
 */
#include "Classes/ui/CLayerEnergyInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Classes/base/GlobalConfig.h"
#include "Classes/pages/GameManage.h"
#include "Classes/shell/GameScene.h"
#include "engine/labels/GxLabelTTF.h"
#include "tests/Classes/ui/TopBarFixture.h"
#include "tests/support/GxTimeZone.h"

namespace gx::test {
namespace {

class CLayerEnergyInfoTest : public TopBarFixture {
protected:
    // The configuration singleton is dropped after the write so that its next use loads the new
    // table; call this before show().
    void useInterval(int seconds) {
        m_temp.write("tables/globalConfig.xml",
                     "<config><item key=\"secondsPerRegularPowerRecovery\" value=\"" +
                         std::to_string(seconds) + "\"/></config>");
        GlobalConfig::destroyInstance();
    }
    // The time left to the next point, as the stamina tick counts it.
    static void leaveSeconds(float period, float left) {
        GameManage::getInstance()->setRecoveryPeriod(period);
        GameManage::getInstance()->tickPower(period - left);
    }
    static CLayerEnergyInfo* popup() { return CLayerEnergyInfo::getInstance(); }
    // The value of a row, top first: the frame comes first, then each row's caption and value.
    static std::string value(int row) {
        GxNode* root = popup()->getContentRoot();
        return static_cast<GxLabelTTF*>(root->getChildren()->objectAtIndex(2 + 2 * row))->getString();
    }
};

// The maximum is 100, so 97 lacks three points: the running one needs 100.7 s, shown as 1:40, and
// two more need 720 s, together 820 s or 13:40. Fractions of a second are cut off.
TEST_F(CLayerEnergyInfoTest, TheRowsTellTheClockThePurchasesBothCountdownsAndTheInterval) {
    useInterval(360);
    user()->setPower(97);
    user()->setPowerBuyCount(2);
    leaveSeconds(360.0f, 100.7f);
    popup()->show(nullptr);
    EXPECT_EQ(popup()->getParent(), GameScene::getInstance()) << "a null parent puts it over everything";
    EXPECT_EQ(popup()->getZOrder(), INT_MAX - 1);
    EXPECT_EQ(value(0), "18:00:00");
    EXPECT_EQ(value(1), "2");
    EXPECT_EQ(value(2), "00:01:40");
    EXPECT_EQ(value(3), "00:13:40") << "100 + 2 x 360 s";
    EXPECT_EQ(value(4), "6分钟");
}

// Takes stamina exactly at the maximum and above it, with 42 s still on the recovery count, which
// must not show.
TEST_F(CLayerEnergyInfoTest, AtOrAboveTheMaximumBothCountdownsAreZero) {
    for (int power : {100, 120}) {
        user()->setPower(power);
        leaveSeconds(300.0f, 42.0f);
        popup()->show(nullptr);
        EXPECT_EQ(value(2), "00:00:00") << power;
        EXPECT_EQ(value(3), "00:00:00") << power;
        popup()->hide();
    }
}

// 359 / 60 is 5.98, which is cut to 5 and not rounded to 6.
TEST_F(CLayerEnergyInfoTest, TheIntervalIsShownInWholeMinutes) {
    useInterval(359);
    popup()->show(nullptr);
    EXPECT_EQ(value(4), "5分钟");
}

TEST_F(CLayerEnergyInfoTest, ACountdownPastItsEndShowsZero) {
    useInterval(300);
    // The tick is -5 - (-5) = 0, so the count stays five seconds past its end. With one point
    // missing the full countdown has no whole periods to add and would be negative too.
    leaveSeconds(-5.0f, -5.0f);
    user()->setPower(100 - 1);
    popup()->show(nullptr);
    EXPECT_EQ(value(2), "00:00:00");
    EXPECT_EQ(value(3), "00:00:00");
}

// New York is hours away from UTC, so a clock read in the device's zone would differ between the
// two rounds.
TEST_F(CLayerEnergyInfoTest, TheClockReadsTheServersTimeOfDayInEveryDeviceZone) {
    for (const char* zone : {"UTC", "America/New_York"}) {
        GxTimeZone local(zone);
        popup()->show(nullptr);
        EXPECT_EQ(value(0), "18:00:00") << zone;
        popup()->hide();
    }
}

TEST_F(CLayerEnergyInfoTest, TheClockAndTheCountdownsRunFiveTimesASecond) {
    useInterval(300);
    user()->setPower(99);
    leaveSeconds(300.0f, 100.0f);
    popup()->show(nullptr);
    // Server clock, stamina tick and scheduler are moved separately here, so the labels stay old
    // until the scheduler passes one refresh interval.
    m_clock.advance(1.0);
    GameManage::getInstance()->tickPower(1.0f);
    EXPECT_EQ(value(0), "18:00:00") << "until the timer runs";
    advance(CLayerEnergyInfo::kRefreshInterval + 0.05f);
    EXPECT_EQ(value(0), "18:00:01");
    EXPECT_EQ(value(2), "00:01:39");
    EXPECT_EQ(value(3), "00:01:39");
}

TEST_F(CLayerEnergyInfoTest, ShowingAgainRebuildsInPlaceAndHidingTakesItAllDown) {
    GxNode* page = windows()->getCurrentSceneNode();
    popup()->show(page);
    EXPECT_EQ(popup()->getParent(), page);
    EXPECT_EQ(popup()->getZOrder(), 0);
    GxNode* first = popup()->getContentRoot();
    user()->setPowerBuyCount(3);
    // The popup is already up, so the null parent is ignored and the page keeps it. The rows are
    // built anew, and a child count of 1 shows that the old root was taken out.
    popup()->show(nullptr);
    EXPECT_EQ(popup()->getParent(), page) << "a second finger leaves it where it stands";
    EXPECT_EQ(popup()->getChildrenCount(), 1u);
    EXPECT_NE(popup()->getContentRoot(), first);
    EXPECT_EQ(value(1), "3");

    popup()->hide();
    EXPECT_FALSE(popup()->isShown());
    EXPECT_EQ(popup()->getChildrenCount(), 0u);
    EXPECT_EQ(popup()->getClockLabel(), nullptr);
    popup()->hide();
    EXPECT_FALSE(popup()->isShown()) << "hidden twice";
    // The labels are gone by now, so a late timer call has to return without touching them.
    popup()->refresh(0.2f);
}

}  // namespace
}  // namespace gx::test
