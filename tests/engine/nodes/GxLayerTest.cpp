/*
 * Checks that a layer is registered for touches, keys and the accelerometer just while it is
 * running and the matching flag is set. The fixture starts a scene, so adding a layer to it enters
 * the layer and removing it makes it exit. The tests then look into the director's dispatchers to
 * see who is registered, in which mode and with what priority. The remaining tests cover the
 * geometry of layers and scenes and the lifetime of a registered layer.
 */
#include "engine/nodes/GxLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxSet.h"
#include "engine/input/AccelerometerDispatcher.h"
#include "engine/input/GxKeypadDispatcher.h"
#include "engine/input/GxKeypadHandler.h"
#include "engine/input/GxTargetedTouchHandler.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/nodes/GxScene.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

// A one-by-one layer that notes the touches it is offered and claims none.
class NotingLayer : public GxLayer {
public:
    static NotingLayer* create(Log* log, std::string name) {
        auto* layer = new NotingLayer(log, std::move(name));
        return gxAutoreleaseIfInit(layer, layer->init());
    }
    // Returning false leaves the touch unclaimed, so the dispatcher goes on to offer it to the
    // next handler and the log shows the whole order.
    bool touchBegan(GxTouch*, GxEvent*) override {
        m_log->push_back(m_name);
        return false;
    }

private:
    NotingLayer(Log* log, std::string name) : m_log(log), m_name(std::move(name)) {}

    Log* m_log;
    std::string m_name;
};

class GxLayerTest : public GxDirectorFixture {
protected:
    void SetUp() override {
        GxDirectorFixture::SetUp();
        attachView();
        m_scene = GxScene::create();
        director()->runWithScene(m_scene);
        // Takes the director through one frame, so that the tests begin with the scene running.
        refresh();
    }

    // Gives null when the layer is not registered, which the tests use as the sign of no
    // registration.
    GxTouchHandler* touchHandler(GxLayer* layer) const {
        return director()->getTouchDispatcher()->findHandler(layer);
    }
    bool inKeypadDispatcher(GxLayer* layer) const {
        for (GxObject* handler : *director()->getKeypadDispatcher()->getDelegates()) {
            // The dispatcher's list holds handler objects that wrap the delegates, so the wrapped
            // pointer is compared and not the entry itself.
            if (static_cast<GxKeypadHandler*>(handler)->getDelegate() == layer) {
                return true;
            }
        }
        return false;
    }
    static GxAccelerometerDelegate* accelerometerDelegate() {
        return AccelerometerDispatcher::sharedAccelerometerDispather()->getDelegate();
    }
    // Sends one touch down at the given point and cancels it at once, so no touch is left in
    // progress in the dispatcher.
    void touchDown(float x, float y) {
        auto* touch = new GxTouch();
        touch->setTouchInfo(0, x, y);
        auto* touches = new GxSet();
        touches->addObject(touch);
        // The set keeps the touch alive from here on, until the set itself is released.
        touch->release();
        director()->getTouchDispatcher()->touchesBegan(touches, nullptr);
        director()->getTouchDispatcher()->touchesCancelled(touches, nullptr);
        touches->release();
    }

    GxScene* m_scene = nullptr;
    Log m_log;
};

TEST_F(GxLayerTest, ALayerCoversTheWindowFromItsBottomLeftCorner) {
    GxLayer* layer = GxLayer::create();
    EXPECT_TRUE(layer->getContentSize().equals(GxSize(kGxGLTestWidth, kGxGLTestHeight)));
    EXPECT_TRUE(layer->getAnchorPoint().equals(GxPoint(0.5f, 0.5f)));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(layer->getPosition().equals(GxPointZero));
    // The anchor is the centre, yet the box starts at 0, 0 because the layer ignores its anchor
    // for positioning. Otherwise it would start half a window to the left and below.
    const GxRect box = layer->boundingBox();
    EXPECT_TRUE(box.equals(GxRect(0.0f, 0.0f, kGxGLTestWidth, kGxGLTestHeight)));
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->touchBegan(nullptr, nullptr)) << "claims every touch by default";
    EXPECT_FALSE(layer->keypadFlag());
    EXPECT_EQ(layer->getKeypadPriority(), 1);
}

TEST_F(GxLayerTest, TouchRegistrationLastsWhileTheLayerRuns) {
    GxLayer* layer = GxLayer::create();
    layer->setTouchEnabled(true);
    EXPECT_EQ(touchHandler(layer), nullptr) << "detached: the flag is only stored";

    m_scene->addChild(layer);
    GxTouchHandler* handler = touchHandler(layer);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(dynamic_cast<GxTargetedTouchHandler*>(handler), nullptr) << "mode 0: a standard delegate";
    // The value is stored without effect on a standard handler, and comes into force when the mode
    // changes below.
    layer->setTouchPriority(-20);
    EXPECT_EQ(touchHandler(layer)->getPriority(), 0) << "the priority does not apply to mode 0";

    // Changing the mode of a running layer registers it anew, this time with a targeted handler.
    layer->setTouchMode(kGxTouchesOneByOne);
    auto* targeted = dynamic_cast<GxTargetedTouchHandler*>(touchHandler(layer));
    ASSERT_NE(targeted, nullptr);
    EXPECT_EQ(targeted->getPriority(), -20);
    EXPECT_TRUE(targeted->isSwallowsTouches());
    // The handler is looked up again after this call and not reused, since registering anew may
    // replace the object.
    layer->setTouchPriority(7);
    EXPECT_EQ(touchHandler(layer)->getPriority(), 7) << "re-registered with the new priority";

    layer->setTouchEnabled(false);
    EXPECT_EQ(touchHandler(layer), nullptr);
    layer->setTouchEnabled(true);
    // The touch flag is still on, so it is leaving the scene that has to remove the handler.
    layer->removeFromParent();
    EXPECT_EQ(touchHandler(layer), nullptr) << "exit unregisters";
}

TEST_F(GxLayerTest, AScriptTouchEntryDecidesTheRegistration) {
    GxLayer* layer = GxLayer::create();
    // The second argument, false, asks for a targeted handler, the third is its priority and the
    // last turns swallowing off. All of them override the layer's own touch settings.
    layer->registerScriptTouchHandler(1, false, -3, false);
    layer->setTouchEnabled(true);
    m_scene->addChild(layer);
    auto* targeted = dynamic_cast<GxTargetedTouchHandler*>(touchHandler(layer));
    ASSERT_NE(targeted, nullptr);
    EXPECT_EQ(targeted->getPriority(), -3);
    EXPECT_FALSE(targeted->isSwallowsTouches());
    // With the second argument true the layer gets a standard handler. Switching touch off and on
    // again makes the running layer register from the new entry.
    layer->registerScriptTouchHandler(2, true, -3, false);
    layer->setTouchEnabled(false);
    layer->setTouchEnabled(true);
    EXPECT_EQ(dynamic_cast<GxTargetedTouchHandler*>(touchHandler(layer)), nullptr);
    layer->unregisterScriptTouchHandler();
    layer->removeFromParent();
}

// Among equal priorities the dispatcher offers a touch to the latest registration first, so the layer
// inside, registered after its parent, sees the touch first.
TEST_F(GxLayerTest, AnOuterLayerIsRegisteredBeforeTheLayersInside) {
    NotingLayer* outer = NotingLayer::create(&m_log, "outer");
    NotingLayer* inner = NotingLayer::create(&m_log, "inner");
    for (GxLayer* layer : {outer, inner}) {
        layer->setTouchMode(kGxTouchesOneByOne);
        layer->setTouchEnabled(true);
    }
    // Both are joined before either runs, so one entry into the scene registers the two, the
    // parent first.
    outer->addChild(inner);
    m_scene->addChild(outer);
    touchDown(10.0f, 10.0f);
    EXPECT_EQ(m_log, (Log{"inner", "outer"}));
    outer->removeFromParent();
    // Removing the parent makes the layers inside exit too, and they lose their handlers with it.
    EXPECT_EQ(touchHandler(inner), nullptr);
}

TEST_F(GxLayerTest, KeypadRegistrationFollowsTheFlagWhileRunning) {
    GxLayer* layer = GxLayer::create();
    // As with touches, a detached layer just stores the flag; the registration comes when it
    // enters.
    layer->setKeypadEnabled(true);
    EXPECT_FALSE(inKeypadDispatcher(layer));
    m_scene->addChild(layer);
    EXPECT_TRUE(inKeypadDispatcher(layer));
    layer->setKeypadEnabled(false);
    EXPECT_FALSE(inKeypadDispatcher(layer));
    layer->setKeypadEnabled(true);
    EXPECT_TRUE(inKeypadDispatcher(layer));
    layer->removeFromParent();
    EXPECT_FALSE(inKeypadDispatcher(layer));
}

TEST_F(GxLayerTest, TheAccelerometerFollowsTheRunningLayer) {
    GxLayer* layer = GxLayer::create();
    layer->setAccelerometerEnabled(true);
    EXPECT_EQ(accelerometerDelegate(), nullptr);
    m_scene->addChild(layer);
    EXPECT_EQ(accelerometerDelegate(), static_cast<GxAccelerometerDelegate*>(layer));
    layer->setAccelerometerInterval(0.05);
    // Switching the flag off while the layer runs must clear the delegate at once, without waiting
    // for the exit.
    layer->setAccelerometerEnabled(false);
    EXPECT_EQ(accelerometerDelegate(), nullptr);
    layer->setAccelerometerEnabled(true);
    EXPECT_EQ(accelerometerDelegate(), static_cast<GxAccelerometerDelegate*>(layer));
    layer->removeFromParent();
    EXPECT_EQ(accelerometerDelegate(), nullptr);
}

TEST_F(GxLayerTest, ADestroyedLayerIsRegisteredNowhere) {
    auto* layer = new GxLayer();
    layer->init();
    layer->setAccelerometerEnabled(true);
    // Entered by hand, without a scene, and no exit follows. The destructor alone is left to clear
    // the delegate.
    layer->onEnter();
    EXPECT_EQ(accelerometerDelegate(), static_cast<GxAccelerometerDelegate*>(layer));
    // The last reference: the accelerometer dispatcher does not keep its delegate alive, unlike
    // the touch and keypad dispatchers below.
    layer->release();
    EXPECT_EQ(accelerometerDelegate(), nullptr);

    // The dispatchers hold what they register: a registered layer outlives its last other owner.
    auto* held = new GxLayer();
    held->init();
    held->setTouchEnabled(true);
    held->setKeypadEnabled(true);
    bool destroyed = false;
    // The callback writes to a local, so the layer has to be gone before the test returns, which
    // the last expectation confirms.
    held->setDestroyCallback([&] { destroyed = true; });
    m_scene->addChild(held);
    held->release();
    EXPECT_FALSE(destroyed);
    held->removeFromParent();
    refresh();
    EXPECT_TRUE(destroyed) << "gone with the frame that drained its last handler";
}

TEST_F(GxLayerTest, TheSceneCoversTheWindowAndRunsUnderTheDirector) {
    EXPECT_EQ(director()->getRunningScene(), m_scene);
    EXPECT_TRUE(m_scene->isRunning());
    EXPECT_TRUE(m_scene->getContentSize().equals(GxSize(kGxGLTestWidth, kGxGLTestHeight)));
    EXPECT_TRUE(m_scene->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(m_scene->getAnchorPoint().equals(GxPoint(0.5f, 0.5f)));
}

}  // namespace
}  // namespace gx::test
