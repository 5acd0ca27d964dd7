#pragma once

#include <string>
#include <vector>

#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameScene.h"
#include "Classes/ui/ButtonNode.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxGeometry.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxFingers.h"
#include "tests/support/RecordingAudioEngine.h"

namespace gx::test {

// For tests of the game's popups: the loading page of a launched game (its windows, the common sheets of
// the first preload) against a fake server, and the sounds the game plays written down instead of heard.
class PopupFixture : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // Where the game finds its sound table and its single pictures.
        for (const char* folder : {"Data", "Uncompressed"}) {
            GxFileUtils::sharedFileUtils()->addSearchPath(folder);
        }
        ASSERT_NO_FATAL_FAILURE(showLoadingPage());
        CAudio::getInstance()->setEngine(&m_audio);
        CAudio::getInstance()->loadSettings();
        refresh(2);
    }
    void TearDown() override {
        CAudio::getInstance()->setEngine(nullptr);
        GameServerFixture::TearDown();
    }

    // The sound names played since the last look ("click_normal" for "effect click_normal.wav").
    std::vector<std::string> sounds() { return m_audio.takeSoundNames(); }
    // Scheduler time in one step after the step that starts what was just begun (an action's first step
    // only starts its clock).
    void advance(float seconds) {
        director()->getScheduler()->update(0.0f);
        director()->getScheduler()->update(seconds);
    }
    // A node over the whole screen under parent's popups, at priority, that counts the touches reaching
    // it in m_touchesBelow.
    void watchBelow(GxNode* parent, int priority) {
        auto* below = CommonUtils::ButtonNode::create(GxSize(960.0f, 640.0f));
        below->setPosition(GxPoint(480.0f, 320.0f));
        below->setTouchPriority(priority);
        below->setBeganCallback([this](bool) { ++m_touchesBelow; });
        parent->addChild(below);
    }
    static GxPoint centreOf(const GxRect& box) {
        return GxPoint(box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f);
    }

    RecordingEngine m_audio;
    GxFingers m_fingers;
    int m_touchesBelow = 0;
};

}  // namespace gx::test
