#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/actions/GxActionManager.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxSelectors.h"
#include "engine/nodes/GxNode.h"
#include "engine/nodes/GxNodeRGBA.h"
#include "tests/support/GxActionRecorder.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {

// The callback target of the call actions made by GxActionTest::call: each call writes its name.
class GxCallLogger : public GxObject {
public:
    GxCallLogger(GxActionLog* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void called() { m_log->push_back(m_name); }

private:
    GxActionLog* m_log;
    std::string m_name;
};

// A fresh action manager, stepped by hand, and nodes filed on it; the actions of every node made here
// are removed before the manager goes.
class GxActionTest : public GxPooledTest {
protected:
    static constexpr int kRunTag = 4711;

    void SetUp() override { m_manager = new GxActionManager(); }
    void TearDown() override {
        for (GxNode* made : m_nodes) {
            m_manager->removeAllActionsFromTarget(made);
        }
        m_nodes.clear();
        m_manager->release();
        GxPooledTest::TearDown();
    }

    template <class T = GxNode>
    T* node() {
        auto* made = new T();
        made->init();
        made->autorelease();
        made->setActionManager(m_manager);
        m_nodes.push_back(made);
        return made;
    }
    // Files the action under target, not paused, tagged so that running() finds it.
    template <class A>
    A* run(A* action, GxNode* target) {
        action->setTag(kRunTag);
        m_manager->addAction(action, target, false);
        return action;
    }
    // Whether an action given to run() is still filed under target.
    bool running(GxNode* target) { return m_manager->getActionByTag(kRunTag, target) != nullptr; }
    void step(float dt, int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            m_manager->update(dt);
        }
    }

    // A recorder that also writes its starts.
    GxActionRecorder* recorder(const std::string& name, float duration = 1.0f) {
        GxActionRecorder* made = GxActionRecorder::create(&m_log, name, duration);
        made->logStarts = true;
        return made;
    }
    // A call action that writes name.
    GxCallFunc* call(const std::string& name) {
        auto* logger = new GxCallLogger(&m_log, name);
        GxCallFunc* action = GxCallFunc::create(logger, gxSelector(&GxCallLogger::called));
        logger->release();
        return action;
    }
    GxActionLog take() { return std::exchange(m_log, {}); }

    // Runs action, and then a copy of it, to its end on a colour node that starts at position (3, 4),
    // rotation 350, scale 1.5, opacity 200 and colour (10, 20, 30): a copy must act exactly alike.
    void expectCopyActsAlike(GxFiniteTimeAction* action) {
        GxNodeRGBA* original = startState(node<GxNodeRGBA>());
        GxNodeRGBA* copied = startState(node<GxNodeRGBA>());
        m_manager->addAction(action, original, false);
        m_manager->addAction(gxAutoreleasedCopy(action), copied, false);
        step(0.0f);
        step(action->getDuration() / 2.0f, 3);
        EXPECT_TRUE(original->getPosition().equals(copied->getPosition()));
        EXPECT_FLOAT_EQ(original->getRotationX(), copied->getRotationX());
        EXPECT_FLOAT_EQ(original->getRotationY(), copied->getRotationY());
        EXPECT_FLOAT_EQ(original->getScaleX(), copied->getScaleX());
        EXPECT_FLOAT_EQ(original->getScaleY(), copied->getScaleY());
        EXPECT_EQ(original->getOpacity(), copied->getOpacity());
        EXPECT_EQ(original->getColor().r, copied->getColor().r);
        EXPECT_EQ(original->getColor().g, copied->getColor().g);
        EXPECT_EQ(original->getColor().b, copied->getColor().b);
    }

private:
    static GxNodeRGBA* startState(GxNodeRGBA* made) {
        made->setPosition(3.0f, 4.0f);
        made->setRotation(350.0f);
        made->setScale(1.5f);
        made->setOpacity(200);
        made->setColor(gxColor3B{10, 20, 30});
        return made;
    }

protected:
    GxActionManager* m_manager = nullptr;
    GxActionLog m_log;
    std::vector<GxNode*> m_nodes;
};

}  // namespace gx::test
