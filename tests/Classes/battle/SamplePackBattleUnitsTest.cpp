/*
 * Holds the battle data of the sample pack against the figures, pictures, fonts and effects it
 * names. Ids are taken from the loaded tables (the waves of stage 10000, the troop and enemy
 * records, the staging rows) and each is followed to what the battle would ask for: a skeleton
 * with its animations, an image file, a sprite frame or an effect row. The tests only read, and
 * lean on BattleUnitFixture for their set-up. Size checks come before the loops over table rows,
 * so a table that failed to load cannot pass by having nothing to check.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/EffectItemTable.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "Classes/battle/SkillAnimTable.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/TroopTable.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSkeletonData.h"
#include "tests/Classes/battle/BattleUnitFixture.h"

namespace gx::test {
namespace {

using SamplePackBattleUnitsTest = BattleUnitFixture;

// Every enemy of the first battle walks, strikes, dies and vanishes, and its bar finds its head and troop
// icon.
TEST_F(SamplePackBattleUnitsTest, TheFirstBattlesUnitsHaveFiguresAndBarPictures) {
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(10000);
    ASSERT_NE(stage, nullptr);
    // A set, because the same enemy may stand in several waves: the 6 below counts different ids,
    // not units on the field.
    std::set<int> enemies;
    for (const std::string& wave : stage->getEnemyWaves()) {
        for (const std::string& id : splitTrimmed(wave, ",")) {
            enemies.insert(stringToInt(id));
        }
    }
    ASSERT_EQ(enemies.size(), 6u);
    GxFileUtils* files = GxFileUtils::sharedFileUtils();
    for (int id : enemies) {
        SCOPED_TRACE(id);
        BattleSKPlayerSprite* figure = BattleSKPlayerSprite::create(id, 0, true);
        ASSERT_NE(figure, nullptr);
        // The names are looked up in the skeleton's data, so no animation has to be played to know
        // that it exists.
        const spine::spSkeletonData& data = figure->getSkeleton()->getSkeleton()->getData();
        for (const char* animation : {"daiji", "yidong", "shouji_1", "siwang", "xiaoshi", "gongji_1"}) {
            EXPECT_NE(data.findAnimation(animation), nullptr) << animation;
        }
        const EnemyRecord* enemy = EnemyTable::getInstance()->find(id);
        ASSERT_NE(enemy, nullptr);
        // The record holds only the stem of the picture: a stem "abc" needs the file
        // "abc_head.png". The name is resolved to a full path first, and that path is then tested.
        EXPECT_TRUE(files->isFileExist(files->fullPathForFilename(enemy->getEnemyPic() + "_head.png")));
        EXPECT_TRUE(files->isFileExist(
            files->fullPathForFilename("troop_type_" + intToString(enemy->getTroopType()) + ".png")));
    }
    EXPECT_NE(NewSKEffectSprite::create(std::string("xiaoshi")), nullptr);
    for (const char* font : {"dota_san_pai.fnt", "Number_Hp_Increase.fnt", "new_num_damage_01.fnt"}) {
        EXPECT_NE(GxLabelBMFont::create("0123456789", font), nullptr) << font;
    }
    GxSpriteFrameCache* frames = GxSpriteFrameCache::sharedSpriteFrameCache();
    // Frames are looked up by name in the shared cache, so the sheet with the digits liug_0.png to
    // liug_9.png has to be added before the loop asks for them.
    frames->addSpriteFramesWithFile("liug.plist");
    for (int n = 0; n < 10; ++n) {
        EXPECT_NE(frames->spriteFrameByName(("liug_" + intToString(n) + ".png").c_str()), nullptr) << n;
    }
    for (const char* picture :
         {"xin_zhan_dou_xue_tou_xue_cao.png", "xin_zhan_dou_dun_pai.png", "boss_bac.png", "1_buff_type.png",
          "30008_buff_icon.png", "jian_xue_ke_zi.png"}) {
        EXPECT_NE(frames->spriteFrameByName(picture), nullptr) << picture;
    }
}

// Every troop, and every enemy animated like a troop, has a figure whose number the battle's map to the
// skill animations knows (20001 to 20003, 20011 to 20013), so each of their attacks is staged by its own.
TEST_F(SamplePackBattleUnitsTest, EveryTroopLikeUnitsAnimationNumberIsMapped) {
    const std::set<int> mapped = {20001, 20002, 20003, 20011, 20012, 20013};
    std::vector<std::pair<int, int>> units;
    for (const auto& [id, troop] : TroopTable::getInstance()->records()) {
        units.emplace_back(id, troop->getAnimType());
    }
    for (const auto& [id, enemy] : EnemyTable::getInstance()->records()) {
        // Enemies of type 1 are left out, so their animation numbers may lie outside the mapped
        // set.
        if (enemy->getEnemyType() != 1) {
            units.emplace_back(id, enemy->getAnimId());
        }
    }
    ASSERT_GE(units.size(), 10u);
    for (const auto& [id, number] : units) {
        SCOPED_TRACE(id);
        // The animation number is only checked against the map; the figure on the next line is
        // created from the unit's own id.
        EXPECT_EQ(mapped.count(number), 1u) << number;
        EXPECT_NE(BattleSKPlayerSprite::create(id, 0, true), nullptr);
    }
}

// The staging table of the pack: every form of effect list, and only effects the effect table has.
TEST_F(SamplePackBattleUnitsTest, TheSkillStagingNamesKnownEffects) {
    using Effects = std::vector<SkillAnimRecord::TimedEffect>;
    SkillAnimTable* skills = SkillAnimTable::getInstance();
    // Comparing whole lists also fixes the order of the effects and rules out extra ones: 1001
    // after 0.3, then 1002 after 0.5.
    EXPECT_EQ(skills->find(2).areaEffect, (Effects{{1001, 0.3f}, {1002, 0.5f}}));
    EXPECT_EQ(skills->find(2).skillName, "黄天当立");
    // The texts after these two checks show how the attribute is written in the pack: "0" and an
    // empty attribute both read as no effect at all.
    EXPECT_TRUE(skills->find(20001).areaEffect.empty()) << "\"0\"";
    EXPECT_TRUE(skills->find(20002).areaEffect.empty()) << "empty";
    EXPECT_EQ(skills->find(3).areaEffect, (Effects{{1002, 0.0f}})) << "no delay: at once";
    EXPECT_TRUE(skills->find(3).isHideSprite);
    // Two skills and the six animation numbers of the test above. An id without a row would come
    // back with attackAction 0, so the first check also shows that the row is there.
    for (int id : {2, 3, 20001, 20002, 20003, 20011, 20012, 20013}) {
        const SkillAnimRecord& row = skills->find(id);
        EXPECT_NE(row.attackAction, 0) << id;
        for (const Effects* list : {&row.areaEffect, &row.injuredEffect}) {
            for (const SkillAnimRecord::TimedEffect& effect : *list) {
                // The lookup gives a record and not a pointer, so an id the effect table lacks is
                // recognised by its empty name.
                EXPECT_FALSE(EffectItemTable::getInstance()->getById(effect.effectId).effectName.empty())
                    << id;
            }
        }
    }
}

}  // namespace
}  // namespace gx::test
