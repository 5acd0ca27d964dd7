#include <gtest/gtest.h>

#include <string>

#include "Classes/base/RxmlDoc.h"
#include "Classes/battle/BattleBuffSprite.h"
#include "Classes/battle/BuffEffectTable.h"
#include "Classes/battle/EffectItemTable.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/data/BuffConfigTable.h"
#include "Classes/shell/AudioTable.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

// The sample pack's effects and buff visuals as the battle reads them.
class SamplePackEffectsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Animation/", "Audio/"});
    }

    // The ids of the rows of a table, in file order.
    static std::vector<int> ids(const char* file, const char* idAttribute) {
        std::vector<int> found;
        const RxmlDoc doc(file);
        for (const RxmlDoc::Node* row = doc.getRoot() ? doc.getRoot()->first_node() : nullptr; row;
             row = row->next_sibling()) {
            found.push_back(RxmlDoc::getIntAttribute(row, idAttribute));
        }
        return found;
    }
};

// Every effect plays its animation from its skeleton, and its sound is in the sound table.
TEST_F(SamplePackEffectsTest, EveryEffectPlaysAndSoundsFromThePack) {
    const std::vector<int> effects = ids("effect_item.xml", "id");
    ASSERT_GE(effects.size(), 10u);
    for (const int id : effects) {
        NewSKEffectSprite* effect = NewSKEffectSprite::createPlaced(id);
        ASSERT_NE(effect, nullptr) << id;
        EXPECT_NE(effect->getSkeleton()->getCurrent(NewSKBaseSprite::kTrack), nullptr) << id;
        const std::string sound = effect->getEffectItem().audioName;
        if (!sound.empty()) {
            EXPECT_NE(AudioTable::getInstance()->getFile(sound), "") << id;
        }
    }
    EXPECT_NE(NewSKEffectSprite::createPlaced(20001), nullptr) << "the cards' ground hit";
    EXPECT_NE(NewSKEffectSprite::createPlaced(20002), nullptr) << "the strong hands' impact";
    EXPECT_NE(NewSKEffectSprite::create(std::string("xiaoshi")), nullptr) << "a unit's vanishing";
}

// Every buff type of the buffs and of the cards' kinds has its visual, and what it names exists.
TEST_F(SamplePackEffectsTest, EveryBuffVisualNamesEffectsThatExist) {
    const EffectItemTable* effects = EffectItemTable::getInstance();
    for (const int type : ids("buff_effect.xml", "buff_type")) {
        const BuffEffectRecord& visual = BuffEffectTable::getInstance()->get(type);
        for (const int effect :
             {visual.startEffect, visual.loopEffect, visual.endEffect, visual.reactEffect}) {
            if (effect > 0) {
                EXPECT_FALSE(effects->getById(effect).effectName.empty()) << type << " names " << effect;
            }
        }
    }
    for (const int type : {100000, 130001, 130002, 130003, 130004, 130005, 130008, 30008}) {
        EXPECT_NE(BattleBuffSprite::create(type, 771), nullptr) << type;
    }
    for (const auto& [id, buff] : BuffConfigTable::getInstance()->records()) {
        EXPECT_NE(BattleBuffSprite::create(buff->getBuffType(), 771), nullptr) << "buff " << id;
    }
}

}  // namespace
}  // namespace gx::test
