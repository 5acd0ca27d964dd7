#pragma once

#include <string>

#include "Classes/battle/BuffEffectTable.h"
#include "Classes/battle/EffectItemTable.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/shell/AudioTable.h"
#include "Classes/shell/CAudio.h"
#include "tests/Classes/ui/SkeletonSpriteFixture.h"
#include "tests/support/RecordingAudioEngine.h"

namespace gx::test {

// Battle effects over tables and skeletons of the test's own (searched first), with the battle screen on
// the scene for its timer and the sounds going to a recording engine.
//
// The test's common skeleton has the animations "start" (0.3 s), "loop" (1 s), "end" (0.3 s), "react"
// (0.2 s) and "spark" (0.5 s); the skeleton "7_effect" has "hit(7)" (0.5 s). The effects: 1 "start" with
// the sound "boom" (0.2 s, 0.5 s late), 2 "loop" (looping), 3 "end", 4 "react" (at 0,0), 5 "hit(7)"
// (additive, hue 90, scale 2 x 0.5, rotation 400, param ",12,,34,"), 6 "spark" (rotation 360, param "5").
// The buff types: 1 all four effects, reacting on 2; 2 no visual (start -1); 3 start and end, no loop;
// 4 only a loop; 5 all four, react type 0.
class EffectFixture : public SkeletonSpriteFixture {
protected:
    static constexpr const char* kEffects = R"xml(<effects>
        <effect id="1" effectName="start" audioName="boom" audioDuration="0.2" audioDelay="0.5"/>
        <effect id="2" effectName="loop" loop="1"/>
        <effect id="3" effectName="end"/>
        <effect id="4" effectName="react" param="0,0"/>
        <effect id="5" effectName="hit(7)" blendMode="1" hue="90" scaleX="2" scaleY="0.5" rotation="400"
                param=",12,,34,"/>
        <effect id="6" effectName="spark" rotation="360" param="5"/>
        </effects>)xml";
    static constexpr const char* kBuffs = R"xml(<buffs>
        <buff buff_type="1" start_effect="1" loop_effect="2" end_effect="3" react_effect="4" react_type="2"/>
        <buff buff_type="2" start_effect="-1" loop_effect="2"/>
        <buff buff_type="3" start_effect="1" end_effect="3"/>
        <buff buff_type="4" loop_effect="2"/>
        <buff buff_type="5" start_effect="1" loop_effect="2" end_effect="3" react_effect="4" react_type="0"/>
        </buffs>)xml";

    void SetUp() override {
        SkeletonSpriteFixture::SetUp();
        ASSERT_TRUE(gxWriteSkeletonAtlas(skeletonRoot(), "common", gxColor4B{220, 0, 0, 255}));
        ASSERT_TRUE(gxWriteSkeletonAtlas(skeletonRoot(), "7", gxColor4B{220, 0, 0, 255}));
        gxWriteSkeleton(skeletonRoot(), "common",
                        "{" + animation("start", 0.3f) + "," + animation("loop", 1.0f) + "," +
                            animation("end", 0.3f) + "," + animation("react", 0.2f) + "," +
                            animation("spark", 0.5f) + "}");
        gxWriteSkeleton(skeletonRoot(), "7_effect", "{" + animation("hit(7)", 0.5f) + "}");
        writeTables(kEffects, kBuffs);
        m_temp.write("skeletons/audio.xml", "<audio><sound name=\"boom\" url=\"boom.wav\"/></audio>");
        AudioTable::destroyInstance();
        CAudio::getInstance()->setEngine(&m_audio);
        CAudio::getInstance()->loadSettings();
        m_scene->addChild(NewBattleLayer::getInstance());
    }

    void TearDown() override {
        CAudio::getInstance()->setEngine(nullptr);
        SkeletonSpriteFixture::TearDown();
    }

    // An animation of the box lasting seconds.
    static std::string animation(const std::string& name, float seconds) {
        return "\"" + name + "\": {\"bones\": {\"box\": {\"translate\": [{\"time\": 0}, {\"time\": " +
               std::to_string(seconds) + "}]}}}";
    }

    // Replaces both tables; the next lookups read them.
    void writeTables(const std::string& effects, const std::string& buffs) {
        m_temp.write("skeletons/effect_item.xml", effects);
        m_temp.write("skeletons/buff_effect.xml", buffs);
        EffectItemTable::destroyInstance();
        BuffEffectTable::destroyInstance();
    }

    // count scheduler steps of dt seconds, for timings that must fall on either side of a delay.
    void steps(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            director()->getScheduler()->update(dt);
        }
    }

    static GxNode* reactions() {
        return NewBattleLayer::getInstance()->getChildByTag(NewBattleLayer::kReactionContainer);
    }

    RecordingEngine m_audio;
};

}  // namespace gx::test
