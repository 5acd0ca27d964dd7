#pragma once

#include <string>
#include <vector>

#include "Classes/battle/NewBattleLayer.h"
#include "Classes/shell/CAudio.h"
#include "engine/base/GxInteger.h"
#include "engine/files/GxFileUtils.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/Classes/battle/BattleModelFixture.h"
#include "tests/Classes/ui/SkeletonSpriteFixture.h"
#include "tests/support/RecordingAudioEngine.h"

namespace gx::test {

// Battle units on the battle screen over the sample pack: a battle of the first campaign stage with the
// enemies 1000001 (taunting), 1000002 and 1000003 at 0, 1 and 2 and the army at 500 HP, the screen on the
// scene playing back a turn, the bitmap fonts found and the state bars' sheet loaded. Every signal the
// screen takes is written down with the screen's clock (m_trace; signals() as "<signal>,<key>"). Sounds go
// to a recording engine.
class BattleUnitFixture : public SkeletonSpriteFixture {
protected:
    struct Taken {
        BattleSignal signal;
        int key;
        bool keyed;
        float clock;
    };

    void SetUp() override {
        SkeletonSpriteFixture::SetUp();
        GxFileUtils::sharedFileUtils()->addSearchPath("FNT/");
        GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Battle/PVR_Battle_2.plist");
        CAudio::getInstance()->setEngine(&m_audio);
        CAudio::getInstance()->loadSettings();
        // Entered before the battle is loaded, the screen plays no wave under the tests' own steps.
        m_scene->addChild(NewBattleLayer::getInstance());
        startTestBattle(10101, 1, "1000001,1000002,1000003", 500);
        NewBattleLayer::getInstance()->setState(NewBattleLayer::kStatePlayback);
        NewBattleLayer::getInstance()->setSignalWatcher(
            [this](BattleSignal signal, const std::vector<GxObject*>& payload) {
                auto* key = payload.empty() ? nullptr : dynamic_cast<GxInteger*>(payload[0]);
                m_trace.push_back({signal, key ? key->getValue() : 0, key != nullptr,
                                   NewBattleLayer::getInstance()->getClock()});
            });
        m_audio.take();
    }
    void TearDown() override {
        NewBattleLayer::getInstance()->setSignalWatcher(nullptr);
        CAudio::getInstance()->setEngine(nullptr);
        SkeletonSpriteFixture::TearDown();
    }

    // The signals taken since the last look, as "<signal>,<key>" (or "<signal>" without a key).
    std::vector<std::string> signals() {
        std::vector<std::string> taken;
        for (const Taken& entry : m_trace) {
            taken.push_back(intToString(entry.signal) + (entry.keyed ? "," + intToString(entry.key) : ""));
        }
        m_trace.clear();
        return taken;
    }

    static NewBattleLayer* screen() { return NewBattleLayer::getInstance(); }

    RecordingEngine m_audio;
    std::vector<Taken> m_trace;
};

}  // namespace gx::test
