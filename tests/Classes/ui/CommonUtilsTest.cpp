#include "Classes/ui/CommonUtils.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

using CommonUtilsTest = GameFixture;

TEST_F(CommonUtilsTest, TouchesFlowAgainOnlyWhenTheLastLockGoes) {
    CommonUtils::lockTouches();
    CommonUtils::lockTouches();
    EXPECT_FALSE(offerTouch());
    CommonUtils::unlockTouches();
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    EXPECT_FALSE(offerTouch());
    CommonUtils::unlockTouches();
    EXPECT_TRUE(offerTouch());
    CommonUtils::unlockTouches();
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "an extra unlock leaves nothing owed";
    CommonUtils::lockTouches();
    EXPECT_FALSE(offerTouch());
}

}  // namespace
}  // namespace gx::test
