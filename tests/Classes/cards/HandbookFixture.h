#pragma once

#include <string>

#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/ButtonNode.h"
#include "engine/GxScheduler.h"
#include "tests/Classes/cards/CardTablesFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {

// The handbook's screens over the card tables: the player holds a bag (owning the generals whose card it
// holds; 110001 with the fixture's login details), fingers touch the screen and a catch-all handler
// behind everything counts the touches that get through.
class HandbookFixture : public CardTablesFixture {
protected:
    // 110001 owned, twenty 310002 (110002 summonable), five 310003 (110003 short).
    static constexpr const char* kMixedBag = "110001,1#310001,25#310002,20#310003,5#210002,1";

    void SetUp() override {
        CardTablesFixture::SetUp();
        // The tutorial's own steps are not the subject here; a test shows one where it needs it.
        GameGuideManager::setEnabled(false);
    }
    void TearDown() override {
        GameGuideManager::getInstance()->setGuideLayerShown(false);
        GameGuideManager::setEnabled(true);
        GameScene::getInstance()->removePopups();
        CardTablesFixture::TearDown();
    }

    // A fresh bag of only these items, with the general details of a login.
    static void hold(const std::string& bag, const std::string& details = kDetails) {
        BagManager::destroyInstance();
        GeneralStateStore::destroyInstance();
        GeneralInfoManager::destroyInstance();
        login(details, bag);
    }

    // Scheduler time in frames of 1/100 s, after a step that starts what was just begun.
    void run(float seconds) {
        director()->getScheduler()->update(0.0f);
        for (float done = 0.0f; done < seconds - 1e-4f; done += 0.01f) {
            director()->getScheduler()->update(0.01f);
        }
    }

    // A handler behind every other on the current page that counts the touches reaching it.
    void watchBelow() {
        auto* below = CommonUtils::ButtonNode::create(GxSize(960.0f, 640.0f));
        below->setPosition(GxPoint(480.0f, 320.0f));
        below->setTouchPriority(0);
        below->setBeganCallback([this](bool) { ++m_touchesBelow; });
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(below, -100);
    }

    static GxPoint centreOf(GxNode* node) {
        const GxRect box = node->boundingBox();
        return node->getParent()->convertToWorldSpace(
            GxPoint(box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f));
    }

    template <class T>
    static T* topWindowAs() {
        const auto& windows = WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
        return windows.empty() ? nullptr : dynamic_cast<T*>(windows.back()->getLayer());
    }

    GxFingers m_fingers;
    int m_touchesBelow = 0;
};

}  // namespace gx::test
