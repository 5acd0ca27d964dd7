/*
 * Checks what the mailbox's rows show for letters and for system mails, and how a long body is
 * shortened for them. The shortening is tested by itself through a table of bodies and expected
 * previews. The rows are created straight from loaded mails, without a window around them, and
 * inspected through their child nodes: labels by text, pictures by file name, backgrounds by size.
 * The fixture therefore has to load mails before a row can be made from one.
 */
#include "Classes/social/CLayerMailCell.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Classes/social/CLayerSystemMailCell.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/Classes/social/MailWindowFixture.h"

namespace gx::test {
namespace {

// The name becomes part of the generated test's name, so it has to be unique and made of letters,
// digits or underscores.
struct PreviewCase {
    const char* name;
    std::string body;
    std::string preview;
};

// Googletest finds this overload by argument-dependent lookup and prints the case's name in its
// output; without it, the struct would be dumped as raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* os) {
    *os << c.name;
}

// Counts pieces and not bytes: twenty times "虎" is 60 bytes of UTF-8.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

class MailPreviewTest : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(MailPreviewTest, ShowsTheFirstTwentyCharacters) {
    EXPECT_EQ(SocialWindowParts::previewOf(GetParam().body), GetParam().preview);
}

// Twenty characters stay whole; the twenty-first brings the cut and the dots. Characters count,
// not bytes: twenty 虎 are 60 bytes and still fit, and the four-byte emoji is one character, the
// twentieth after nineteen letters. The "b" is a separate literal because a hex escape would
// otherwise swallow it as another digit. A byte 0xFF cannot occur in UTF-8, and it empties the
// whole preview although it stands behind the first twenty characters.
INSTANTIATE_TEST_SUITE_P(
    Bodies, MailPreviewTest,
    ::testing::Values(PreviewCase{"twenty", repeated("a", 20), repeated("a", 20)},
                      PreviewCase{"twentyOne", repeated("a", 21), repeated("a", 20) + "..."},
                      PreviewCase{"twentyChinese", repeated("虎", 20), repeated("虎", 20)},
                      PreviewCase{"twentyOneChinese", repeated("虎", 21), repeated("虎", 20) + "..."},
                      PreviewCase{"emojiTwentieth", repeated("a", 19) + "\xF0\x9F\x98\x80" + "b",
                                  repeated("a", 19) + "\xF0\x9F\x98\x80..."},
                      PreviewCase{"empty", "", ""}, PreviewCase{"notUtf8", repeated("a", 25) + "\xFF", ""}),
    [](const ::testing::TestParamInfo<PreviewCase>& info) { return std::string(info.param.name); });

class MailCellTest : public MailWindowFixture {
protected:
    void SetUp() override {
        MailWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadMails());
    }

    // Whether the row's background is the new mails' picture.
    static bool newBackground(GxNode* row) {
        // Takes the row's first stretched sprite for its background and compares the original
        // sizes of the pictures, so it relies on the two backgrounds differing in size. It is also
        // false if the row has no such sprite or the picture cannot be loaded.
        auto backgrounds = childrenOf<extension::GxScale9Sprite>(row);
        auto* fresh = extension::GxScale9Sprite::create("you_xiang_bei_jing_1.png");
        return !backgrounds.empty() && fresh &&
               backgrounds.front()->getOriginalSize().equals(fresh->getOriginalSize());
    }

    // The plain pictures the row shows among those of a head.
    static std::vector<std::string> headPictures(GxNode* row, int avatarId) {
        std::vector<std::string> names;
        for (GxSprite* sprite : childrenOf<GxSprite>(row)) {
            // Labels have to be skipped because GxLabelTTF is itself a sprite and would turn up in
            // this list.
            if (dynamic_cast<GxLabelTTF*>(sprite) || !sprite->isVisible()) {
                continue;
            }
            for (const std::string& name :
                 {std::string("hao_you_lei_tou_xiang_1.png"), std::to_string(avatarId) + "_head.png",
                  std::string("hao_you_lei_tou_xiang.png")}) {
                // Names are collected sprite by sprite, so the expected lists check the order of
                // the pictures as well as their presence.
                if (shows(sprite, name)) {
                    names.push_back(name);
                }
            }
        }
        return names;
    }
};

TEST_F(MailCellTest, ALetterRowNamesItsSenderOnTheBackgroundOfItsNewness) {
    for (const bool isNew : {true, false}) {
        CLayerMailCell* row = CLayerMailCell::create(mailOf(kLetter), isNew);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(newBackground(row), isNew);
        EXPECT_EQ(row->getHeadline(), "江东小霸王的信件");
        EXPECT_NE(labelShowing(row, "江东小霸王的信件"), nullptr);
        EXPECT_NE(labelShowing(row, "主公，明日共赴虎牢关，不见不散。"), nullptr) << "a short body whole";
        EXPECT_EQ(headPictures(row, 110003),
                  (std::vector<std::string>{"hao_you_lei_tou_xiang_1.png", "110003_head.png",
                                            "hao_you_lei_tou_xiang.png"}));
    }
    EXPECT_EQ(CLayerMailCell::create(nullptr, true), nullptr);
}

TEST_F(MailCellTest, ALetterFromAPlayerTheServerDoesNotKnowIsFromNobodyKnown) {
    ASSERT_NO_FATAL_FAILURE(loadMails({mailText(9, 0, 424242, 9, "你好")}));
    // Makes sure that the server has already denied knowing the sender. Otherwise the test might
    // look at a row whose profile is still on its way.
    ASSERT_TRUE(COtherPlayer::getInstance()->isUnknown(424242));
    CLayerMailCell* row = CLayerMailCell::create(mailOf(9), true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getHeadline(), "未知的信件");
    // No head is expected, so 0 stands in for the avatar id, and the two other pictures must
    // remain.
    EXPECT_EQ(headPictures(row, 0),
              (std::vector<std::string>{"hao_you_lei_tou_xiang_1.png", "hao_you_lei_tou_xiang.png"}));
}

TEST_F(MailCellTest, ASystemRowShowsTheFirstAttachmentOrTheNoticeIcon) {
    CLayerSystemMailCell* reward = CLayerSystemMailCell::create(mailOf(kReward), true);
    ASSERT_NE(reward, nullptr);
    auto* icon = dynamic_cast<CItemAvatar*>(reward->getIcon());
    ASSERT_NE(icon, nullptr) << "the first of its two attachments";
    EXPECT_EQ(icon->getItemId(), 10);
    // A system row keeps its background inside a content node, so the check starts there and not
    // at the row.
    EXPECT_TRUE(newBackground(reward->getContent()));
    EXPECT_NE(labelShowing(reward, "新手奖励"), nullptr);

    CLayerSystemMailCell* notice = CLayerSystemMailCell::create(mailOf(kNotice), false);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(newBackground(notice->getContent()));
    EXPECT_TRUE(shows(dynamic_cast<GxSprite*>(notice->getIcon()), CLayerSystemMailCell::kNoticeIcon));
    // Punctuation counts towards the twenty: the ninth character is ！, the nineteenth ， and the
    // twentieth 军.
    EXPECT_NE(labelShowing(notice, "欢迎来到三国乱世！每日签到可领取奖励，军..."), nullptr)
        << "twenty characters and the dots";
}

TEST_F(MailCellTest, AnAttachmentTheTableLacksShowsTheItemPlaceholder) {
    // The attachment names item 987654, which the item table lacks. The row must still come up,
    // with an item icon that keeps the id it was given.
    ASSERT_NO_FATAL_FAILURE(loadMails({mailText(9, 3, 0, 9, "礼物", "987654,1")}));
    CLayerSystemMailCell* row = CLayerSystemMailCell::create(mailOf(9), true);
    ASSERT_NE(row, nullptr);
    auto* icon = dynamic_cast<CItemAvatar*>(row->getIcon());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getItemId(), 987654);
}

}  // namespace
}  // namespace gx::test
