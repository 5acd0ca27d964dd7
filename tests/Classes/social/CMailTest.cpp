/*
 * Checks how a mail text of seven fields parted by '#' becomes a CMail, and how its attachments,
 * pairs of item and count parted by '$', are read out later. A text with too few fields is refused
 * without changing the mail.
 */
#include "Classes/social/CMail.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/data/_ItemInfo.h"

namespace gx::test {
namespace {

// Gives an empty list both when getAttachments fails and when it finds no item, so a test of that
// difference calls it directly.
std::vector<std::pair<int, int>> attachmentsOf(const CMail& mail) {
    std::vector<_ItemInfo> items;
    std::vector<std::pair<int, int>> pairs;
    if (mail.getAttachments(items)) {
        for (const _ItemInfo& item : items) {
            pairs.emplace_back(item.itemId, item.count);
        }
    }
    return pairs;
}

TEST(CMailTest, SevenFieldsInTheServersOrder) {
    const CMail mail("12#新手奖励#特赠铜钱#0#3#1710000000#101,5$203,1");
    EXPECT_EQ(mail.getId(), 12);
    EXPECT_EQ(mail.getTitle(), "新手奖励");
    EXPECT_EQ(mail.getBody(), "特赠铜钱");
    EXPECT_EQ(mail.getSenderId(), 0);
    EXPECT_EQ(mail.getType(), 3);
    EXPECT_EQ(mail.getSortKey(), 1710000000);
    EXPECT_TRUE(mail.isNew());
    EXPECT_EQ(attachmentsOf(mail), (std::vector<std::pair<int, int>>{{101, 5}, {203, 1}}));
}

TEST(CMailTest, NoAttachmentWithAnEmptyField) {
    const CMail mail("3#t#b#10003#0#x#");
    EXPECT_EQ(mail.getSortKey(), 0) << "a field without a number";
    // Two items put in beforehand show that a failed call leaves the caller's list alone.
    std::vector<_ItemInfo> untouched(2);
    EXPECT_FALSE(mail.getAttachments(untouched));
    EXPECT_EQ(untouched.size(), 2u);
}

TEST(CMailTest, ClaimedAttachmentsAreCleared) {
    CMail mail("2#t#b#0#3#1#10,5000$5001,3");
    mail.clearAttachments();
    EXPECT_EQ(attachmentsOf(mail), (std::vector<std::pair<int, int>>{}));
    EXPECT_EQ(mail.getAttachmentText(), "");
}

TEST(CMailTest, AShortTextChangesNothingAndShortItemsAreLeftOut) {
    CMail mail("5#t#b#0#0#9#101,5");
    mail.setNew(false);
    // Six fields are one too few. The id and the read state set before must both survive.
    EXPECT_FALSE(mail.parse("6#t#b#0#0#9"));
    EXPECT_EQ(mail.getId(), 5);
    EXPECT_FALSE(mail.isNew());
    EXPECT_EQ(CMail("7#t").getId(), 0);

    // 101 and x have no second number and drop out, the lone comma gives {0, 0}, and 203,1,7 gives
    // {203, 1} with the 7 ignored.
    ASSERT_TRUE(mail.parse("8#t#b#0#0#9#101$,$203,1,7$x"));
    EXPECT_TRUE(mail.isNew());
    EXPECT_EQ(attachmentsOf(mail), (std::vector<std::pair<int, int>>{{0, 0}, {203, 1}}))
        << "a lone comma reads two numbers, both 0";
}

TEST(CMailTest, ARaidMailIsItsOwnClassAndGoesAsAMail) {
    std::unique_ptr<CMail> mail = std::make_unique<CMailRaid>("4#t#b#0#2#1#");
    EXPECT_NE(dynamic_cast<CMailRaid*>(mail.get()), nullptr);
    EXPECT_EQ(mail->getType(), 2);
    // Deletes a CMailRaid through a CMail pointer, which needs a virtual destructor in CMail.
    mail.reset();
}

}  // namespace
}  // namespace gx::test
