/*
 * Checks a rename from the typed name to the stored answer. CLayerChangeName tests the name and
 * opens CLayerNewNameConfirm, whose confirm button sends the request under a touch lock. A success
 * stores the server's name and gems, closes the dialog and opens CLayerNewNameAlert, while a
 * refusal leaves the dialog open. Most tests use sendName() for the way up to the request and then
 * follow one kind of answer. The lock count is checked over and over, because a lock not given
 * back would leave the game deaf to touches.
 */
#include "Classes/ui/CLayerChangeName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/DB_User.h"
#include "Classes/ui/CLayerNewNameAlert.h"
#include "Classes/ui/CLayerNewNameConfirm.h"
#include "Classes/ui/CLayerRetry.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/ui/AccountWindowFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

// The confirm label's two colours: yellow while the button can be used, white while editing holds
// it back.
const gxColor3B kYellow{255, 204, 17};
const gxColor3B kWhite{255, 255, 255};

bool sameColour(const gxColor3B& a, const gxColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class CLayerChangeNameTest : public AccountWindowFixture {
protected:
    CLayerChangeName* open() {
        WindowManager::getInstance()->pushWindow(&CLayerChangeName::create, nullptr);
        return top<CLayerChangeName>();
    }

    // Types the name into a fresh dialog and confirms it twice; the request is then on its way.
    CLayerChangeName* sendName(const std::string& name) {
        // Returns the dialog as it waits for the answer. A success closes it, so after that the
        // pointer must not be used to reach the dialog.
        CLayerChangeName* dialog = open();
        EXPECT_NE(dialog, nullptr);
        // EXPECT does not end the function, so a missing dialog is caught here before it is used.
        if (!dialog) {
            return nullptr;
        }
        typeInto(dialog->getEditBox(), name);
        click(dialog->getConfirmButton());
        auto* confirmation = top<CLayerNewNameConfirm>();
        EXPECT_NE(confirmation, nullptr) << name;
        if (confirmation) {
            EXPECT_EQ(confirmation->getNewName(), name);
            click(confirmation->getConfirmButton());
        }
        return dialog;
    }
};

TEST_F(CLayerChangeNameTest, TheChecksComeInOrderWithTheirTexts) {
    const char* length = CLayerChangeName::kLengthText;
    const char* special = CLayerChangeName::kCharactersText;
    struct Case {
        std::string name;
        const char* problem;
    };
    // Names of 3 to 8 pass the length check, counted in characters and not bytes: seven Chinese
    // characters are 7, though they take 21 bytes. Spaces count, so "Cao Cao 1" is 9 and too long
    // while "Cao Cao1" is 8. An emoji counts two, so "ab" with one is 4. Some literals are split
    // because a hex escape runs on over every hex digit: without the split, the c and d after \x7F
    // would be read as part of it.
    const Case cases[] = {
        {"ab", length},
        {"abcdefghi", length},
        {"abc", nullptr},
        {"abcdefgh", nullptr},
        {"曹孟德", nullptr},
        {"曹孟德之子孙八", nullptr},
        {"ab\xF0\x9F\x98\x80", nullptr},      // an emoji counts two: 4
        {"abcdefg\xF0\x9F\x98\x80", length},  // 9
        {"", length},
        {"abc;", special},
        {"abc?", special},
        {"ab#cd", special},
        {"ab|cd", special},
        {"ab^cd", special},
        {"ab%cd", special},
        {"ab\"cd", special},
        {"ab\tcd", special},
        {"ab\x7F"
         "cd",
         special},
        {"ab\xC2\x85"
         "cd",
         special},  // NEL, a C1 control
        {"ab\xFF"
         "cd",
         length},  // not UTF-8: no characters at all
        {"Cao Cao 1", length},
        {"Cao Cao1", nullptr},
        {"曹操 12", nullptr},
        {"老将军", CLayerChangeName::kUnchangedText},
        {"a;", length},  // the length comes first
    };
    for (const Case& c : cases) {
        const char* problem = CLayerChangeName::nameProblem(c.name, kName);
        // Null means that the name may be used. EXPECT_STREQ takes two nulls as equal and a null
        // and a text as different, so one check covers both kinds of case.
        EXPECT_STREQ(problem, c.problem) << c.name;
    }
}

TEST_F(CLayerChangeNameTest, ConfirmWithoutEditingKeepsTheNameAndEditingHoldsConfirmBack) {
    CLayerChangeName* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(sounds(), Texts{"popup_window"});
    // The current name is only the placeholder and the box itself is empty. Until the box is
    // edited, getNewName() gives the current name, so confirming at once is answered as unchanged
    // and not as too short.
    EXPECT_STREQ(dialog->getEditBox()->getPlaceHolder(), kName);
    EXPECT_STREQ(dialog->getEditBox()->getText(), "");
    EXPECT_EQ(dialog->getNewName(), kName);
    click(dialog->getConfirmButton());
    EXPECT_EQ(toasts(), Texts{CLayerChangeName::kUnchangedText});
    EXPECT_EQ(top<CLayerChangeName>(), dialog);
    EXPECT_EQ(sounds(), Texts{"popup_window"}) << "the toast's: confirm itself is silent";

    // While the keyboard is open the name is unfinished, so confirm is disabled until the return
    // key ends the editing.
    dialog->getEditBox()->getImpl()->openKeyboard();
    EXPECT_FALSE(dialog->getConfirmButton()->isEnabled());
    EXPECT_TRUE(sameColour(dialog->getConfirmLabel()->getColor(), kWhite));
    gxTestEAGLView()->insertText("ab");
    gxTestEAGLView()->handleReturnKey();
    EXPECT_TRUE(dialog->getConfirmButton()->isEnabled());
    EXPECT_TRUE(sameColour(dialog->getConfirmLabel()->getColor(), kYellow));
    EXPECT_EQ(dialog->getNewName(), "ab");
    click(dialog->getConfirmButton());
    EXPECT_EQ(toasts().back(), CLayerChangeName::kLengthText);

    typeInto(dialog->getEditBox(), "");
    // Once edited, an empty box means an empty name; it does not fall back to the placeholder's
    // name.
    EXPECT_EQ(dialog->getNewName(), "");
    click(dialog->getConfirmButton());
    EXPECT_EQ(toasts().back(), CLayerChangeName::kLengthText) << "an emptied box";
    EXPECT_EQ(windows().size(), 1u) << "no confirmation for a name that fails";
    EXPECT_TRUE(renames().empty());

    click(dialog->getCancelButton());
    EXPECT_TRUE(windows().empty());
}

TEST_F(CLayerChangeNameTest, TheServersNameAndGemsAreStoredAndTold) {
    // The answer is the name and the gems left, parted by #. The name differs from the typed one
    // to show which of the two is stored.
    m_server.script(AccountPeer::kRenameAction, {FakeGameReply::success("新名#80")});
    CLayerChangeName* dialog = sendName("新名字");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(top<CLayerChangeName>(), dialog) << "the confirmation closed";
    EXPECT_GE(CommonUtils::getTouchLockCount(), 1) << "locked while the answer is awaited";
    // The waiting state is checked before renames() is called, as the lines after that call
    // already see what the answer did.
    EXPECT_TRUE(dialog->isWaitingForAnswer());
    EXPECT_EQ(renames(), Texts{"新名字"});

    EXPECT_EQ(user()->getName(), "新名");
    EXPECT_EQ(user()->getGem(), 80);
    // Set by the success; this is what turns the free offer into a price for the next dialog.
    EXPECT_TRUE(user()->isRenamed());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    ASSERT_EQ(windows().size(), 1u) << "the dialog closed";
    auto* alert = top<CLayerNewNameAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getNewName(), "新名") << "the server's name, not the typed one";
    EXPECT_NE(labelShowing(alert, "新名"), nullptr);
    click(alert->getOkButton());
    EXPECT_TRUE(windows().empty());

    // After the first rename the price is the gems'.
    CLayerChangeName* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(labelShowing(again->getPriceNode(), "改名消耗"), nullptr);
    EXPECT_NE(labelShowing(again->getPriceNode(), "100"), nullptr);
    // The free offer and the price exclude each other, so the caption of the other one must be
    // gone.
    EXPECT_EQ(labelShowing(again->getPriceNode(), "可免费改名   次"), nullptr);
    bool gem = false;
    // The gem's picture has no getter of its own, so the price node's children are searched; one
    // match is enough.
    for (auto* child : GxArrayOf<GxNode>(again->getPriceNode()->getChildren())) {
        gem = gem || shows(dynamic_cast<GxSprite*>(child), "zhu_jie_mian_yun_zuan_shi.png");
    }
    EXPECT_TRUE(gem);
}

TEST_F(CLayerChangeNameTest, TheFreeRenameIsOfferedUntilTheFirst) {
    CLayerChangeName* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(user()->isRenamed());
    EXPECT_NE(labelShowing(dialog->getPriceNode(), "可免费改名   次"), nullptr);
    // The number stands in a label of its own, set into the gap in the caption.
    EXPECT_NE(labelShowing(dialog->getPriceNode(), "1"), nullptr);
    EXPECT_EQ(labelShowing(dialog->getPriceNode(), "100"), nullptr);
    // The account peer's own rules: free once, then 100 of the 300 gems each.
    sendName("曹孟德");
    ASSERT_TRUE(waitForAnswers());
    // The first rename is free, so the gems are unchanged.
    EXPECT_EQ(user()->getGem(), kGems);
    ASSERT_NE(top<CLayerNewNameAlert>(), nullptr);
    // The alert is closed first, so that the second rename starts with no window left from the
    // first.
    click(top<CLayerNewNameAlert>()->getOkButton());
    sendName("曹子桓");
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(user()->getName(), "曹子桓");
    EXPECT_EQ(user()->getGem(), kGems - 100);
}

TEST_F(CLayerChangeNameTest, ARefusalIsToldAndTheDialogStays) {
    // The account peer refuses this name by itself, so no answer is scripted.
    CLayerChangeName* dialog = sendName(AccountPeer::kReservedName);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(toasts(), Texts{CLayerChangeName::kRefusedText});
    EXPECT_EQ(top<CLayerChangeName>(), dialog);
    // No longer waiting, so the player can try another name in the same dialog. Name, gems and the
    // free rename are all untouched.
    EXPECT_FALSE(dialog->isWaitingForAnswer());
    EXPECT_EQ(user()->getName(), kName);
    EXPECT_EQ(user()->getGem(), kGems);
    EXPECT_FALSE(user()->isRenamed());
    // The toast has a lock of its own for as long as it shows, so the count is only expected at 0
    // after a second has passed.
    step(1.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "the toast gone too";
}

TEST_F(CLayerChangeNameTest, AFailedRequestIsRetriedFromItsPopupUnderTheLock) {
    // Two answers in turn: the first request fails with an HTTP error, and the repeated one
    // succeeds.
    m_server.script(AccountPeer::kRenameAction,
                    {FakeGameReply::httpError(500), FakeGameReply::success("新名#80")});
    CLayerChangeName* dialog = sendName("新名字");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(popups().size(), 1u);
    // The rename is not over while the retry popup is up, so the lock stays; the popup's button
    // has to take its tap in spite of it.
    EXPECT_GE(CommonUtils::getTouchLockCount(), 1) << "the rename still holds its lock";
    EXPECT_EQ(user()->getName(), kName);
    CLayerRetry* popup = popups()[0];
    // The button's box is in the popup's own coordinates and has to be turned into a point on the
    // screen.
    m_fingers.tap(popup->convertToWorldSpace(centreOf(popup->getButtonBox())));
    ASSERT_TRUE(waitForAnswers());
    // The retry sends the same name again without asking the player for it.
    EXPECT_EQ(renames(), (Texts{"新名字", "新名字"}));
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(user()->getName(), "新名");
    EXPECT_EQ(user()->getGem(), 80);
    // Two requests went out, but the lock was taken once and must be given back once.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_NE(top<CLayerNewNameAlert>(), nullptr);
}

TEST_F(CLayerChangeNameTest, AMalformedSuccessNeverLeavesTouchesLocked) {
    struct Case {
        const char* payload;
        const char* name;
        int gems;
        bool closes;
    };
    // An answer needs a name and a second field, or nothing is stored and the dialog stays. With a
    // name, the rename counts as done even if the gems cannot be read: "8x" is not taken as 8, and
    // -5 is refused too, so the old gems stay. In "新名#80#9" the first two fields are used.
    const Case cases[] = {
        {"新名", kName, kGems, false},    // one field
        {"", kName, kGems, false},        // none
        {"#80", kName, kGems, false},     // no name
        {"新名#x", "新名", kGems, true},  // the gems no number
        {"新名#8x", "新名", kGems, true}, {"新名#-5", "新名", kGems, true},
        {"新名#80#9", "新名", 80, true},  // a further field is not read
    };
    for (const Case& c : cases) {
        // Each round starts again from the same name and gems, as the round before may have
        // changed both.
        ASSERT_TRUE(user()->parseUserInfo(loginWith({{1, kName}, {5, std::to_string(kGems)}})));
        ASSERT_TRUE(waitForAnswers());
        m_server.script(AccountPeer::kRenameAction, {FakeGameReply::success(c.payload)});
        CLayerChangeName* dialog = sendName("新名字");
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << c.payload;
        EXPECT_EQ(user()->getName(), c.name) << c.payload;
        EXPECT_EQ(user()->getGem(), c.gems) << c.payload;
        if (c.closes) {
            EXPECT_NE(top<CLayerNewNameAlert>(), nullptr) << c.payload;
        } else {
            // The pointer is only compared, not followed; it also shows that no new dialog took
            // the old one's place.
            EXPECT_EQ(top<CLayerChangeName>(), dialog) << c.payload;
        }
        // Clears the alert or the dialog left open, whichever the case ended with, so the next
        // round opens on an empty stack.
        while (!windows().empty()) {
            WindowManager::getInstance()->popWindow(nullptr);
        }
    }
}

TEST_F(CLayerChangeNameTest, ADialogClosedBeforeTheAnswerGivesItsLockBack) {
    // No answer comes while the dialog is open, so closing it is the only thing that can give the
    // lock back.
    m_server.script(AccountPeer::kRenameAction, {FakeGameReply::stalled()});
    CLayerChangeName* dialog = sendName("新名字");
    ASSERT_NE(dialog, nullptr);
    const int locked = CommonUtils::getTouchLockCount();
    WindowManager::getInstance()->popWindow(nullptr);
    // Compared with the count before and not with 0, since the pending request may hold locks of
    // its own. Exactly one has to go, the dialog's.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), locked - 1);
}

TEST_F(CLayerChangeNameTest, TheConfirmationRunsItsActionOnlyOnConfirm) {
    // Null, a string instead of an array, and an array without a name: all three are refused with
    // null.
    for (GxObject* bad : {static_cast<GxObject*>(nullptr), static_cast<GxObject*>(GxString::create("名")),
                          static_cast<GxObject*>(GxArray::create())}) {
        EXPECT_EQ(CLayerNewNameConfirm::create(bad, -100000), nullptr);
    }
    EXPECT_EQ(CLayerNewNameAlert::create(nullptr, -100000), nullptr);
    // The alert takes the name itself as its argument, so an integer is refused as well.
    EXPECT_EQ(CLayerNewNameAlert::create(GxInteger::create(1), -100000), nullptr);

    int runs = 0;
    // Counts into a local of the test through a pointer, so the number can be read without going
    // through the object.
    struct Counter : GxObject {
        int* runs = nullptr;
        void count() { ++*runs; }
    };
    auto* counter = new Counter();
    counter->autorelease();
    counter->runs = &runs;
    // The name comes first and the action second, the order the confirmation reads them in. A new
    // array is made for each window.
    const auto argsOf = [counter](GxObject* action) {
        GxArray* args = GxArray::create();
        args->addObject(GxString::create("曹孟德"));
        args->addObject(action);
        return args;
    };
    WindowManager* manager = WindowManager::getInstance();
    manager->pushWindow(&CLayerNewNameConfirm::create,
                        argsOf(GxCallFunc::create(counter, gxSelector(&Counter::count))));
    ASSERT_NE(top<CLayerNewNameConfirm>(), nullptr);
    EXPECT_NE(labelShowing(top<CLayerNewNameConfirm>(), "将要使用名字 "), nullptr);
    EXPECT_NE(labelShowing(top<CLayerNewNameConfirm>(), "曹孟德"), nullptr);
    // Reading the sounds also clears them: this drops those of the opening, so that the next check
    // sees only the button's.
    sounds();
    click(top<CLayerNewNameConfirm>()->getCancelButton());
    // Cancel closes the window like confirm does, but must not run the action; the two buttons
    // also differ in their sound.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(sounds(), Texts{"click_02"});
    EXPECT_TRUE(windows().empty());

    manager->pushWindow(&CLayerNewNameConfirm::create,
                        argsOf(GxCallFunc::create(counter, gxSelector(&Counter::count))));
    sounds();
    click(top<CLayerNewNameConfirm>()->getConfirmButton());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sounds(), Texts{"click_normal"});
    EXPECT_TRUE(windows().empty());

    // A wrong second argument does not stop the window from opening, unlike a missing name.
    // Confirm then only closes it.
    manager->pushWindow(&CLayerNewNameConfirm::create, argsOf(GxInteger::create(3)));
    ASSERT_NE(top<CLayerNewNameConfirm>(), nullptr) << "an action of another class counts as none";
    click(top<CLayerNewNameConfirm>()->getConfirmButton());
    EXPECT_TRUE(windows().empty());
}

}  // namespace
}  // namespace gx::test
