/*
 * Walks the strategy page between its slots view, strategy choice and counsellor choice with
 * button presses, a posted event and canned server answers. Each test logs in with a bag of cards,
 * pushes the page as a window and reads the result back from the page's getters and from the nodes
 * under its containers. Picks stay pending on the page until confirm sends them. A reply therefore
 * has to be registered before confirm is pressed, and the answer waited for before the new state
 * is checked.
 */
#include "Classes/cards/CLayerStrategySecPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/cards/CLayerCounselorAvatar.h"
#include "Classes/cards/CLayerStratDetailWindow.h"
#include "Classes/cards/CLayerStrategyListSelect.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/GameScene.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CounselorImageBig.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxScrollView.h"
#include "tests/Classes/cards/StrategyPageFixture.h"

namespace gx::test {
namespace {

using Page = CLayerStrategySecPage;

// The helpers look nodes up afresh on each call instead of keeping pointers, because the row, the
// grid and the icons come and go as the page changes its mode.
class CLayerStrategySecPageTest : public StrategyPageFixture {
protected:
    void SetUp() override {
        StrategyPageFixture::SetUp();
        // The account record applies the server's answers.
        DB_User::getInstance();
    }

    // Acquisition values 5, 3, 3 and 9; both first counsellors.
    static constexpr const char* kBag = "600001,1,5#600002,1,3#600003,1,3#600004,1,9#700001,1#700002,1";

    // EXPECT is used because ASSERT cannot return from a function with a result. A failed cast
    // therefore comes back as null, and the caller has to assert on the page before using it.
    Page* open() {
        auto* page = dynamic_cast<Page*>(WindowManager::getInstance()->pushWindow(&Page::create, nullptr));
        EXPECT_NE(page, nullptr);
        return page;
    }

    // Null when the header holds no strategy row, which is how the tests tell that the row is
    // gone. Check the mode before dereferencing the result.
    static CLayerStrategyListSelect* list(Page* page) {
        const auto lists = childrenOf<CLayerStrategyListSelect>(page->getHeaderContainer());
        return lists.empty() ? nullptr : lists[0];
    }
    static extension::GxScrollView* grid(Page* page) {
        const auto grids = childrenOf<extension::GxScrollView>(page->getMainContainer());
        return grids.empty() ? nullptr : grids[0];
    }
    // Counted under the game scene and not under the page, so a detail window that outlived the
    // page would still be found after closing.
    static size_t detailWindows() {
        return childrenOf<CLayerStratDetailWindow>(GameScene::getInstance()).size();
    }
    // The item ids of the icons standing in the main container, in order.
    static std::vector<int> iconsOnPage(Page* page) {
        // The counsellor's own strategy stands in the same container as the slots, so a strategy
        // that is also placed in a slot appears twice.
        std::vector<int> ids;
        for (CItemAvatar* icon : childrenOf<CItemAvatar>(page->getMainContainer())) {
            ids.push_back(icon->getItemId());
        }
        return ids;
    }
    // Goes through the slot's own button, so its wiring to the page is exercised too. The stray
    // button further down calls the handler directly instead.
    void touchSlot(Page* page, int slot) { press(page->getSlotButton(slot)); }
    // The slot shows the lock and no category.
    static bool locked(Page* page, int slot) {
        // The first loop needs one sprite with the lock frame. The second takes the result back as
        // soon as a label under the button has text, so a lock drawn over a category name does not
        // count as locked.
        bool lock = false;
        for (GxSprite* sprite : childrenOf<GxSprite>(page->getSlotButton(slot))) {
            lock = lock || shows(sprite, "ji_ce_pei_zhi_jing_zhi.png");
        }
        for (GxLabelTTF* label : labelsUnder(page->getSlotButton(slot))) {
            lock = lock && std::string(label->getString()).empty();
        }
        return lock;
    }
    void answer(const std::string& action, const FakeGameReply& reply) {
        m_server.reply(action, reply);
        ASSERT_TRUE(waitForAnswers());
    }
};

TEST_F(CLayerStrategySecPageTest, TheSlotsViewOfTheCurrentCounsellor) {
    login(kBag);
    Page* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getMode(), Page::kSlotsView);
    // The bag gives 600002 and 600003 the value 3, 600001 the value 5 and 600004 the value 9. The
    // two threes come first with the higher id in front, then 5, then 9.
    EXPECT_EQ(page->getOwnedStrategyIds(), (std::vector<int>{600003, 600002, 600001, 600004}))
        << "rising acquisition value, equal values by falling id";
    EXPECT_EQ(page->getOwnedCounselorIds(), (std::vector<int>{700001, 700002}));
    ASSERT_NE(page->getExclusiveAvatar(), nullptr);
    EXPECT_EQ(page->getExclusiveAvatar()->getItemId(), 600001);
    EXPECT_TRUE(page->getExclusiveAvatar()->isTouchable()) << "its tooltip";
    EXPECT_EQ(iconsOnPage(page), (std::vector<int>{600001, 600001})) << "his own, then slot 0's";
    ASSERT_NE(page->getCounselorImage(), nullptr);
    EXPECT_TRUE(page->getCounselorImage()->getPosition().equals(GxPoint(204.0f, 322.0f)));
    for (const char* text : {"换牌类", "入牌类", "任意类", "军师专属", "可带计策", "更换军师"}) {
        EXPECT_NE(labelShowing(page, text), nullptr) << text;
    }
    // Slot 1 is empty but open, slot 2 is locked: an empty slot must not be taken for a locked
    // one.
    EXPECT_TRUE(locked(page, 2));
    EXPECT_FALSE(locked(page, 1));
    EXPECT_TRUE(page->getSlotButton(3)->getPosition().equals(GxPoint(828.0f, 420.5f)));
    EXPECT_FALSE(page->getConfirmButton()->isVisible());
    EXPECT_FALSE(page->getCancelButton()->isVisible());
    EXPECT_TRUE(page->isChangeEnabled());
}

// One page lives through the whole test, so each step starts from the state the last one left. The
// saved strategy and the changed counsellor carry over, and steps cannot be reordered freely.
TEST_F(CLayerStrategySecPageTest, ModesChangeByTheTable) {
    login(kBag);
    Page* page = open();
    ASSERT_NE(page, nullptr);
    // Confirm has two flags because it can be visible yet disabled, as after touching an empty
    // slot. One flag serves cancel, whose visibility and enabled state go together. Change is
    // checked for being enabled.
    struct State {
        int mode;
        bool confirmShown;
        bool confirm;
        bool cancel;
        bool change;
        int selectedSlot;
        bool listShown;
    };
    // The trace names the step in a failure, since the same checks run for each of them.
    auto expectState = [&](const char* what, const State& s) {
        SCOPED_TRACE(what);
        EXPECT_EQ(page->getMode(), s.mode);
        EXPECT_EQ(page->getConfirmButton()->isVisible(), s.confirmShown);
        EXPECT_EQ(page->isConfirmEnabled(), s.confirm);
        EXPECT_EQ(page->getConfirmButton()->isEnabled(), s.confirm);
        EXPECT_EQ(page->isCancelEnabled(), s.cancel);
        EXPECT_EQ(page->getCancelButton()->isVisible(), s.cancel);
        EXPECT_EQ(page->isChangeEnabled(), s.change);
        EXPECT_EQ(page->getSelectedSlot(), s.selectedSlot);
        EXPECT_EQ(list(page) != nullptr, s.listShown);
        // The counsellor choice forgets the highlight; the slot stays chosen until the slots view.
        EXPECT_EQ(page->getSlotHighlight() != nullptr, s.mode == Page::kStrategyChoice);
    };

    // Nothing is pending for an empty slot, so confirm shows but stays disabled and no detail
    // window opens. The row keeps the order of the owned list: 600003 with value 3 stands before
    // 600004 with value 9.
    touchSlot(page, 1);
    expectState("an empty slot of category 3", {Page::kStrategyChoice, true, false, true, true, 1, true});
    EXPECT_EQ(list(page)->getStrategyIds(), (std::vector<int>{600003, 600004}));
    EXPECT_EQ(detailWindows(), 0u);
    press(page->getCancelButton());
    expectState("cancel in mode 2", {Page::kSlotsView, false, false, false, true, -1, false});

    // The strategy already in the slot becomes the pending one at once. That enables confirm and
    // opens the detail window without a pick in the row.
    touchSlot(page, 0);
    expectState("a slot holding 600001", {Page::kStrategyChoice, true, true, true, true, 0, true});
    EXPECT_EQ(page->getPendingStrategyId(), 600001);
    EXPECT_EQ(detailWindows(), 1u);
    press(page->getChangeButton());
    expectState("change from mode 2", {Page::kCounselorChoice, true, true, true, false, 0, false});
    EXPECT_EQ(detailWindows(), 0u) << "the strategy choice dropped";
    EXPECT_NE(grid(page), nullptr);
    EXPECT_NE(labelShowing(page->getDetailContainer(), "诸葛亮"), nullptr);
    press(page->getCancelButton());
    expectState("cancel in mode 1", {Page::kSlotsView, false, false, false, true, -1, false});

    // The touch is swallowed: the mode stays, no slot is chosen and the header still shows its
    // hint.
    touchSlot(page, 2);
    expectState("a locked slot", {Page::kSlotsView, false, false, false, true, -1, false});
    EXPECT_NE(labelShowing(page->getHeaderContainer(), "           来决定战斗中可用的计策"), nullptr);

    // A strategy picked in the row, confirmed and saved.
    touchSlot(page, 1);
    // The event carries the strategy id as text and reaches the page without the row. The row's
    // own onStrategySelected, used near the end, takes an index instead.
    GameListener::postEvent(10077, "600003");
    expectState("a strategy picked", {Page::kStrategyChoice, true, true, true, true, 1, true});
    m_server.reply("user/EditStaff", FakeGameReply::success("700001,600001,600003,0,0"));
    press(page->getConfirmButton());
    ASSERT_TRUE(waitForAnswers());
    const FakeGameRequest edit = m_server.lastRequest("user/EditStaff");
    // The request sends the whole setup and not just the changed slot: 600001 stays in slot 0, the
    // pick goes into slot 1, and the two slots without a strategy go out as 0.
    EXPECT_EQ(edit.params.at("id"), "700001");
    EXPECT_EQ(edit.params.at("list"), "600001,600003,0,0");
    expectState("answer 10080", {Page::kSlotsView, false, false, false, true, -1, false});
    EXPECT_EQ(iconsOnPage(page), (std::vector<int>{600001, 600001, 600003})) << "slot 1 shows it";
    EXPECT_EQ(detailWindows(), 0u);

    // Another counsellor: picked without a request, then confirmed and saved.
    press(page->getChangeButton());
    // Coming from the slots view no slot is chosen, hence -1. The earlier change from the strategy
    // choice kept slot 0 chosen.
    expectState("change from mode 0", {Page::kCounselorChoice, true, true, true, false, -1, false});
    // The argument is an index into the owned counsellors, not an id: with 700001 and 700002
    // owned, 1 gives 700002 and 2 is the first index past the end.
    page->onCounselorSelected(GxInteger::create(1));
    EXPECT_EQ(page->getPendingCounselorId(), 700002);
    EXPECT_NE(labelShowing(page->getDetailContainer(), "司马懿"), nullptr);
    EXPECT_NE(labelShowing(page->getDetailContainer(), "40计策值"), nullptr);
    EXPECT_NE(labelShowing(page->getDetailContainer(), "弃牌:1"), nullptr);
    EXPECT_NE(labelShowing(page->getDetailContainer(), "无限制"), nullptr);
    EXPECT_TRUE(m_server.requests("user/ChangeStaff").empty());
    page->onCounselorSelected(GxInteger::create(2));
    EXPECT_EQ(page->getPendingCounselorId(), 700002) << "an index outside the list is ignored";
    // The current counsellor changes once this answer has been applied. Until then the pick is a
    // preview in the detail container, with no request behind it.
    m_server.reply("user/ChangeStaff", FakeGameReply::success("700002"));
    press(page->getConfirmButton());
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.lastRequest("user/ChangeStaff").params.at("id"), "700002");
    expectState("answer 10079", {Page::kSlotsView, false, false, false, true, -1, false});
    EXPECT_EQ(page->getCounselorId(), 700002);
    EXPECT_EQ(page->getExclusiveAvatar()->getItemId(), 600002);
    EXPECT_NE(labelShowing(page, "弃牌类"), nullptr);
    EXPECT_TRUE(locked(page, 2)) << "his third slot";

    // A button tagged outside the slots is ignored.
    auto* stray = extension::GxControlButton::create(extension::GxScale9Sprite::create());
    stray->setTag(4);
    page->onSlotTouched(stray, 0);
    EXPECT_EQ(page->getMode(), Page::kSlotsView);

    // Back, from the strategy choice, closes the window and takes the detail window along.
    touchSlot(page, 0);
    EXPECT_EQ(detailWindows(), 0u) << "his slots start empty";
    list(page)->onStrategySelected(GxInteger::create(0));
    EXPECT_EQ(detailWindows(), 1u);
    EXPECT_TRUE(page->isConfirmEnabled());
    // Back is taken as the first control button found under the page, so adding another one in
    // front of it would break this step. The detail window hangs on the game scene, so closing the
    // page has to remove it separately.
    press(childrenOf<extension::GxControlButton>(page).at(0));
    EXPECT_TRUE(WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING).empty());
    EXPECT_EQ(detailWindows(), 0u);
}

// Slot 0 holds 600001, so confirm is enabled without a pick. After the refusal the pending
// strategy and its detail window must survive, so that the player can confirm again.
TEST_F(CLayerStrategySecPageTest, ARefusedSetupLeavesThePageInTheStrategyChoice) {
    login(kBag);
    Page* page = open();
    ASSERT_NE(page, nullptr);
    touchSlot(page, 0);
    m_server.reply("user/EditStaff", FakeGameReply::status('0', ""));
    press(page->getConfirmButton());
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(toasts(), std::vector<std::string>{"计策配置失败"});
    EXPECT_EQ(page->getMode(), Page::kStrategyChoice);
    EXPECT_TRUE(page->isConfirmEnabled());
    EXPECT_EQ(detailWindows(), 1u);
}

TEST_F(CLayerStrategySecPageTest, TheCounsellorGridRowsAndDetails) {
    struct Case {
        std::string bag;
        float height;
        std::vector<GxPoint> places;
    };
    // Three avatars fit in a row, 95 apart at x 2, 97 and 192, and the fourth starts a second row
    // at x 2. Heights count from the bottom, so the first row is at 112 and the second 98 lower at
    // 14.
    const Case cases[] = {
        {"600001,1", 0.0f, {}},
        {"700001,1#700002,1#700003,1#700004,1",
         216.0f,
         {GxPoint(2.0f, 112.0f), GxPoint(97.0f, 112.0f), GxPoint(192.0f, 112.0f), GxPoint(2.0f, 14.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bag);
        login(c.bag);
        Page* page = open();
        ASSERT_NE(page, nullptr);
        press(page->getChangeButton());
        extension::GxScrollView* view = grid(page);
        ASSERT_NE(view, nullptr);
        EXPECT_FLOAT_EQ(view->getContainer()->getContentSize().height, c.height);
        // For two rows the offset is 320 - 216 = 104, for an empty grid the full 320. Content
        // shorter than the view is thereby pushed up to its top edge.
        EXPECT_FLOAT_EQ(view->getContentOffset().y, 320.0f - c.height) << "the top row first";
        const auto avatars = childrenOf<CLayerCounselorAvatar>(view->getContainer());
        // The sizes must match before the loop, which indexes the expected places by avatar.
        ASSERT_EQ(avatars.size(), c.places.size());
        for (size_t i = 0; i < avatars.size(); ++i) {
            EXPECT_TRUE(avatars[i]->getPosition().equals(c.places[i])) << i;
        }
        if (!avatars.empty()) {
            EXPECT_TRUE(avatars[0]->getHighlight()->isVisible()) << "the current counsellor";
            // His first number names no strategy card: his own strategy's rows are left out.
            page->onCounselorSelected(GxInteger::create(2));
            EXPECT_NE(labelShowing(page->getDetailContainer(), "周瑜"), nullptr);
            EXPECT_EQ(labelShowing(page->getDetailContainer(), "军师专属"), nullptr);
            EXPECT_NE(labelShowing(page->getDetailContainer(), "改牌:1"), nullptr);
            // The avatars fetched before the picks are still in use here: a pick moves the
            // highlight between the same nodes.
            EXPECT_TRUE(avatars[2]->getHighlight()->isVisible());
            EXPECT_FALSE(avatars[0]->getHighlight()->isVisible());
            // No ItemValue at all: only his name.
            page->onCounselorSelected(GxInteger::create(3));
            EXPECT_NE(labelShowing(page->getDetailContainer(), "庞统"), nullptr);
            EXPECT_EQ(labelShowing(page->getDetailContainer(), "军师专属"), nullptr);
        }
        // Each case logs in again, so its page is taken off before the next one opens.
        WindowManager::getInstance()->popWindow(nullptr);
    }
}

// With no current counsellor the id is 0, the avatar and the picture are null and the four slots
// are locked. Change remains the way forward, and a counsellor must be picked before confirm does
// anything.
TEST_F(CLayerStrategySecPageTest, WithoutACounsellorNothingIsSentUntilOneIsPicked) {
    login(kBag, "", "");
    Page* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getCounselorId(), 0);
    EXPECT_EQ(page->getExclusiveAvatar(), nullptr);
    EXPECT_EQ(page->getCounselorImage(), nullptr);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(locked(page, slot)) << slot;
    }
    touchSlot(page, 3);
    EXPECT_EQ(page->getMode(), Page::kSlotsView);

    press(page->getChangeButton());
    EXPECT_EQ(page->getMode(), Page::kCounselorChoice);
    EXPECT_TRUE(labelsUnder(page->getDetailContainer()).empty()) << "the details wait";
    press(page->getConfirmButton());
    EXPECT_TRUE(m_server.requests("user/ChangeStaff").empty());
    page->onCounselorSelected(GxInteger::create(0));
    // The picture follows the pick at once, before anything is saved.
    ASSERT_NE(page->getCounselorImage(), nullptr);
    m_server.reply("user/ChangeStaff", FakeGameReply::success("700001"));
    press(page->getConfirmButton());
    ASSERT_TRUE(waitForAnswers());
    // Exactly one request also shows that the earlier confirm, pressed with nobody picked, did not
    // send one late.
    EXPECT_EQ(m_server.requests("user/ChangeStaff").size(), 1u);
    EXPECT_EQ(page->getCounselorId(), 700001);
    EXPECT_EQ(page->getMode(), Page::kSlotsView);
}

}  // namespace
}  // namespace gx::test
