#pragma once

#include <array>

#include "engine/base/GxSelectors.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelTTF;
class GxLayerColor;
class GxSprite;
}  // namespace gx

// The banner that announces a battle's boss as its last wave begins, about 2.2 s: three flashes of light,
// the banner word and two characters stamped in, the boss's portrait and name rising out of a white flash,
// then all fading away. Then it takes itself off its parent and calls the target back (none for a null
// target). It takes no touches. The timeline starts when it enters the running scene.
//
// A boss the enemy table lacks is announced without portrait and name. Main thread only.
class CBossLayer : public gx::GxLayer {
public:
    // The banner for the enemy bossId. When it cannot be made there is none (null) and the target is
    // called back at once, so whoever waits for the banner goes on.
    static CBossLayer* create(int bossId, gx::GxObject* target, gx::GxCallFuncSelector selector);

    ~CBossLayer() override;

    bool init(int bossId, gx::GxObject* target, gx::GxCallFuncSelector selector);

    // The elements, null where the boss gives none.
    gx::GxSprite* getPortrait() const { return m_portrait; }
    gx::GxSprite* getBannerWord() const { return m_bannerWord; }
    gx::GxSprite* getFirstCharacter() const { return m_firstCharacter; }
    gx::GxSprite* getSecondCharacter() const { return m_secondCharacter; }
    gx::GxSprite* getLight(int index) const { return index >= 0 && index < 3 ? m_lights[index] : nullptr; }
    gx::GxSprite* getNameFrame() const { return m_nameFrame; }
    gx::GxLabelTTF* getNameLabel() const { return m_nameLabel; }
    gx::GxLayerColor* getFlash() const { return m_flash; }

    // How long the banner lasts, in seconds.
    static constexpr float kDuration = 2.2f;

private:
    CBossLayer() = default;

    void buildElements(int bossId);
    void startTimeline();
    // The end of the timeline: off the parent, then the call back.
    void finish();

    gx::GxObject* m_target = nullptr;  // retained until the banner ends
    gx::GxCallFuncSelector m_selector = nullptr;
    gx::GxSprite* m_portrait = nullptr;
    gx::GxSprite* m_bannerWord = nullptr;
    gx::GxSprite* m_firstCharacter = nullptr;
    gx::GxSprite* m_secondCharacter = nullptr;
    std::array<gx::GxSprite*, 3> m_lights{};
    gx::GxSprite* m_nameFrame = nullptr;
    gx::GxLabelTTF* m_nameLabel = nullptr;
    gx::GxLayerColor* m_flash = nullptr;
};
