// The callers of the server link, each with a request the server turns down at every sending: after one
// retry its popup offers "放弃", and giving it up leaves the screen that asked working, with the touch
// locks back at their count before the request.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/data/DB_User.h"
#include "Classes/data/PendingRecharges.h"
#include "Classes/quests/CLayerEventMainPageAndSelector.h"
#include "Classes/quests/CLayerGoldMint.h"
#include "Classes/quests/CLayerQuest.h"
#include "Classes/quests/CLayerQuestItem.h"
#include "Classes/quests/QuestManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerFriends.h"
#include "Classes/social/CLayerSystemRewardMailInfo.h"
#include "Classes/social/CLayerWriteMail.h"
#include "Classes/social/CMail.h"
#include "Classes/social/CMailboxs.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/FriendsManage.h"
#include "Classes/ui/CLayerChangeName.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CLayerNewNameConfirm.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/Classes/ui/AccountWindowFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

// The social peer's reward mail and a player of its world.
constexpr int kRewardMail = 2;
constexpr int kPlayer = 10003;

// Declared early because the functions in WayBackCase take the fixture, which in turn is built on
// WayBackCase.
class WayBackTest;

// One caller of the server link. The test makes route fail, runs send, gives the request up in the
// popup and then runs shows. So send has to end with a request to route, and whatever it needs
// beforehand must come from other routes.
struct WayBackCase {
    const char* name;
    const char* route;
    // Opens the screen and sends the request as the player does.
    std::function<void(WayBackTest&)> send;
    // What the screen shows once the request is given up.
    std::function<void(WayBackTest&)> shows;
};

void PrintTo(const WayBackCase& c, std::ostream* os) {
    *os << c.name;
}

// The sample account logged in on the loading page, against the demo replies, the social peer and the
// account peer.
class WayBackTest : public AccountWindowFixture, public ::testing::WithParamInterface<WayBackCase> {
public:
    // For the cases' steps.
    using AccountWindowFixture::click;
    using AccountWindowFixture::kGems;
    using AccountWindowFixture::kName;
    using AccountWindowFixture::top;
    using AccountWindowFixture::typeInto;
    using AccountWindowFixture::windows;
    using GameFixture::step;
    using GameFixture::toasts;
    using GameServerFixture::m_server;
    using GameServerFixture::sentRequests;
    using GameServerFixture::waitForAnswers;

    static DB_User* user() { return DB_User::getInstance(); }

    void SetUp() override {
        AccountWindowFixture::SetUp();
        GxFileUtils::sharedFileUtils()->addSearchPath("FNT");
    }

    // Opens a window through the window manager and steps 0.1 s. A null or differently typed
    // window is recorded as a failure, but the call still returns null, so a caller that goes on
    // to use the window asserts first.
    template <class T>
    T* push(WindowFactory factory, GxObject* args = nullptr) {
        auto* window = dynamic_cast<T*>(WindowManager::getInstance()->pushWindow(factory, args));
        step(0.1f);
        EXPECT_NE(window, nullptr);
        return window;
    }
    // The mailbox made, its first answer in.
    void loadMails() {
        // Making the mailbox sends its first request. The assertions here leave only this helper,
        // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        CMailboxs::getInstance();
        ASSERT_TRUE(waitForAnswers());
        ASSERT_NE(CMailboxs::getInstance()->getMail(kRewardMail), nullptr);
    }
    // The server's clock moved on.
    static void passServerSeconds(int64_t seconds) {
        // Server time is the local clock less the offset, so a smaller offset means a later server
        // time. Taking an offset of 100 down by 60 to 40 puts the server 60 s ahead of where it
        // was.
        user()->setServerOffset(user()->getServerOffset() - seconds);
    }
};

// The table is built once, when GoogleTest asks for the parameters. Its functions run later,
// inside a test, so they can use the game's singletons, which must not be touched while the table
// is built.
const std::vector<WayBackCase>& cases() {
    static const std::vector<WayBackCase> table = {
        {"rename", "user/SetName",
         [](WayBackTest& t) {
             auto* dialog = t.push<CLayerChangeName>(&CLayerChangeName::create);
             ASSERT_NE(dialog, nullptr);
             WayBackTest::typeInto(dialog->getEditBox(), "新名字");
             WayBackTest::click(dialog->getConfirmButton());
             // The first press only opens a second window on top of the dialog. The request leaves
             // when that one is confirmed too.
             auto* confirmation = WayBackTest::top<CLayerNewNameConfirm>();
             ASSERT_NE(confirmation, nullptr);
             WayBackTest::click(confirmation->getConfirmButton());
         },
         [](WayBackTest&) {
             EXPECT_NE(WayBackTest::top<CLayerChangeName>(), nullptr) << "the dialog stays";
             EXPECT_EQ(WayBackTest::toasts(), Texts{CLayerChangeName::kRefusedText});
             EXPECT_EQ(WayBackTest::user()->getName(), WayBackTest::kName);
         }},
        {"mint", "user/GoldToCash",
         [](WayBackTest& t) {
             auto* mint = t.push<CLayerGoldMint>(&CLayerGoldMint::create);
             ASSERT_NE(mint, nullptr);
             // Calls the handler directly instead of pressing a button.
             mint->onMintOnce();
         },
         [](WayBackTest&) {
             EXPECT_NE(WayBackTest::top<CLayerGoldMint>(), nullptr) << "the mint stays";
             EXPECT_EQ(WayBackTest::toasts(), Texts{"铸币失败"});
             // The gems are compared with the account's starting amount, so a mint that changed
             // them before the server agreed would show here.
             EXPECT_EQ(WayBackTest::user()->getGem(), WayBackTest::kGems);
         }},
        {"reward mail", "User/get_mail_item",
         [](WayBackTest& t) {
             // The mailbox has to be filled before the window can show the mail. Its own request
             // goes to another route and is answered normally.
             ASSERT_NO_FATAL_FAILURE(t.loadMails());
             auto* window = t.push<CLayerSystemRewardMailInfo>(&CLayerSystemRewardMailInfo::create,
                                                               GxInteger::create(kRewardMail));
             ASSERT_NE(window, nullptr);
             window->onClaim();
             // Seen as true here and false after giving up, the flag is shown to be really set and
             // then released.
             EXPECT_TRUE(window->isClaiming());
         },
         [](WayBackTest&) {
             auto* window = WayBackTest::top<CLayerSystemRewardMailInfo>();
             ASSERT_NE(window, nullptr) << "the mail stays open";
             EXPECT_FALSE(window->isClaiming()) << "its claim can be pressed again";
             EXPECT_TRUE(WayBackTest::toasts().empty()) << "not told it was claimed before";
             // The attachments are still on the mail, so a second claim would have something to
             // collect.
             EXPECT_TRUE(CMailboxs::getInstance()->getMail(kRewardMail)->hasAttachments());
         }},
        {"explore page", "User/GetExplore",
         [](WayBackTest& t) {
             // The page must find no quest data, as that is what makes it send the request on
             // opening and close when the request is given up.
             ASSERT_FALSE(QuestManager::getInstance()->isLoaded());
             t.push<CLayerQuest>(&CLayerQuest::create);
         },
         [](WayBackTest&) {
             EXPECT_TRUE(WayBackTest::windows().empty()) << "the page without its data closes";
         }},
        {"mailbox", "User/GetMail",
         [](WayBackTest&) {
             // As at the first use of a run.
             CMailboxs::destroyInstance();
             // Making the instance sends the request, so no window takes part in this case.
             CMailboxs::getInstance();
         },
         [](WayBackTest& t) {
             const size_t sent = t.sentRequests("User/GetMail").size();
             // The route still answers 500 from the test's setup, so it gets an ordinary reply
             // first. The clock then moves on by one refresh interval, which makes the next
             // refresh due. A mailbox that still thought itself busy would send nothing, and the
             // count would not rise.
             t.m_server.reply("User/GetMail", FakeGameReply::status('0', "0"));
             WayBackTest::passServerSeconds(CMailboxs::kRefreshSeconds);
             CMailboxs::getInstance()->refreshIfDue();
             EXPECT_TRUE(t.waitForAnswers());
             EXPECT_EQ(t.sentRequests("User/GetMail").size(), sent + 1) << "the next refresh asks again";
         }},
        {"draw", QuestManager::kDrawAction,
         [](WayBackTest& t) {
             // The draw window needs the quest data, so that is fetched first. Its request is
             // answered as usual, and only the draw itself fails.
             QuestManager::getInstance()->requestQuestData(nullptr);
             ASSERT_TRUE(t.waitForAnswers());
             auto* window =
                 t.push<CLayerQuestItem>(&CLayerQuestItem::create, makeArray(GxInteger::create(2)));
             ASSERT_NE(window, nullptr);
             window->onQuestButton(window->getOneButton(), 0);
         },
         [](WayBackTest&) {
             EXPECT_NE(WayBackTest::top<CLayerQuestItem>(), nullptr) << "the draw window stays";
         }},
        {"event page", "user/GetActivity",
         [](WayBackTest& t) {
             // Opening the page is enough to send its request.
             t.push<CLayerEventMainPageAndSelector>(&CLayerEventMainPageAndSelector::create);
         },
         [](WayBackTest& t) {
             auto* page = WayBackTest::top<CLayerEventMainPageAndSelector>();
             ASSERT_NE(page, nullptr);
             // A page left without its data must still be able to close. The step gives the window
             // manager time to take it away.
             page->onBack();
             t.step(0.1f);
             EXPECT_TRUE(WayBackTest::windows().empty()) << "its back button works";
         }},
        {"friends", "User/getfirned",
         [](WayBackTest& t) {
             // One second past the refresh interval, so that the friends list counts as out of
             // date and the window asks for it on opening.
             WayBackTest::passServerSeconds(FriendsManage::kRefreshSeconds + 1);
             t.push<CLayerFriends>(&CLayerFriends::create);
         },
         [](WayBackTest&) { EXPECT_NE(WayBackTest::top<CLayerFriends>(), nullptr); }},
        {"other player", "User/GetPlayerInfo",
         [](WayBackTest&) {
             // No window is opened here, so the in-flight flag is what tells whether the request
             // was let go.
             COtherPlayer::getInstance()->getPlayerInfo(kPlayer, 1);
             EXPECT_TRUE(COtherPlayer::getInstance()->isRequestInFlight());
         },
         [](WayBackTest&) {
             EXPECT_FALSE(COtherPlayer::getInstance()->isRequestInFlight()) << "a later look asks again";
         }},
        {"letter", "User/SendMail",
         [](WayBackTest& t) {
             auto* window = t.push<CLayerWriteMail>(&CLayerWriteMail::create, GxInteger::create(kPlayer));
             ASSERT_NE(window, nullptr);
             WayBackTest::typeInto(window->getEditBox(), "你好");
             window->onSend();
         },
         [](WayBackTest&) {
             auto* window = WayBackTest::top<CLayerWriteMail>();
             ASSERT_NE(window, nullptr) << "the letter stays open";
             // The typed text must survive the failure, so that the player can send the letter
             // again without writing it anew.
             EXPECT_EQ(window->getText(), "你好");
         }},
        {"stamina purchase", "User/BuyEn",
         [](WayBackTest&) {
             // Fixed values, so that the purchase does not depend on what the sample account
             // holds: 40 of 100 leaves room to buy, and no purchase has been made yet.
             WayBackTest::user()->setMaxPower(100);
             WayBackTest::user()->setPower(40);
             WayBackTest::user()->setVipLevel(0);
             WayBackTest::user()->setPowerBuyCount(0);
             WindowManager::getInstance()->buyEnergy();
             auto* confirmation = WayBackTest::top<CLayerConfirmationDialog>();
             ASSERT_NE(confirmation, nullptr);
             confirmation->onConfirm();
         },
         [](WayBackTest&) {
             EXPECT_TRUE(WayBackTest::windows().empty());
             // Still 40: no stamina is granted for a purchase the server did not confirm.
             EXPECT_EQ(WayBackTest::user()->getPower(), 40);
         }},
        {"recharge", "User/AddGold",
         [](WayBackTest&) {
             // The recharge is stored first and then sent from the store, as one left over from an
             // earlier run would be.
             addPendingRecharge("order-1", "receipt");
             resendPendingRecharges();
         },
         [](WayBackTest&) {
             std::vector<std::string> ids;
             std::vector<std::string> data;
             // Reads the store again instead of trusting a value in memory. An entry removed at
             // sending would be missing here.
             loadPendingRecharges(ids, data);
             EXPECT_EQ(ids, Texts{"order-1"}) << "kept for the next login";
         }},
    };
    return table;
}

TEST_P(WayBackTest, ARequestTheServerKeepsTurningDownIsGivenUpAndTheScreenThatAskedWorks) {
    const WayBackCase& c = GetParam();
    // Both counts are taken before anything is sent and compared as differences, because logging
    // in may already have used the same route or left locks in place.
    const int locksBefore = CommonUtils::getTouchLockCount();
    const size_t sentBefore = sentRequests(c.route).size();
    // Set before send runs, so that the first sending fails as well. Other routes keep their
    // replies.
    m_server.reply(c.route, FakeGameReply::httpError(500));
    // A fatal assertion inside send returns from that function alone. The wrapper ends the test
    // too, so that the later steps do not run on a screen that never opened.
    ASSERT_NO_FATAL_FAILURE(c.send(*this));
    ASSERT_TRUE(waitForAnswers());
    ASSERT_NO_FATAL_FAILURE(giveUpAfterOneRetry());
    EXPECT_TRUE(popups().empty());
    // The first sending and one retry make two. If the login had already used the route once, the
    // total must be 3.
    EXPECT_EQ(sentRequests(c.route).size(), sentBefore + 2) << "given up, not sent again";
    c.shows(*this);
    // The toasts hold touches while they show.
    step(3.0f);
    // The count must match exactly: a higher one means a lock was kept and would block the screen,
    // a lower one that a lock was released twice.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), locksBefore);
    EXPECT_TRUE(offerTouch()) << "touches reach the screen";
}

// GoogleTest allows no spaces in a test name, so they become underscores: "reward mail" runs as
// reward_mail. Names in the table must stay distinct after this change.
INSTANTIATE_TEST_SUITE_P(Callers, WayBackTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<WayBackCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 name += *p == ' ' ? '_' : *p;
                             }
                             return name;
                         });

}  // namespace
}  // namespace gx::test
