#pragma once

#include <string>
#include <vector>

#include "Classes/base/StandInCalls.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/shell/CAudio.h"
#include "engine/files/GxFileUtils.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/Classes/battle/BattleModelFixture.h"
#include "tests/Classes/battle/SkeletonSpriteFixture.h"
#include "tests/support/RecordingAudioEngine.h"

namespace gx::test {

// Battle units on the battle screen over the sample pack: a battle of the first campaign stage with the
// enemies 1000001 (taunting), 1000002 and 1000003 at 0, 1 and 2 and the army at 500 HP, the screen on the
// scene playing back a turn, the bitmap fonts found and the state bars' sheet loaded, so the signals the
// units send are written down as "NewBattleLayer::handleSignal(<signal>,<key>)" (signals()). Sounds go to a
// recording engine.
class BattleUnitFixture : public SkeletonSpriteFixture {
protected:
    void SetUp() override {
        SkeletonSpriteFixture::SetUp();
        GxFileUtils::sharedFileUtils()->addSearchPath("FNT/");
        GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Battle/PVR_Battle_2.plist");
        CAudio::getInstance()->setEngine(&m_audio);
        CAudio::getInstance()->loadSettings();
        startTestBattle(10101, 1, "1000001,1000002,1000003", 500);
        m_scene->addChild(NewBattleLayer::getInstance());
        NewBattleLayer::getInstance()->setState(NewBattleLayer::kStatePlayback);
        StandInCalls::clear();
        m_audio.take();
    }
    void TearDown() override {
        CAudio::getInstance()->setEngine(nullptr);
        SkeletonSpriteFixture::TearDown();
    }

    // The signals delivered since the last look, as "<signal>,<key>".
    static std::vector<std::string> signals() {
        std::vector<std::string> taken;
        const std::string prefix = "NewBattleLayer::handleSignal(";
        for (const std::string& call : StandInCalls::get()) {
            if (call.rfind(prefix, 0) == 0) {
                taken.push_back(call.substr(prefix.size(), call.size() - prefix.size() - 1));
            }
        }
        StandInCalls::clear();
        return taken;
    }

    static NewBattleLayer* screen() { return NewBattleLayer::getInstance(); }

    RecordingEngine m_audio;
};

}  // namespace gx::test
