/*
 * Checks the mailbox window, from the order of its list to what its rows show, open and cost while
 * scrolling. The ordering cases call orderForList on bare mails; the rest open the window against
 * the fixture's fake server, let the answers arrive and look at the listed mails. Tests that call
 * loadMails before opening find the senders' profiles settled, while a test that opens at once has
 * to step one retry interval before letters and invitations are listed. The scrolling tests load
 * thirty mixed mails instead and hold reused rows against rows built fresh for the same mails.
 */
#include "Classes/social/CLayerMailbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "Classes/social/CLayerFilterMail.h"
#include "Classes/social/CLayerFriendMailCell.h"
#include "Classes/social/CLayerMailCell.h"
#include "Classes/social/CLayerMailInfo.h"
#include "Classes/social/CLayerMailInvite.h"
#include "Classes/social/CLayerSystemMailCell.h"
#include "Classes/social/CLayerSystemMailInfo.h"
#include "Classes/social/CLayerSystemRewardMailInfo.h"
#include "Classes/social/MailInfoWindow.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxInteger.h"
#include "engine/files/GxUserDefault.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/social/MailWindowFixture.h"
#include "tests/support/GxAllocationCounter.h"

namespace gx::test {
namespace {

using Ids = std::vector<int>;

// The order of the list: mails made from (id, sort key, new), in ascending id as the mailbox gives them.
struct OrderCase {
    const char* name;
    // Ties depend on the ascending ids: mails alike in flag and key are expected back in the order
    // given here.
    std::vector<std::tuple<int, int, bool>> mails;
    Ids listed;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// its messages instead of the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class MailOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(MailOrderTest, NewMailsFirstEachPartBySortKey) {
    // Keeps the mails alive for the whole test, since the vector that gets sorted holds bare
    // pointers.
    std::vector<std::unique_ptr<CMail>> owned;
    std::vector<CMail*> mails;
    for (const auto& [id, sortKey, isNew] : GetParam().mails) {
        // The fields are parted by '#', with the id first and the sort key sixth: id 5 with key 5
        // gives "5#t#b#0#0#5#".
        owned.push_back(
            std::make_unique<CMail>(std::to_string(id) + "#t#b#0#0#" + std::to_string(sortKey) + "#"));
        owned.back()->setNew(isNew);
        mails.push_back(owned.back().get());
    }
    // Sorts the pointers in place, so the ids are read back from the same vector.
    CLayerMailbox::orderForList(mails);
    Ids listed;
    for (const CMail* mail : mails) {
        listed.push_back(mail->getId());
    }
    EXPECT_EQ(listed, GetParam().listed);
}

// Within the new part and the read part the higher sort key leads, and equal keys stay in
// ascending id. In mixedTies the new mails 2 and 4 share key 8 and the read mails 1 and 3 share
// key 4, giving 2, 4, 1, 3. In readBySortKeyToo mail 3 leads with key 2 although read mail 2 has
// key 3, because being new counts before the key. The names become parts of test names, so they
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Lists, MailOrderTest,
    ::testing::Values(
        OrderCase{"newBeforeRead", {{5, 5, true}, {9, 9, true}, {20, 20, false}}, {9, 5, 20}},
        OrderCase{"equalKeysById", {{2, 7, true}, {3, 7, true}, {4, 7, true}}, {2, 3, 4}},
        OrderCase{"readBySortKeyToo", {{1, 1, false}, {2, 3, false}, {3, 2, true}}, {3, 2, 1}},
        OrderCase{"mixedTies", {{1, 4, false}, {2, 8, true}, {3, 4, false}, {4, 8, true}}, {2, 4, 1, 3}},
        OrderCase{"none", {}, {}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

class CLayerMailboxTest : public MailWindowFixture {
protected:
    // Null when no window is open or the front one holds another kind of layer, so callers check
    // the result before using it.
    CLayerMailbox* open() {
        WindowManager::getInstance()->pushWindow(&CLayerMailbox::create, nullptr);
        return dynamic_cast<CLayerMailbox*>(windows().empty() ? nullptr : windows().front()->getLayer());
    }

    // Ids in the order the window lists them; tests that care only about which mails are listed
    // sort the result first.
    static Ids shownIds(const CLayerMailbox* window) {
        Ids ids;
        for (const CMail* mail : window->getShownMails()) {
            ids.push_back(mail->getId());
        }
        return ids;
    }

    // A mail that is not listed gives the number of listed mails, one past the last row, as
    // std::find then returns the end.
    static unsigned int rowOf(const CLayerMailbox* window, int mailId) {
        const Ids ids = shownIds(window);
        return static_cast<unsigned int>(std::find(ids.begin(), ids.end(), mailId) - ids.begin());
    }

    // Goes through the same handler as a tap on the row. The assertion only leaves this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    static void touchMail(CLayerMailbox* window, int mailId) {
        extension::GxTableViewCell* cell = window->getTableView()->cellAtIndex(rowOf(window, mailId));
        ASSERT_NE(cell, nullptr) << mailId;
        window->tableCellTouched(window->getTableView(), cell);
    }

    // Null both when the index has no cell and when its cell holds another kind of row, which lets
    // tests tell the kind of a row by asking for it.
    template <class Row>
    static Row* rowNode(CLayerMailbox* window, unsigned int index) {
        extension::GxTableViewCell* cell = window->getTableView()->cellAtIndex(index);
        return cell ? findChild<Row>(cell) : nullptr;
    }

    template <class Row>
    static Row* findChild(GxNode* node) {
        // Only the first match counts, so a cell is taken to hold one row node of the kind asked
        // for.
        const std::vector<Row*> rows = childrenOf<Row>(node);
        return rows.empty() ? nullptr : rows.front();
    }
};

TEST_F(CLayerMailboxTest, OpeningFetchesAndListsThePeersMails) {
    CLayerMailbox* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForAnswers());
    // Letters and invitations are listed once their senders' profiles are in, and the list looks
    // for those again only when the retry interval is up.
    step(CLayerMailbox::kRetrySeconds);
    Ids ids = shownIds(window);
    // Only membership matters here, so the ids are sorted; the expected list is therefore written
    // in ascending id.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (Ids{kNotice, kReward, kLetter, kInvitation}));
    EXPECT_TRUE(window->areProfilesReady());
    EXPECT_FALSE(window->isRetryPending());
    EXPECT_EQ(m_server.requests("User/GetMail").size(), 1u) << "the mailbox's first use is the opening's";
    EXPECT_NE(rowNode<CLayerSystemMailCell>(window, rowOf(window, kNotice)), nullptr);
    EXPECT_NE(rowNode<CLayerMailCell>(window, rowOf(window, kLetter)), nullptr);

    // Closing and opening again must send a second request, so the count goes from 1 to 2 instead
    // of the old mails being shown unasked.
    window->onClose();
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("User/GetMail").size(), 2u) << "each opening asks afresh";
}

struct FilterCase {
    int kind;
    // In ascending id, because the test sorts the shown ids before comparing.
    Ids listed;
};

TEST_F(CLayerMailboxTest, EachFilterListsItsKind) {
    // Loading the mails before the window opens settles the profiles too, so all four mails are
    // listed without stepping a retry.
    ASSERT_NO_FATAL_FAILURE(loadMails());
    CLayerMailbox* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForAnswers());
    // Notices take in the reward mail as well, since both are system mails, while the rewards
    // filter leaves the plain notice out. kAll comes last and is the filter in force when the
    // unknown kind 7 arrives.
    const FilterCase cases[] = {{CLayerFilterMail::kNotices, {kNotice, kReward}},
                                {CLayerFilterMail::kRewards, {kReward}},
                                {CLayerFilterMail::kInvitations, {kInvitation}},
                                {CLayerFilterMail::kLetters, {kLetter}},
                                {CLayerFilterMail::kAll, {kNotice, kReward, kLetter, kInvitation}}};
    for (const FilterCase& c : cases) {
        window->onFilterChosen(GxInteger::create(c.kind));
        EXPECT_EQ(window->getFilterKind(), c.kind);
        Ids ids = shownIds(window);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.listed) << "kind " << c.kind;
    }
    window->onFilterChosen(GxInteger::create(7));
    EXPECT_EQ(window->getFilterKind(), CLayerFilterMail::kAll) << "an unknown kind keeps the filter";
}

TEST_F(CLayerMailboxTest, TheFilterButtonOffersTheFiveKindsAndTheChoiceNarrowsTheList) {
    ASSERT_NO_FATAL_FAILURE(loadMails());
    CLayerMailbox* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForAnswers());
    click(window->getFilterButton());
    auto* filter = top<CLayerFilterMail>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->getOptions(),
              (std::vector<std::string>{"全部邮件", "系统通知", "系统奖励", "好友申请", "好友信件"}));
    // The kind constants double as button indexes, so the order of the options and the constants
    // have to change together.
    filter->onOptionChosen(filter->getButtons()->objectAtIndex(CLayerFilterMail::kInvitations));
    EXPECT_EQ(topLayer(), window);
    EXPECT_EQ(shownIds(window), Ids{kInvitation});

    // Opening the filter again and closing it must leave the earlier choice of invitations in
    // force.
    click(window->getFilterButton());
    ASSERT_NE(top<CLayerFilterMail>(), nullptr);
    click(top<CLayerFilterMail>()->getCloseButton());
    EXPECT_EQ(window->getFilterKind(), CLayerFilterMail::kInvitations) << "closed without a choice";
}

TEST_F(CLayerMailboxTest, AnEmptyMailboxShowsNothingAndWaitsForNothing) {
    // Has to be set before the window opens, because opening is what sends the request this reply
    // answers.
    m_server.reply("User/GetMail", FakeGameReply::status('0', "0"));
    CLayerMailbox* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_TRUE(window->getShownMails().empty());
    EXPECT_EQ(window->getTableView()->cellAtIndex(0), nullptr);
    // With no mails there is no sender to wait for, so the profiles count as ready at once and no
    // retry is started.
    EXPECT_TRUE(window->areProfilesReady());
    EXPECT_FALSE(window->isRetryPending());
}

TEST_F(CLayerMailboxTest, ALetterIsListedWithinASecondOfItsSendersProfile) {
    // The mails come, then the senders' profiles, asked for on the mails' arrival, which the screen does
    // not hear of. The opening that makes the mailbox asks for the mails once, so no later mail answer
    // lists the letter before its second is up.
    CLayerMailbox* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("User/GetMail").size(), 1u);
    // The profile is already cached at this point, yet the list below still lacks the letter:
    // arrival alone does not refresh the list.
    ASSERT_NE(COtherPlayer::getInstance()->findPlayer(10003), nullptr);
    Ids ids = shownIds(window);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (Ids{kNotice, kReward})) << "the letter and the invitation wait for their senders";
    EXPECT_FALSE(window->areProfilesReady());
    EXPECT_TRUE(window->isRetryPending());
    // Several rebuilds while a retry is already pending; one interval later none may be left
    // pending.
    for (int i = 0; i < 3; ++i) {
        window->rebuildList();
    }
    step(CLayerMailbox::kRetrySeconds);
    EXPECT_EQ(shownIds(window).size(), 4u) << "listed a second later";
    EXPECT_FALSE(window->isRetryPending()) << "and the retries end";
    // Three more seconds must not raise this count, which shows that the profiles are not asked
    // for again once all mails are listed.
    const size_t asked = m_server.requests("User/GetPlayerInfo").size();
    step(3.0f);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("User/GetPlayerInfo").size(), asked);
}

TEST_F(CLayerMailboxTest, MailsOfSendersTheServerDoesNotKnowAreListedAsUnknown) {
    // Set before loadMails, which fetches the profiles: the answer without a player is what marks
    // 10003 as unknown.
    m_server.reply("User/GetPlayerInfo", FakeGameReply::status('0', "0"));
    ASSERT_NO_FATAL_FAILURE(loadMails());
    ASSERT_TRUE(COtherPlayer::getInstance()->isUnknown(10003));
    CLayerMailbox* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(shownIds(window).size(), 4u);
    // An unknown sender counts as settled, just like a cached one. Otherwise the mails would stay
    // hidden and the retries would go on.
    EXPECT_TRUE(window->areProfilesReady());
    EXPECT_FALSE(window->isRetryPending());
    auto* letter = rowNode<CLayerMailCell>(window, rowOf(window, kLetter));
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->getHeadline(), "未知的信件");
}

TEST_F(CLayerMailboxTest, TouchingARowOpensItsWindowAndReadsItButARewardMail) {
    // Pairs a mail with a test for the window it opens and with whether touching it marks it read.
    // The reward mail stays new, as only claiming it turns it read.
    struct TouchCase {
        int mail;
        std::function<bool(GxLayer*)> opened;
        bool readAfter;
    };
    const TouchCase cases[] = {
        {kNotice, [](GxLayer* layer) { return dynamic_cast<CLayerSystemMailInfo*>(layer) != nullptr; }, true},
        {kReward, [](GxLayer* layer) { return dynamic_cast<CLayerSystemRewardMailInfo*>(layer) != nullptr; },
         false},
        {kLetter, [](GxLayer* layer) { return dynamic_cast<CLayerMailInfo*>(layer) != nullptr; }, true},
        {kInvitation, [](GxLayer* layer) { return dynamic_cast<CLayerMailInvite*>(layer) != nullptr; }, true},
    };
    ASSERT_NO_FATAL_FAILURE(loadMails());
    CLayerMailbox* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForAnswers());
    for (const TouchCase& c : cases) {
        // Reading a mail leaves the order alone while the mailbox is open, although a fresh sort
        // would put the read mail behind the new ones.
        const Ids before = shownIds(window);
        const unsigned int row = rowOf(window, c.mail);
        ASSERT_NO_FATAL_FAILURE(touchMail(window, c.mail));
        EXPECT_TRUE(c.opened(topLayer())) << c.mail;
        EXPECT_EQ(!mailOf(c.mail)->isNew(), c.readAfter) << c.mail;
        EXPECT_EQ(shownIds(window), before) << "nothing moves";
        // The reward mail is left out because it stays new, and the invitation because its row is
        // neither of the two cell classes below, which would leave both pointers null.
        if (c.readAfter && c.mail != kInvitation) {
            // One of these two is null, depending on the kind of row, and the other is asked for
            // its state.
            auto* system = rowNode<CLayerSystemMailCell>(window, row);
            auto* letter = rowNode<CLayerMailCell>(window, row);
            EXPECT_FALSE(system ? system->isNewMail() : letter->isNewMail()) << "the row turned";
        }
        // The next touch needs the mailbox on top again, which the assertion after this confirms.
        CommonUtils::closeWindowIfTop(topLayer());
        ASSERT_EQ(topLayer(), window);
    }
}

TEST_F(CLayerMailboxTest, AClaimedRewardTurnsItsRowIntoANotice) {
    ASSERT_NO_FATAL_FAILURE(loadMails());
    CLayerMailbox* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForAnswers());
    ASSERT_NO_FATAL_FAILURE(touchMail(window, kReward));
    auto* reward = top<CLayerSystemRewardMailInfo>();
    ASSERT_NE(reward, nullptr);
    // The claim goes to the server, and it is on the answer that the reward window closes and the
    // mailbox changes the row.
    click(reward->getClaimButton()->getButton());
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(topLayer(), window);
    auto* row = rowNode<CLayerSystemMailCell>(window, rowOf(window, kReward));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isNewMail());
    EXPECT_TRUE(shows(dynamic_cast<GxSprite*>(row->getIcon()), CLayerSystemMailCell::kNoticeIcon));
    // Unlike a plain read, a claim rebuilds the list. The other three mails are still new, so the
    // claimed one sorts to the end.
    EXPECT_EQ(shownIds(window).back(), kReward) << "rebuilt: a read mail after the new ones";
}

// Thirty mails, every fourth of each kind (invitations, letters, notices, reward mails with one of three
// first items), a third of them read, from the peer's players and from one the server does not know,
// with bodies empty, short and long: rows of every kind and look, many times more than the table shows.
class MailboxScrollTest : public CLayerMailboxTest {
protected:
    static constexpr int kMails = 30;
    // Given to mails with i % 7 == 3. Only invitations and letters carry a sender, so of the
    // thirty it reaches just ids 117 and 124.
    static constexpr int kUnknownSender = 424242;
    // A row a frame and some, as a fling moves the list.
    static constexpr float kStep = 130.0f;

    void SetUp() override {
        CLayerMailboxTest::SetUp();
        static const char* const kBodies[] = {"主公，明日共赴虎牢关，不见不散。务必早到，切切此嘱。", "短信",
                                              "", "Come to the pass"};
        static const char* const kRewards[] = {"10,500", "5001,2$10,1", "200001,1"};
        std::vector<std::string> mails;
        std::string read;
        for (int i = 0; i < kMails; ++i) {
            const int id = 100 + i;
            // Known senders are 10002 plus i % 8. As kinds 2 and 3 drop the sender, the ones in
            // use are 10002, 10003, 10006 and 10007.
            const int player = i % 7 == 3 ? kUnknownSender : 10002 + i % 8;
            const int kind = i % 4;
            // The kind picks the type, the sender and the reward text. For i = 17 the kind is 1,
            // so mail 117 is a letter from the unknown sender with an empty body (17 % 3 = 2), and
            // it is new. Reward mails take the long body whatever i is.
            mails.push_back(mailText(id,
                                     kind == 0   ? CMail::kTypeInvitation
                                     : kind == 3 ? 3
                                                 : 0,
                                     kind < 2 ? player : 0, i % 6, kBodies[i % 4 == 3 ? 0 : i % 3],
                                     kind == 3 ? kRewards[i % 3] : ""));
            // Ten of the thirty are read: the list becomes "100#103#...#127", with no '#' in front
            // of the first id.
            if (i % 3 == 0) {
                read += (read.empty() ? "" : "#") + std::to_string(id);
            }
        }
        // Stored before loadMails, so that the list of read mails is already in place when the
        // mails come in.
        GxUserDefault::sharedUserDefault()->setStringForKey(CMailboxs::kSeenListKey, read);
        ASSERT_NO_FATAL_FAILURE(loadMails(mails));
    }

    // The window over the mails, every row listed.
    CLayerMailbox* openListed() {
        // Uses EXPECT because ASSERT cannot be used in a function that returns a value; a null
        // window shows up as 0 mails against 30 and is handed back for the caller to check.
        CLayerMailbox* window = open();
        EXPECT_TRUE(waitForAnswers());
        EXPECT_EQ(window ? window->getShownMails().size() : 0u, static_cast<size_t>(kMails));
        return window;
    }

    // The row a mailbox builds for the mail.
    static GxNode* freshRow(CMail* mail) {
        // The type is tested before the sender: an invitation has a sender too and would otherwise
        // be built as a letter. Notices and reward mails both fall through to the system cell.
        if (mail->getType() == CMail::kTypeInvitation) {
            return CLayerFriendMailCell::create(mail, mail->isNew());
        }
        if (mail->getSenderId() != 0) {
            return CLayerMailCell::create(mail, mail->isNew());
        }
        return CLayerSystemMailCell::create(mail, mail->isNew());
    }

    // Every row on the table shows what a fresh row of its mail shows.
    static void expectRowsAsFresh(CLayerMailbox* window, const std::string& when) {
        for (const unsigned int index : rowsOnTable(window->getTableView())) {
            // A row's index on the table is also its mail's index in the shown mails, so both must
            // come from the same state of the list.
            CMail* mail = window->getShownMails()[index];
            GxNode* row = shownRow(window->getTableView(), index);
            ASSERT_NE(row, nullptr) << when << ", row " << index;
            EXPECT_EQ(shownParts(row), shownParts(freshRow(mail)))
                << when << ", row " << index << " of mail " << mail->getId();
        }
    }
};

TEST_F(MailboxScrollTest, ReusedRowsShowAndOpenTheirMailsAsFreshRowsDo) {
    CLayerMailbox* window = openListed();
    ASSERT_NE(window, nullptr);
    extension::GxTableView* table = window->getTableView();
    // Down to the last mail and back up: every row on the way back was another mail's. 465 points of
    // view over rows of 112: five rows and parts of two.
    EXPECT_LE(cellsOverOneWayThereAndBack(
                  table, kStep, [window](const std::string& when) { expectRowsAsFresh(window, when); }),
              6u)
        << "cells made";
    // The least offset shows the top of the list, so half of it lies midway between the two ends.
    const float listTop = table->minContainerOffset().y;

    // Halfway, each row on the table opens its own mail; each reading reloads the table (back at its top),
    // which deals the cells out anew.
    const GxPoint halfway(0.0f, listTop / 2.0f);
    table->setContentOffset(halfway);
    // The row indexes are gathered once. They stay valid through the loop because reading a mail
    // does not reorder the list.
    for (const unsigned int index : rowsOnTable(table)) {
        // Set again for each row, since after the reload at the top a row from halfway down may
        // have no cell to touch.
        table->setContentOffset(halfway);
        const int id = window->getShownMails()[index]->getId();
        window->tableCellTouched(table, table->cellAtIndex(index));
        GxLayer* opened = topLayer();
        ASSERT_NE(opened, window) << "row " << index;
        // Stays 0 if the opened window is none of the three kinds. The ids start at 100, so that
        // case fails the comparison.
        int shown = 0;
        if (auto* info = dynamic_cast<MailInfoWindow*>(opened)) {
            shown = info->getMailId();
        } else if (auto* invitation = dynamic_cast<CLayerMailInvite*>(opened)) {
            shown = invitation->getMailId();
        } else if (auto* reward = dynamic_cast<CLayerSystemRewardMailInfo*>(opened)) {
            shown = reward->getMailId();
        }
        EXPECT_EQ(shown, id) << "row " << index;
        CommonUtils::closeWindowIfTop(opened);
        ASSERT_EQ(topLayer(), window);
        expectRowsAsFresh(window, "after opening mail " + std::to_string(id));
    }
}

TEST_F(MailboxScrollTest, ReusedRowsDrawAsAFreshListDoes) {
    // The helper gets a way to open the window rather than the window itself, so that it can make
    // the fresh list it compares with.
    EXPECT_EQ(pixelsUnlikeAFreshList([this] { return openListed(); }, kStep), 0)
        << "pixels of the reused rows unlike a fresh list's";
}

TEST_F(MailboxScrollTest, ScrollingOverRowsSeenBeforeAllocatesNothing) {
    // Without the counter a result of zero would prove nothing, so the test is skipped rather than
    // passed.
    if (!GxAllocationCounter::isAvailable()) {
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    CLayerMailbox* window = openListed();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(allocationsOverRowsSeenBefore(window->getTableView(), kStep), 0u)
        << "allocations in a way there and back over rows seen before";
}

}  // namespace
}  // namespace gx::test
