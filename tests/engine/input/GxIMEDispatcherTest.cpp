/*
 * Checks how the shared IME dispatcher passes the keyboard between delegates and who hears typed
 * text, deletions and keyboard notices. Probes write their calls as "name call" into a journal
 * owned by the test, so comparing one vector proves receivers and order together. Constructing a
 * probe is enough to receive notices, whereas text and deletions go to the one that attached. The
 * dispatcher is shared by the tests, which rely on a probe's destruction to leave nothing
 * attached.
 */
#include "engine/input/GxIMEDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/GxIMEDelegate.h"

namespace gx::test {
namespace {

using Journal = std::vector<std::string>;

// The journal is borrowed and must outlive the calls made to the probe. The two flags are the
// answers the dispatcher gets when it asks whether the keyboard may come or go.
class ImeProbe : public GxIMEDelegate {
public:
    ImeProbe(std::string name, Journal* journal, bool canAttach = true, bool canDetach = true)
        : m_name(std::move(name)), m_journal(journal), m_canAttach(canAttach), m_canDetach(canDetach) {}

    bool canAttachWithIME() override { return m_canAttach; }
    bool canDetachWithIME() override { return m_canDetach; }
    void didAttachWithIME() override { note("didAttach"); }
    void didDetachWithIME() override { note("didDetach"); }
    // The length decides how much is copied, so "abcdef" with 3 is logged as "insert abc". A null
    // text or a negative length cannot be turned into a string here, so the dispatcher has to hold
    // those back.
    void insertText(const char* text, int length) override { note("insert " + std::string(text, length)); }
    void deleteBackward() override { note("delete"); }
    void keyboardWillShow(KeyboardNotificationInfo& info) override { notice("willShow", info); }
    void keyboardDidShow(KeyboardNotificationInfo& info) override { notice("didShow", info); }
    void keyboardWillHide(KeyboardNotificationInfo& info) override { notice("willHide", info); }
    void keyboardDidHide(KeyboardNotificationInfo& info) override { notice("didHide", info); }

    std::function<void()> onNotice;

private:
    void note(const std::string& what) { m_journal->push_back(m_name + " " + what); }
    void notice(const std::string& what, const KeyboardNotificationInfo& info) {
        // The height is cut to an int, so 216 gives "willShow 216". The entry is written before
        // the hook runs because the hook may delete this probe; nothing after the hook may touch a
        // member.
        note(what + " " + std::to_string(static_cast<int>(info.end.size.height)));
        if (onNotice) {
            onNotice();
        }
    }

    std::string m_name;
    Journal* m_journal;
    bool m_canAttach;
    bool m_canDetach;
};

GxIMEDispatcher* ime() {
    return GxIMEDispatcher::sharedDispatcher();
}

struct AttachCase {
    const char* name;
    bool oldAttached;
    bool oldCanDetach;
    bool newCanAttach;
    bool expected;
    Journal expectedJournal;  // the attach calls, then who receives a typed "x"
};

void PrintTo(const AttachCase& c, std::ostream* os) {
    *os << c.name;
}

class GxIMEAttachTest : public ::testing::TestWithParam<AttachCase> {};

// The journal is cleared once the old probe is attached, so it shows the handover alone. The typed
// "x" then reveals who really holds the keyboard, whatever attachWithIME returned.
TEST_P(GxIMEAttachTest, AttachesOnlyWhenBothSidesAgree) {
    const AttachCase& c = GetParam();
    Journal journal;
    ImeProbe old("O", &journal, true, c.oldCanDetach);
    ImeProbe fresh("N", &journal, c.newCanAttach, true);
    if (c.oldAttached) {
        ASSERT_TRUE(old.attachWithIME());
        journal.clear();
    }
    EXPECT_EQ(fresh.attachWithIME(), c.expected);
    ime()->dispatchInsertText("x", 1);
    EXPECT_EQ(journal, c.expectedJournal);
}

// In a handover the old delegate hears didDetach before the new one hears didAttach. If either
// side refuses, neither is told anything and "x" still goes to O; with nobody attached it reaches
// no one.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxIMEAttachTest,
    ::testing::Values(
        AttachCase{"NoneAttachedAccepted", false, true, true, true, {"N didAttach", "N insert x"}},
        AttachCase{"NoneAttachedRefused", false, true, false, false, {}},
        AttachCase{"Handover", true, true, true, true, {"O didDetach", "N didAttach", "N insert x"}},
        AttachCase{"OldRefusesToDetach", true, false, true, false, {"O insert x"}},
        AttachCase{"NewRefusesToAttach", true, true, false, false, {"O insert x"}}),
    [](const auto& info) { return info.param.name; });

// The repeated call reports success but must not send a second didAttach, nor a didDetach in
// between.
TEST(GxIMEDispatcherTest, AttachingTheAttachedDelegateAgainChangesNothing) {
    Journal journal;
    ImeProbe a("A", &journal);
    ASSERT_TRUE(a.attachWithIME());
    EXPECT_TRUE(a.attachWithIME());
    EXPECT_EQ(journal, (Journal{"A didAttach"}));
}

// Plain overrides nothing, so the answers come from the protocol itself. A null delegate is turned
// down with false.
TEST(GxIMEDispatcherTest, TheProtocolDefaultsRefuseTheKeyboard) {
    struct Plain : GxIMEDelegate {
    } plain;
    EXPECT_FALSE(plain.attachWithIME());
    EXPECT_FALSE(plain.detachWithIME());
    EXPECT_EQ(plain.getContentText(), nullptr);
    EXPECT_FALSE(ime()->attachDelegateWithIME(nullptr));
}

struct DetachCase {
    const char* name;
    bool attached;
    bool canDetach;
    bool expected;
    Journal expectedJournal;
};

void PrintTo(const DetachCase& c, std::ostream* os) {
    *os << c.name;
}

class GxIMEDetachTest : public ::testing::TestWithParam<DetachCase> {};

TEST_P(GxIMEDetachTest, DetachesOnlyTheAttachedDelegateThatAgrees) {
    const DetachCase& c = GetParam();
    Journal journal;
    ImeProbe a("A", &journal, true, c.canDetach);
    if (c.attached) {
        ASSERT_TRUE(a.attachWithIME());
        journal.clear();
    }
    EXPECT_EQ(a.detachWithIME(), c.expected);
    // The deletion serves as a check on who is attached: after a refusal it still arrives as "A
    // delete", after an agreed detach nobody gets it.
    ime()->dispatchDeleteBackward();
    EXPECT_EQ(journal, c.expectedJournal);
}

INSTANTIATE_TEST_SUITE_P(Cases, GxIMEDetachTest,
                         ::testing::Values(DetachCase{"NotAttached", false, true, false, {}},
                                           DetachCase{"Refuses", true, false, false, {"A delete"}},
                                           DetachCase{"Agrees", true, true, true, {"A didDetach"}}),
                         [](const auto& info) { return info.param.name; });

struct InsertCase {
    const char* name;
    bool attached;
    const char* text;
    int length;
    Journal expectedJournal;
};

void PrintTo(const InsertCase& c, std::ostream* os) {
    *os << c.name;
}

class GxIMEInsertTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(GxIMEInsertTest, TextReachesTheAttachedDelegateOnly) {
    const InsertCase& c = GetParam();
    Journal journal;
    ImeProbe a("A", &journal);
    if (c.attached) {
        ASSERT_TRUE(a.attachWithIME());
        journal.clear();
    }
    ime()->dispatchInsertText(c.text, c.length);
    EXPECT_EQ(journal, c.expectedJournal);
}

// Zero length expects no call at all, not an insert of empty text. The null and negative cases
// must likewise end in the dispatcher.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxIMEInsertTest,
    ::testing::Values(InsertCase{"LengthBoundsTheText", true, "abcdef", 3, {"A insert abc"}},
                      InsertCase{"ZeroLength", true, "abc", 0, {}},
                      InsertCase{"NegativeLength", true, "abc", -1, {}},
                      InsertCase{"NullText", true, nullptr, 3, {}},
                      InsertCase{"NothingAttached", false, "abc", 3, {}}),
    [](const auto& info) { return info.param.name; });

TEST(GxIMEDispatcherTest, KeyboardNoticesReachEveryDelegateInRegistrationOrder) {
    Journal journal;
    ImeProbe a("A", &journal);
    ImeProbe b("B", &journal);
    // B is attached although A was created first, which shows that attachment neither limits who
    // gets notices nor changes their order.
    ASSERT_TRUE(b.attachWithIME());
    journal.clear();
    KeyboardNotificationInfo info;
    info.end = GxRect(0, 0, 960, 216);
    ime()->dispatchKeyboardWillShow(info);
    ime()->dispatchKeyboardDidShow(info);
    // An empty rectangle has height 0, so the hide entries end in 0 and cannot be mistaken for the
    // show entries.
    info.end = GxRect();
    ime()->dispatchKeyboardWillHide(info);
    ime()->dispatchKeyboardDidHide(info);
    EXPECT_EQ(journal, (Journal{"A willShow 216", "B willShow 216", "A didShow 216", "B didShow 216",
                                "A willHide 0", "B willHide 0", "A didHide 0", "B didHide 0"}));
}

TEST(GxIMEDispatcherTest, AnAttachedDelegateThatIsDestroyedLeavesNothingAttached) {
    Journal journal;
    auto doomed = std::make_unique<ImeProbe>("D", &journal);
    ASSERT_TRUE(doomed->attachWithIME());
    // Destroyed while still attached. The two dispatches that follow would reach a dead object if
    // the dispatcher kept the pointer, and the journal expects no didDetach from D.
    doomed.reset();
    ime()->dispatchInsertText("x", 1);
    ime()->dispatchDeleteBackward();
    ImeProbe next("N", &journal);
    // Succeeds without asking a previous holder, because there is none any more.
    EXPECT_TRUE(next.attachWithIME());
    EXPECT_EQ(journal, (Journal{"D didAttach", "N didAttach"}));
}

// Changes the list of delegates while it is being walked. V dies before its turn and must not be
// called; C joins during willShow, so it misses that notice and hears didShow as the first one.
TEST(GxIMEDispatcherTest, DelegatesDestroyedOrCreatedDuringANoticeAreHandledSafely) {
    Journal journal;
    auto self = std::make_unique<ImeProbe>("S", &journal);
    auto victim = std::make_unique<ImeProbe>("V", &journal);
    std::unique_ptr<ImeProbe> newcomer;
    // S deletes itself and the next delegate, then brings a new one in.
    self->onNotice = [&] {
        victim.reset();
        newcomer = std::make_unique<ImeProbe>("C", &journal);
        // This comes last because it destroys onNotice, and with it the captures of this very
        // lambda.
        self.reset();
    };
    KeyboardNotificationInfo info;
    ime()->dispatchKeyboardWillShow(info);
    EXPECT_EQ(journal, (Journal{"S willShow 0"}));
    ime()->dispatchKeyboardDidShow(info);
    EXPECT_EQ(journal, (Journal{"S willShow 0", "C didShow 0"}));
}

}  // namespace
}  // namespace gx::test
