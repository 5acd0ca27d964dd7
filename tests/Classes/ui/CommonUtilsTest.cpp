/*
 * Checks the shared interface helpers: the counted touch lock, pictures with a fallback, stretched
 * plates, splitting of UTF-8 text and buttons made of two pictures. The plain helpers are called
 * directly, and the splitting runs once per row of a table. The button tests share a fixture that
 * puts one button under a moved and scaled parent and drives it with simulated fingers. Touch
 * locks and buttons meet in one test, because a lock has to take away a touch that a button is
 * holding.
 */
#include "Classes/ui/CommonUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ui/ButtonNode.h"
#include "engine/input/GxTargetedTouchHandler.h"
#include "engine/nodes/GxScene.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "engine/textures/GxTextureCache.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

using CommonUtilsTest = GameFixture;

TEST_F(CommonUtilsTest, TouchesFlowAgainOnlyWhenTheLastLockGoes) {
    CommonUtils::lockTouches();
    CommonUtils::lockTouches();
    EXPECT_FALSE(offerTouch());
    CommonUtils::unlockTouches();
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    EXPECT_FALSE(offerTouch());
    CommonUtils::unlockTouches();
    EXPECT_TRUE(offerTouch());
    // One unlock too many must leave the count at 0. If it went to -1, the next lock would only
    // bring it back to 0 and touches would still flow.
    CommonUtils::unlockTouches();
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "an extra unlock leaves nothing owed";
    CommonUtils::lockTouches();
    EXPECT_FALSE(offerTouch());
}

// An unknown name and a null name both give a usable frame and not null, so callers can build
// sprites without checking. Both share the white texture and its 2 x 2 area.
TEST_F(CommonUtilsTest, AMissingPictureGetsAFrameOfTheOneWhiteTexture) {
    GxSpriteFrame* first = CommonUtils::getSpriteFrame("no_such_picture.png");
    GxSpriteFrame* second = CommonUtils::getSpriteFrame(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getTexture(), GxTextureCache::sharedTextureCache()->textureForKey(kGxWhiteImageKey));
    EXPECT_EQ(second->getTexture(), first->getTexture());
    EXPECT_TRUE(first->getRect().equals(GxRect(0.0f, 0.0f, 2.0f, 2.0f)));

    // An image file that exists gets its own texture and a frame over its full 96 x 96 points.
    GxSpriteFrame* file = CommonUtils::getSpriteFrame("Uncompressed/wu_jiang_xin_zhong_bei_1.png");
    EXPECT_NE(file->getTexture(), first->getTexture());
    EXPECT_TRUE(file->getRect().size.equals(GxSize(96.0f, 96.0f))) << "the whole image file";
}

TEST_F(CommonUtilsTest, AStretchedPictureKeepsItsCorners) {
    GxNode* parent = GxNode::create();
    extension::GxScale9Sprite* plate =
        CommonUtils::addStretched(parent, "Uncompressed/wu_jiang_xin_zhong_bei_1.png", GxPoint(22.0f, 10.0f),
                                  GxSize(300.0f, 70.0f), GxPoint(5.0f, -6.0f));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getParent(), parent);
    // The corner size (22, 10) is kept on both sides and the middle is what remains: 96 - 2 * 22 =
    // 52 wide and 96 - 2 * 10 = 76 high. Only that middle stretches to reach 300 x 70.
    EXPECT_TRUE(plate->getCapInsets().equals(GxRect(22.0f, 10.0f, 52.0f, 76.0f))) << "the 96-point picture";
    EXPECT_TRUE(plate->getPreferredSize().equals(GxSize(300.0f, 70.0f)));
    EXPECT_TRUE(plate->getPosition().equals(GxPoint(5.0f, -6.0f)));
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

struct SplitCase {
    // Becomes part of the test's name in GoogleTest, so it must be unique and made of letters and
    // digits only.
    const char* name;
    const char* text;  // null: no text
    // Mode 1 gives growing prefixes, and the other values tried here, 0 and 7, give single
    // characters.
    int mode;
    std::vector<std::string> appended;
};

class CommonUtilsSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommonUtilsSplitTest, AppendsWholeCharactersAfterWhatIsThere) {
    // The vector starts with an element of its own, to show that the helper appends and does not
    // clear what the caller already has.
    std::vector<std::string> out{"kept"};
    str_to_char_utf8(GetParam().text, out, GetParam().mode);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), GetParam().appended.begin(), GetParam().appended.end());
    EXPECT_EQ(out, expected);
}

// Broken UTF-8 adds nothing at all: "a", a stray byte and "b" give an empty result and not just
// the "a". A character cut short and an encoded surrogate count as broken too. Some literals are
// split in two because a hex escape takes in every hex digit that follows, so a "b" right after
// \x80 would become part of the escape.
INSTANTIATE_TEST_SUITE_P(Texts, CommonUtilsSplitTest,
                         ::testing::Values(SplitCase{"Characters", "abc", 0, {"a", "b", "c"}},
                                           SplitCase{"Prefixes", "abc", 1, {"a", "ab", "abc"}},
                                           SplitCase{"AnyOtherModeIsCharacters", "abc", 7, {"a", "b", "c"}},
                                           SplitCase{"Chinese", "读取中", 0, {"读", "取", "中"}},
                                           SplitCase{
                                               "ChinesePrefixes", "读取中", 1, {"读", "读取", "读取中"}},
                                           SplitCase{"AnEmojiStaysWhole",
                                                     "a\xF0\x9F\x98\x80"
                                                     "b",
                                                     0,
                                                     {"a", "\xF0\x9F\x98\x80", "b"}},
                                           SplitCase{"AnEmojiStaysWholeInPrefixes",
                                                     "\xF0\x9F\x98\x80"
                                                     "b",
                                                     1,
                                                     {"\xF0\x9F\x98\x80",
                                                      "\xF0\x9F\x98\x80"
                                                      "b"}},
                                           SplitCase{"Empty", "", 1, {}}, SplitCase{"NoText", nullptr, 0, {}},
                                           SplitCase{"AStrayByte",
                                                     "a\xFF"
                                                     "b",
                                                     0,
                                                     {}},
                                           SplitCase{"ACharacterCutShort", "ab\xE8\xAF", 1, {}},
                                           SplitCase{"AnEncodedSurrogate", "\xED\xA0\x80", 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A button of two 100 x 40 pictures on a parent moved to (100, 50) and scaled 2: its touch size, from the
// pictures, is 105 x 45 around its position (50, 30) in the parent, so 210 x 90 around (200, 110) on the
// screen.
class CommonUtilsButtonTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxScene* scene = GxScene::create();
        director()->runWithScene(scene);
        refresh();
        m_normal = picture();
        m_pressed = picture();
        // An empty size asks for the size taken from the pictures: 100 + 5 by 40 + 5. The button
        // starts at its default place and is positioned afterwards.
        m_button = CommonUtils::getButton(
            m_normal, m_pressed, [this] { ++m_clicks; }, GxSize());
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use m_button
        // without checking it.
        ASSERT_NE(m_button, nullptr);
        m_button->setPosition(GxPoint(50.0f, 30.0f));
        GxNode* parent = GxNode::create();
        parent->setPosition(GxPoint(100.0f, 50.0f));
        parent->setScale(2.0f);
        parent->addChild(m_button);
        scene->addChild(parent);
    }

    // A sprite with just an area set and no image file. Its 100 x 40 is all that the button needs
    // to work out its touch size.
    static GxSprite* picture() {
        GxSprite* sprite = GxSprite::create();
        sprite->setTextureRect(GxRect(0.0f, 0.0f, 100.0f, 40.0f));
        return sprite;
    }
    // Both pictures are asked, because exactly one may be visible. A button that showed both, or
    // neither, fails this check and the one below.
    bool showsPressed() const { return m_pressed->isVisible() && !m_normal->isVisible(); }
    bool showsNormal() const { return m_normal->isVisible() && !m_pressed->isVisible(); }

    GxSprite* m_normal = nullptr;
    GxSprite* m_pressed = nullptr;
    CommonUtils::ButtonNode* m_button = nullptr;
    int m_clicks = 0;
    GxFingers m_fingers;
};

TEST_F(CommonUtilsButtonTest, AnswersWithinItsPictureAndFivePointsStrictly) {
    EXPECT_TRUE(m_button->getTouchSize().equals(GxSize(105.0f, 45.0f)));
    EXPECT_EQ(m_button->getTouchPriority(), 1);
    // The button does not keep a touch to itself, so what it answers can still reach handlers that
    // are asked later.
    EXPECT_FALSE(m_button->isSwallowTouches());
    EXPECT_TRUE(showsNormal());
    struct Case {
        GxPoint point;  // on the screen
        bool inside;
    };
    // The view's own conversion of touches is good to about a point; here a touch lands where it is put.
    GxTouch::setLocationConverter([](const GxPoint& view) { return GxPoint(view.x, 640.0f - view.y); });
    // Edges at x 95 and 305, y 65 and 155.
    const Case cases[] = {
        {{200.0f, 110.0f}, true},  {{95.0f, 110.0f}, false},  {{95.2f, 110.0f}, true},
        {{305.0f, 110.0f}, false}, {{304.8f, 110.0f}, true},  {{200.0f, 65.0f}, false},
        {{200.0f, 65.2f}, true},   {{200.0f, 155.0f}, false}, {{200.0f, 154.8f}, true},
    };
    // Each edge is tried exactly on the line and 0.2 inside it. At x 95.0 the finger is 105 from
    // the centre at 200, the full half width, and misses. At 95.2 it is 104.8 away and hits.
    for (const Case& c : cases) {
        // Set back for every point, so that a wrong answer at one does not spoil the count at the
        // next.
        m_clicks = 0;
        m_fingers.tap(c.point);
        EXPECT_EQ(m_clicks, c.inside ? 1 : 0) << c.point.x << ", " << c.point.y;
        EXPECT_TRUE(showsNormal());
    }
}

TEST_F(CommonUtilsButtonTest, OnlyWhereTheFingerIsLiftedCounts) {
    m_fingers.down(GxPoint(200.0f, 110.0f));
    EXPECT_TRUE(showsPressed());
    // The point at x 400 is beyond the right edge at 305. The button goes back to its normal
    // picture but keeps following the finger, which is why coming back presses it again.
    m_fingers.move(GxPoint(400.0f, 110.0f));
    EXPECT_TRUE(showsNormal()) << "dragged off";
    m_fingers.move(GxPoint(210.0f, 100.0f));
    EXPECT_TRUE(showsPressed()) << "dragged back";
    m_fingers.up(GxPoint(210.0f, 100.0f));
    EXPECT_EQ(m_clicks, 1);
    EXPECT_TRUE(showsNormal());

    // The same touch without the way back: it begins on the button and is lifted off it, so the
    // count stays at the 1 from before.
    m_fingers.drag(GxPoint(200.0f, 110.0f), {GxPoint(400.0f, 110.0f)});
    EXPECT_EQ(m_clicks, 1) << "released off the button";
    EXPECT_TRUE(showsNormal());
}

TEST_F(CommonUtilsButtonTest, ALockTakesTheHeldTouchAwayOnce) {
    int cancellations = 0;
    // Setting a cancelled callback replaces the one that puts the normal picture back. It is
    // therefore kept and called from the new one, or the button would stay pressed.
    const CommonUtils::ButtonNode::Callback pictures = m_button->getCancelledCallback();
    m_button->setCancelledCallback([&cancellations, pictures](bool inside) {
        ++cancellations;
        pictures(inside);
    });
    m_fingers.down(GxPoint(200.0f, 110.0f));
    ASSERT_TRUE(showsPressed());
    CommonUtils::lockTouches();
    // The second lock finds no touch left to cancel, so the callback must have run once and not
    // twice.
    CommonUtils::lockTouches();
    EXPECT_EQ(cancellations, 1);
    EXPECT_TRUE(showsNormal()) << "a cancelled touch leaves the button unpressed";
    auto* handler =
        static_cast<GxTargetedTouchHandler*>(director()->getTouchDispatcher()->findHandler(m_button));
    // The button must no longer hold the touch. If it still did, the end sent after the unlocks
    // would reach it and count as a click.
    EXPECT_EQ(handler->getClaimedTouches()->count(), 0u);
    CommonUtils::unlockTouches();
    CommonUtils::unlockTouches();
    // Touches flow again by now and the finger is lifted in the middle of the button, so only the
    // earlier cancellation can keep the click from counting.
    m_fingers.up(GxPoint(200.0f, 110.0f));
    EXPECT_EQ(m_clicks, 0) << "the touch's end reaches nobody";
    EXPECT_EQ(cancellations, 1);
}

// Both pictures are required and a missing one gives null. The click is optional.
TEST_F(CommonUtilsButtonTest, MissingPiecesMakeNoButtonAndAnEmptyClickIsSkipped) {
    EXPECT_EQ(CommonUtils::getButton(
                  nullptr, picture(), [] {}, GxSize()),
              nullptr);
    EXPECT_EQ(CommonUtils::getButton(
                  picture(), nullptr, [] {}, GxSize()),
              nullptr);

    // One side under a point is enough to have the whole size ignored: 0.5 x 80 falls back to 105
    // x 45 from the pictures, and the 80 is not used.
    CommonUtils::ButtonNode* silent =
        CommonUtils::getButton(picture(), picture(), nullptr, GxSize(0.5f, 80.0f));
    EXPECT_TRUE(silent->getTouchSize().equals(GxSize(105.0f, 45.0f))) << "under one point counts as none";
    silent->setPosition(GxPoint(700.0f, 300.0f));
    director()->getRunningScene()->addChild(silent);
    // Nothing is expected after this tap. The test passes if an empty callback is left alone and
    // not called.
    m_fingers.tap(GxPoint(700.0f, 300.0f));

    // A size given in full is taken as it is, without the five points that are added to a
    // picture's size.
    CommonUtils::ButtonNode* sized =
        CommonUtils::getButton(picture(), picture(), nullptr, GxSize(20.0f, 10.0f));
    EXPECT_TRUE(sized->getTouchSize().equals(GxSize(20.0f, 10.0f)));
}

// Unlike getButton(), which refuses a null sprite, this one takes names, and a missing or null
// name still gives a button. The size follows the normal picture alone: 96 + 5 = 101, or 2 + 5 = 7
// when the white square takes its place.
TEST_F(CommonUtilsButtonTest, AnImageButtonTakesItsSizeFromItsNormalPicture) {
    CommonUtils::ButtonNode* framed = CommonUtils::getImageButton("Uncompressed/wu_jiang_xin_zhong_bei_1.png",
                                                                  "no_such_picture.png", [] {});
    ASSERT_NE(framed, nullptr);
    EXPECT_TRUE(framed->getTouchSize().equals(GxSize(101.0f, 101.0f)))
        << "the 96-point picture and five points";
    CommonUtils::ButtonNode* blank = CommonUtils::getImageButton("no_such_picture.png", nullptr, [] {});
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->getTouchSize().equals(GxSize(7.0f, 7.0f))) << "the white square and five points";
}

}  // namespace
}  // namespace gx::test
