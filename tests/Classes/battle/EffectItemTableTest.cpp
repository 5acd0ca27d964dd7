/*
 * Writes small XML tables into a temporary folder, reads them back through the shared effect and
 * buff tables and checks the records that lookups by id, name or type give. Tests that need a file
 * write it before their first lookup, since the tables are read on use and not again after each
 * write. Lookups give references to records, and a miss gives a shared default record instead of
 * null. Creating an effect sprite from a missing record does give null.
 */
#include "Classes/battle/EffectItemTable.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/battle/BuffEffectTable.h"
#include "Classes/battle/NewSKEffectSprite.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

// The effect and buff-visual tables over files of the test's own.
class EffectItemTableTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // This replaces the whole list of search paths, so a table a test does not write is truly
        // absent and no other file steps in for it.
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path() + "tables/"});
    }
    void write(const char* file, const std::string& text) {
        // The folder has to be the one named in the search path, or the tables would not find the
        // file.
        m_temp.write(std::string("tables/") + file, text);
    }
    static const EffectItemTable* effects() { return EffectItemTable::getInstance(); }
};

TEST_F(EffectItemTableTest, EveryAttributeIsReadAndAbsentOnesKeepTheirDefaults) {
    write("effect_item.xml", R"xml(<effects>
        <effect id="7" loop="1" effectName="hit(3)" type="4" param="1,2" zOrder="9" needInj="1" injDelay="0.25"
                duration="1.5" relative="0" isMultiTarget="2" rotation="45.5" scaleX="2" scaleY="3" hue="60"
                characterState="5" blendMode="1" audioName="boom" audioDuration="0.4" audioDelay="0.5"
                audioLoop="1"/>
        <effect id="8" effectName="bare"/>
        </effects>)xml");
    // The row's values stand apart from the defaults where those are known, such as type 4 against
    // 1, zOrder 9 against 2 and relative 0 against true, so an attribute that is not read shows
    // up.
    const EffectItemRecord& full = effects()->getById(7);
    EXPECT_TRUE(full.loop);
    EXPECT_EQ(full.effectName, "hit(3)");
    EXPECT_EQ(full.type, 4);
    EXPECT_EQ(full.param, "1,2");
    EXPECT_EQ(full.zOrder, 9);
    EXPECT_TRUE(full.needInj);
    EXPECT_FLOAT_EQ(full.injDelay, 0.25f);
    EXPECT_FLOAT_EQ(full.duration, 1.5f);
    EXPECT_FALSE(full.relative);
    EXPECT_TRUE(full.isMultiTarget) << "any number but 0";
    EXPECT_FLOAT_EQ(full.rotation, 45.5f);
    EXPECT_FLOAT_EQ(full.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(full.scaleY, 3.0f);
    EXPECT_EQ(full.hue, 60);
    EXPECT_EQ(full.characterState, 5);
    EXPECT_EQ(full.blendMode, 1);
    EXPECT_EQ(full.audioName, "boom");
    EXPECT_FLOAT_EQ(full.audioDuration, 0.4f);
    EXPECT_FLOAT_EQ(full.audioDelay, 0.5f);
    EXPECT_TRUE(full.audioLoop);

    // Several defaults are not zero: type 1, zOrder 2, both scales 1, relative true and param
    // "0,0". A row may therefore leave them out and still give a visible effect.
    const EffectItemRecord& bare = effects()->getById(8);
    EXPECT_FALSE(bare.loop);
    EXPECT_EQ(bare.type, 1);
    EXPECT_EQ(bare.param, "0,0");
    EXPECT_EQ(bare.zOrder, 2);
    EXPECT_TRUE(bare.relative);
    EXPECT_FLOAT_EQ(bare.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(bare.scaleY, 1.0f);
    EXPECT_EQ(bare.audioName, "");
}

// Numbers are the text's leading number; an empty attribute reads 0, not the default.
TEST_F(EffectItemTableTest, NumbersAreReadLenientlyAndAnEmptyOneIsZero) {
    // Reading stops at the first character that does not fit, so "12abc" gives 12 and "-20deg"
    // gives -20, while "x" has no number and gives 0. Present but empty differs from absent:
    // scaleX="" gives 0 where a missing scaleX gives 1, and relative="" gives false where a
    // missing one gives true.
    write("effect_item.xml", R"xml(<effects>
        <effect id="1" effectName="a" type="12abc" scaleX="" scaleY="x" relative="" zOrder=" 3 " hue="-20deg"
                param="" rotation="1e300"/>
        </effects>)xml");
    const EffectItemRecord& row = effects()->getById(1);
    EXPECT_EQ(row.type, 12);
    EXPECT_FLOAT_EQ(row.scaleX, 0.0f);
    EXPECT_FLOAT_EQ(row.scaleY, 0.0f);
    EXPECT_FALSE(row.relative);
    EXPECT_EQ(row.zOrder, 3);
    EXPECT_EQ(row.hue, -20);
    EXPECT_EQ(row.param, "");
    // 1e300 is far beyond the largest float, about 3.4e38, so the value has to be limited when it
    // is narrowed; the result must still be huge.
    EXPECT_GT(row.rotation, 1e30f) << "held to the range of float";
}

// Names lead to ids and ids to records, and in both steps the first entry stays. The second row of
// id 1 is dropped as a record, but its name "other" still leads to id 1, so looking it up gives
// the first row with zOrder 1 and not 5.
TEST_F(EffectItemTableTest, TheFirstRowOfAnIdAndTheFirstIdOfANameWin) {
    write("effect_item.xml", R"xml(<effects>
        <effect effectName="nameless"/>
        <effect id="1" effectName="twice" zOrder="1"/>
        <effect id="1" effectName="other" zOrder="5"/>
        <effect id="2" effectName="twice" zOrder="2"/>
        <!-- a comment is no row -->
        <effect id="3" effectName="nameless" zOrder="3"/>
        </effects>)xml");
    EXPECT_EQ(effects()->getById(1).effectName, "twice");
    EXPECT_EQ(effects()->getById(1).zOrder, 1);
    EXPECT_EQ(effects()->getByName("twice").zOrder, 1) << "the first id of the name";
    EXPECT_EQ(effects()->getByName("nameless").zOrder, 3) << "the row without id was skipped";
    EXPECT_EQ(effects()->getByName("other").zOrder, 1) << "the second row of id 1 named its id only";
    EXPECT_EQ(effects()->getById(99).effectName, "") << "the default record";
    // 2 is the default zOrder, which tells this miss from a row of the file.
    EXPECT_EQ(effects()->getByName("missing").zOrder, 2);
    EXPECT_EQ(NewSKEffectSprite::createPlaced(99), nullptr);
}

TEST_F(EffectItemTableTest, WithoutItsFileEveryLookupAnswersTheDefault) {
    const EffectItemRecord& record = effects()->getById(1);
    EXPECT_EQ(record.effectName, "");
    EXPECT_EQ(record.param, "0,0");
    // The addresses are compared, not the contents: a miss by name and a miss by id give the very
    // same default object.
    EXPECT_EQ(&effects()->getByName(""), &record);
    EXPECT_EQ(NewSKEffectSprite::createPlaced(1), nullptr);
    EXPECT_EQ(BuffEffectTable::getInstance()->get(1).startEffect, 0);
}

TEST_F(EffectItemTableTest, AParamGivesTheFirstAndLastNumberAndNoneGivesTheOrigin) {
    struct Case {
        const char* param;
        float x;
        float y;
    };
    // Empty pieces between commas are skipped, so ",12,,34," has the pieces 12 and 34. A single
    // number serves as both x and y, middle numbers such as the 7 in "-3,7,9" are ignored, and "a"
    // counts as a piece worth 0.
    for (const Case& c : {Case{",12,,34,", 12, 34}, Case{"5", 5, 5}, Case{"", 0, 0}, Case{",,", 0, 0},
                          Case{"0,0", 0, 0}, Case{"-3,7,9", -3, 9}, Case{"a,4", 0, 4}}) {
        EffectItemRecord record;
        record.param = c.param;
        const GxPoint at = record.getPosition();
        EXPECT_EQ(at.x, c.x) << c.param;
        EXPECT_EQ(at.y, c.y) << c.param;
    }
}

// The -1 of type 6 is kept as written and stays distinct from the 0 of an absent or empty effect.
// Had the row without a type been stored under 0, get(0) would give its 8.
TEST_F(EffectItemTableTest, BuffVisualsAreReadByType) {
    write("buff_effect.xml", R"xml(<buffs>
        <buff buff_type="5" start_effect="1" loop_effect="2" end_effect="3" react_effect="4" react_type="2"
              tip_sprite="up" tip_type="1"/>
        <buff buff_type="5" start_effect="9"/>
        <buff start_effect="8"/>
        <buff buff_type="6" start_effect="-1" tip_sprite="0" loop_effect=""/>
        </buffs>)xml");
    const BuffEffectTable* buffs = BuffEffectTable::getInstance();
    const BuffEffectRecord& full = buffs->get(5);
    EXPECT_EQ(full.startEffect, 1) << "the first row of a type";
    EXPECT_EQ(full.loopEffect, 2);
    EXPECT_EQ(full.endEffect, 3);
    EXPECT_EQ(full.reactEffect, 4);
    EXPECT_EQ(full.reactType, 2);
    EXPECT_EQ(full.tipSprite, "up");
    EXPECT_EQ(full.tipType, 1);
    EXPECT_EQ(buffs->get(6).startEffect, -1);
    EXPECT_EQ(buffs->get(6).tipSprite, "") << "\"0\" is no picture";
    EXPECT_EQ(buffs->get(6).loopEffect, 0);
    EXPECT_EQ(buffs->get(0).startEffect, 0) << "the row without a type was skipped";
    EXPECT_EQ(&buffs->get(7), &buffs->get(8)) << "the default record";
}

}  // namespace
}  // namespace gx::test
