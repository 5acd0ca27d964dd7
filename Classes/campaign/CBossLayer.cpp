/*
 * Builds a boss announcement out of hidden elements and then plays it with timed actions. create
 * runs init, which keeps the target, adds the elements at opacity 0 and gives each its own action,
 * with all waits counted from the same start. Pictures that could not be made are null, and run
 * passes over them. One action carries the end call, finish, which takes the banner off its parent
 * and calls the target; when the banner cannot be made, create makes that call itself.
 */
#include "Classes/campaign/CBossLayer.h"

#include "Classes/data/EnemyTable.h"
#include "Classes/ui/MaskSprite.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"

namespace {

// The flash covers this whole area and the fixed positions below are laid out in it: the portrait
// at 480, 320 sits at its centre.
constexpr float kWidth = 960.0f;
constexpr float kHeight = 640.0f;
// When the portrait, the name and the flash come.
constexpr float kRise = 0.68f;
// When the banner word and the characters fade, and how long they take.
constexpr float kFade = 2.1f;
// kFade + kFadeTime is 2.2 s, the same as kDuration in the header, so a change here has to be made
// there too.
constexpr float kFadeTime = 0.1f;

// A picture at opacity 0, added to the layer.
gx::GxSprite* addPicture(gx::GxLayer* layer, const char* file, const gx::GxPoint& anchor,
                         const gx::GxPoint& at) {
    gx::GxSprite* picture = gx::GxSprite::create(file);
    // A picture that cannot be made costs only itself: the caller stores the null and run leaves
    // it out.
    if (!picture) {
        return nullptr;
    }
    picture->setAnchorPoint(anchor);
    picture->setPosition(at);
    // Hidden by opacity rather than visibility, since the timeline brings it in with fades.
    picture->setOpacity(0);
    layer->addChild(picture);
    return picture;
}

void run(gx::GxNode* node, gx::GxAction* action) {
    if (node) {
        node->runAction(action);
    }
}

// A light's pop after its wait.
gx::GxAction* lightPop(float wait) {
    // With a wait of 0.04 s the light is opaque at 0.07, twice its size at 0.08, back to size at
    // 0.20 and gone at 0.28. The second light starts at 0.18, so the pops overlap.
    return gx::makeSequence(gx::GxDelayTime::create(wait),
                            gx::makeSpawn(gx::GxFadeIn::create(0.03f), gx::GxScaleTo::create(0.04f, 2.0f)),
                            gx::GxScaleTo::create(0.12f, 1.0f), gx::GxFadeOut::create(0.08f));
}

// A word stamped in after its wait (fading in while it grows, or, one after the other, first faded in),
// and faded out with the others; the last step, when given, ends the fade.
gx::GxAction* stamp(float wait, bool fadeThenGrow, gx::GxFiniteTimeAction* last) {
    // Fading while growing lands in 0.04 s, one after the other in 0.07 s. The cast gives both
    // branches one common type.
    gx::GxFiniteTimeAction* land =
        fadeThenGrow ? static_cast<gx::GxFiniteTimeAction*>(
                           gx::makeSequence(gx::GxFadeIn::create(0.03f), gx::GxScaleTo::create(0.04f, 1.45f)))
                     : gx::makeSpawn(gx::GxFadeIn::create(0.03f), gx::GxScaleTo::create(0.04f, 1.45f));
    // Two sequences run side by side from the start, so the fade at kFade does not shift with the
    // wait: words that land at different times still go together.
    return gx::makeSpawn(
        gx::makeSequence(gx::GxDelayTime::create(wait), land, gx::GxScaleTo::create(0.16f, 1.0f)),
        gx::makeSequence(gx::GxDelayTime::create(kFade), gx::GxFadeOut::create(kFadeTime), last));
}

// The portrait's or the name's rise out of the flash, its stay and its exit.
gx::GxAction* rise(float firstScale, float secondScale, float secondTime, float exitScale) {
    // The steps add up to 0.68 + 0.08 + 0.16 + 1.0 + 0.14 = 2.06 s, so the portrait and the name
    // are gone just before the words fade at 2.1 s. A secondTime below 0.16 only ends the scaling
    // early; the fade to 255 still sets that step's length.
    return gx::makeSequence(
        gx::GxDelayTime::create(kRise),
        gx::makeSpawn(gx::GxFadeTo::create(0.08f, 62), gx::GxScaleTo::create(0.08f, firstScale)),
        gx::makeSpawn(gx::GxFadeTo::create(0.16f, 255), gx::GxScaleTo::create(secondTime, secondScale)),
        gx::GxDelayTime::create(1.0f),
        gx::makeSpawn(gx::GxScaleTo::create(0.14f, exitScale), gx::GxFadeOut::create(0.14f)));
}

}  // namespace

CBossLayer* CBossLayer::create(int bossId, gx::GxObject* target, gx::GxCallFuncSelector selector) {
    // The new object starts with one reference: autorelease gives it to the pool on success,
    // release destroys it on failure.
    auto* banner = new CBossLayer();
    if (banner->init(bossId, target, selector)) {
        banner->autorelease();
        return banner;
    }
    banner->release();
    gx::GxLog("CBossLayer: the banner of %d could not be made; going on without it", bossId);
    // This call runs before create returns, so the caller must be ready for it before it has the
    // result.
    if (target && selector) {
        const gx::GxRetainRef held(target);
        (target->*selector)();
    }
    return nullptr;
}

CBossLayer::~CBossLayer() {
    // Stays null when the base init failed, so nothing is released that was never retained.
    if (m_target) {
        m_target->release();
    }
}

bool CBossLayer::init(int bossId, gx::GxObject* target, gx::GxCallFuncSelector selector) {
    if (!GxLayer::init()) {
        return false;
    }
    m_target = target;
    if (m_target) {
        m_target->retain();
    }
    m_selector = selector;
    buildElements(bossId);
    startTimeline();
    return true;
}

void CBossLayer::buildElements(int bossId) {
    const EnemyRecord* boss = EnemyTable::getInstance()->find(bossId);
    if (!boss) {
        gx::GxLog("CBossLayer: boss %d has no enemy record; no portrait or name", bossId);
    }
    const gx::GxPoint centre(0.5f, 0.5f);
    const gx::GxPoint foot(0.5f, 0.0f);
    if (boss) {
        m_portrait = CommonUtils::MaskSprite::create(boss->getEnemyPic() + "_detail.png", {50, 50, 50, 50});
        if (m_portrait) {
            m_portrait->setPosition(gx::GxPoint(480.0f, 320.0f));
            m_portrait->setOpacity(0);
            addChild(m_portrait);
        }
    }
    m_bannerWord = addPicture(this, "di_boss_boss_zi.png", foot, gx::GxPoint(250.0f, 160.0f));
    m_firstCharacter = addPicture(this, "di_boss_chu_zi.png", foot, gx::GxPoint(615.0f, 160.0f));
    m_secondCharacter = addPicture(this, "di_boss_xian_zi.png", foot, gx::GxPoint(835.0f, 160.0f));
    // One place for each light; startTimeline pairs its waits with the lights by the same index.
    const float lightX[] = {300.0f, 600.0f, 750.0f};
    for (size_t i = 0; i < m_lights.size(); ++i) {
        m_lights[i] = addPicture(this, "wu_jiang_chu_guang.png", centre, gx::GxPoint(lightX[i], 250.0f));
    }
    // Added whether or not the boss has a record; only the label over it depends on that.
    m_nameFrame = addPicture(this, "di_boss_deng_ming_kuang.png", centre, gx::GxPoint(480.0f, 90.0f));
    if (boss) {
        m_nameLabel = gx::GxLabelTTF::create(boss->getName().c_str(), "AmericanTypewriter-Bold", 40.0f);
        m_nameLabel->setPosition(gx::GxPoint(480.0f, 90.0f));
        m_nameLabel->setColor(gx::gxColor3B{255, 255, 255});
        m_nameLabel->setOpacity(0);
        addChild(m_nameLabel);
    }
    // Added last so that its white covers the other elements; alpha 0 keeps it unseen until the
    // timeline raises it.
    m_flash = gx::GxLayerColor::create(gx::gxColor4B{255, 255, 255, 0}, kWidth, kHeight);
    addChild(m_flash);
}

void CBossLayer::startTimeline() {
    const float lightWaits[] = {0.04f, 0.18f, 0.32f};
    for (size_t i = 0; i < m_lights.size(); ++i) {
        run(m_lights[i], lightPop(lightWaits[i]));
    }
    run(m_bannerWord, stamp(0.07f, false, nullptr));
    run(m_firstCharacter, stamp(0.32f, false, nullptr));
    // The end of the banner rides on the second character's fade, which ends last, picture or not.
    gx::GxFiniteTimeAction* end = gx::GxCallFunc::create(this, gx::gxSelector(&CBossLayer::finish));
    // This stamp lands at 0.45 + 0.07 + 0.16 = 0.68 s, just as the portrait and the flash begin.
    // Without the picture the layer itself waits the 2.2 s; otherwise finish would never run and
    // the target would not be called.
    if (m_secondCharacter) {
        run(m_secondCharacter, stamp(0.45f, true, end));
    } else {
        runAction(gx::makeSequence(gx::GxDelayTime::create(kFade + kFadeTime), end));
    }
    run(m_portrait, rise(1.44f, 1.44f, 0.08f, 1.8f));
    run(m_nameFrame, rise(1.2f, 1.0f, 0.16f, 1.5f));
    run(m_nameLabel, rise(1.2f, 1.0f, 0.16f, 1.5f));
    // The white is full from 0.80 to 0.88 s and gone at 0.96, while the portrait reaches full
    // opacity at 0.92, so it emerges as the flash clears.
    m_flash->runAction(gx::makeSequence(gx::GxDelayTime::create(kRise), gx::GxFadeTo::create(0.12f, 255),
                                        gx::GxDelayTime::create(0.08f), gx::GxFadeOut::create(0.08f)));
}

void CBossLayer::finish() {
    // The call back may replace the screen: the banner and its target live until it returns.
    const gx::GxRetainRef self(this);
    const gx::GxRetainRef target(m_target);
    // Removing comes first, so the target is called with the banner already gone from its parent.
    removeFromParent();
    if (m_target && m_selector) {
        (m_target->*m_selector)();
    }
}
