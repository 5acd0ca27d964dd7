#pragma once

#include <string>

#include "Classes/battle/EffectItemRecord.h"
#include "Classes/ui/NewSKBaseSprite.h"

// A battle effect: the skeleton sprite of one "effect_item.xml" row (EffectItemTable), of which it keeps
// its own copy. It plays the animation named by the whole effect name, from the skeleton "<K>_effect" when
// the name carries "(K)" and from the common skeleton otherwise, and starts the row's sound as the
// animation starts, with the row's hue, scale, rotation and blending (1: additive). Main thread only.
class NewSKEffectSprite : public NewSKBaseSprite {
public:
    // The effect of the row of that id; null when there is none or its skeleton cannot be read.
    static NewSKEffectSprite* create(int effectId);
    // The effect of the id as the battle shows it, autoreleased and on no parent, or null when the id has no
    // row or its sprite cannot be made: turned by the row's rotation (EffectItemTable::rotationOf), scaled
    // and tinted, at the place its param gives.
    static NewSKEffectSprite* createPlaced(int effectId);
    // The effect of the first row of that name, or one with the default settings when no row has it;
    // null when its skeleton cannot be read.
    static NewSKEffectSprite* create(const std::string& effectName);

    // The skeleton and atlas files an effect name plays from: "(K)" in it names "Skeleton/K_effect.json"
    // over "SkeletonAtlas/K/skeleton.atlas" (K up to the first ")" after the "(", else to the end), any
    // other name the common skeleton. False, naming none, for a K that could reach outside the skeleton
    // folders ("/", "\" or "..").
    static bool skeletonFilesOf(const std::string& effectName, std::string* skeletonFile,
                                std::string* atlasFile);

    bool init() override;
    // The effect's row, then the files of its name (a name that names no safe files is logged).
    bool prepareSkeletonFiles() override;
    virtual EffectItemRecord getEffectItem() const { return m_effect; }

private:
    NewSKEffectSprite(int effectId, EffectItemRecord effect);

    void playSound() const;

    EffectItemRecord m_effect;
};
