/*
 * Turns an effect, given by table id or by name, into a skeleton sprite that plays its animation
 * and sound. The effect's record drives everything: its name yields the skeleton and atlas paths
 * and is also the animation played, and its other fields set hue, scale, rotation, blending and
 * audio. The record has to be resolved before init reads it, since creation by id starts with an
 * empty one.
 */
#include "Classes/battle/NewSKEffectSprite.h"

#include <utility>

#include "Classes/battle/EffectItemTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "Classes/shell/SkeletonRefCache.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxObject.h"
#include "engine/gl/GxBlendFactors.h"

namespace {

// Whether a skeleton id stays inside the skeleton folders once it is part of a file name.
bool isSafeSkeletonId(const std::string& id) {
    return id.find('/') == std::string::npos && id.find('\\') == std::string::npos &&
           id.find("..") == std::string::npos;
}

}  // namespace

// The id is the text between the first "(" and the first ")": "hit(1203)" gives
// "Skeleton/1203_effect.json" and "SkeletonAtlas/1203/skeleton.atlas". A name without "(" uses the
// common pair. On false both outputs are left untouched.
bool NewSKEffectSprite::skeletonFilesOf(const std::string& effectName, std::string* skeletonFile,
                                        std::string* atlasFile) {
    const size_t open = effectName.find('(');
    if (open == std::string::npos) {
        *skeletonFile = SkeletonRefCache::kCommonSkeleton;
        *atlasFile = SkeletonRefCache::kCommonAtlas;
        return true;
    }
    const size_t close = effectName.find(')');
    // With no ")" after the "(", the id runs to the end of the name.
    const size_t end = close != std::string::npos && close > open ? close : effectName.size();
    const std::string id = effectName.substr(open + 1, end - open - 1);
    if (!isSafeSkeletonId(id)) {
        return false;
    }
    *skeletonFile = "Skeleton/" + id + "_effect.json";
    *atlasFile = "SkeletonAtlas/" + id + "/skeleton.atlas";
    return true;
}

NewSKEffectSprite* NewSKEffectSprite::create(int effectId) {
    auto* effect = new NewSKEffectSprite(effectId, EffectItemRecord());
    return gx::gxAutoreleaseIfInit(effect, effect->init());
}

NewSKEffectSprite* NewSKEffectSprite::createPlaced(int effectId) {
    const EffectItemRecord& record = EffectItemTable::getInstance()->getById(effectId);
    if (record.effectName.empty()) {
        return nullptr;
    }
    NewSKEffectSprite* effect = create(effectId);
    if (!effect) {
        return nullptr;
    }
    // Replaces the record's plain rotation, which init has already applied, so it must come after
    // create.
    effect->setRotation(EffectItemTable::rotationOf(record));
    effect->setPosition(record.getPosition());
    return effect;
}

NewSKEffectSprite* NewSKEffectSprite::create(const std::string& effectName) {
    EffectItemRecord named;
    named.effectName = effectName;
    // Id 0 makes prepareSkeletonFiles look the record up by name.
    auto* effect = new NewSKEffectSprite(0, std::move(named));
    return gx::gxAutoreleaseIfInit(effect, effect->init());
}

NewSKEffectSprite::NewSKEffectSprite(int effectId, EffectItemRecord effect)
    : NewSKBaseSprite(effectId), m_effect(std::move(effect)) {}

bool NewSKEffectSprite::prepareSkeletonFiles() {
    const EffectItemTable* table = EffectItemTable::getInstance();
    if (getSkeletonId() == 0) {
        const EffectItemRecord& named = table->getByName(m_effect.effectName);
        // A name the table lacks keeps the record built from the name alone, so the effect can
        // still play; an unknown id fails instead.
        if (!named.effectName.empty()) {
            m_effect = named;
        }
    } else {
        m_effect = table->getById(getSkeletonId());
        if (m_effect.effectName.empty()) {
            return false;
        }
    }
    if (!skeletonFilesOf(m_effect.effectName, &m_skeletonFile, &m_atlasFile)) {
        gx::GxLog("NewSKEffectSprite: the effect \"%s\" names no skeleton file it may read",
                  m_effect.effectName.c_str());
        return false;
    }
    return true;
}

bool NewSKEffectSprite::init() {
    if (!NewSKBaseSprite::init()) {
        return false;
    }
    // Registered before playAnimation so that the first start is not missed.
    addAnimationEventCallback(
        kEventStart, [](NewSKBaseSprite* started) { static_cast<NewSKEffectSprite*>(started)->playSound(); },
        false);
    playAnimation(m_effect.effectName, m_effect.loop);
    spine::SkeletonRefAnimation* skeleton = getSkeleton();
    if (m_effect.hue != 0) {
        skeleton->setHueShift(static_cast<float>(m_effect.hue));
        skeleton->setColorShiftEnabled(true);
    }
    setScaleX(m_effect.scaleX);
    setScaleY(m_effect.scaleY);
    setRotation(m_effect.rotation);
    if (m_effect.blendMode == 1) {
        // Keeps the source factor and adds the effect to what is behind it in full.
        skeleton->setBlendFunc(gx::gxBlendFunc{skeleton->getBlendFunc().src, gx::kGxBlendOne});
    }
    return true;
}

void NewSKEffectSprite::playSound() const {
    // A name of "0" means no sound, just as an empty one does.
    if (m_effect.audioName.empty() || m_effect.audioName == "0") {
        return;
    }
    CAudio::getInstance()->playEffectTimed(m_effect.audioName, m_effect.audioDuration, m_effect.audioDelay,
                                           m_effect.audioLoop);
}
