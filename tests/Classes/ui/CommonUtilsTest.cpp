#include "Classes/ui/CommonUtils.h"

#include <gtest/gtest.h>

#include "engine/GxDirector.h"
#include "engine/base/GxSet.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/nodes/GxLayer.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

// A layer that counts the touches it is offered.
class CountingLayer : public GxLayer {
public:
    bool touchBegan(GxTouch*, GxEvent*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class CommonUtilsTest : public GameFixture {
protected:
    // One touch beginning, straight through the director's dispatcher.
    int offerTouch() {
        auto* layer = new CountingLayer();
        director()->getTouchDispatcher()->addTargetedDelegate(layer, 0, true);
        auto* touch = new GxTouch();
        GxSet touches;
        touches.addObject(touch);
        director()->getTouchDispatcher()->touchesBegan(&touches, nullptr);
        const int offered = layer->began;
        director()->getTouchDispatcher()->removeDelegate(layer);
        touch->release();
        layer->release();
        return offered;
    }
};

TEST_F(CommonUtilsTest, TouchesFlowAgainOnlyWhenTheLastLockGoes) {
    CommonUtils::lockTouches();
    CommonUtils::lockTouches();
    EXPECT_EQ(offerTouch(), 0);
    CommonUtils::unlockTouches();
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    EXPECT_EQ(offerTouch(), 0);
    CommonUtils::unlockTouches();
    EXPECT_EQ(offerTouch(), 1);
    CommonUtils::unlockTouches();
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "an extra unlock leaves nothing owed";
    CommonUtils::lockTouches();
    EXPECT_EQ(offerTouch(), 0);
}

}  // namespace
}  // namespace gx::test
