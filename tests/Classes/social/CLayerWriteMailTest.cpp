/*
 * Checks writing a letter to a friend, from typing to the server's answer. While the keyboard is
 * open the edit box takes the text out of sight and the label shows it; the return key hands the
 * letter to the window and empties the box. Sending turns away empty texts and those with
 * separators. An accepted letter closes the window, and one that failed is kept for the next
 * window to the same friend.
 */
#include "Classes/social/CLayerWriteMail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/editbox/GxEditBox.h"
#include "tests/Classes/social/SocialWindowFixture.h"

namespace gx::test {
namespace {

constexpr int kFriend = 10003;

class CLayerWriteMailTest : public SocialWindowFixture {
protected:
    void SetUp() override {
        SocialWindowFixture::SetUp();
        // create makes a window for a cached addressee only, so the friend has to be in the cache
        // before open is called.
        ASSERT_NO_FATAL_FAILURE(cachePlayers({kFriend}));
    }

    CLayerWriteMail* open() {
        WindowManager::getInstance()->pushWindow(&CLayerWriteMail::create, GxInteger::create(kFriend));
        return top<CLayerWriteMail>();
    }

    std::vector<std::string> sentTexts() {
        EXPECT_TRUE(waitForAnswers());
        std::vector<std::string> texts;
        // Each entry is text|name|to. An empty name leaves two bars together, as in "a||10003".
        for (const FakeGameRequest& request : sentRequests("User/SendMail")) {
            texts.push_back(request.params.at("text") + "|" + request.params.at("name") + "|" +
                            request.params.at("to"));
        }
        return texts;
    }
};

TEST_F(CLayerWriteMailTest, ALetterIsTypedShownSentAndAcknowledged) {
    CLayerWriteMail* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->getTitleLabel()->getString(), "收件人:江东小霸王");
    EXPECT_STREQ(window->getTextLabel()->getString(), "") << "nothing kept for this friend";
    EXPECT_STREQ(window->getEditBox()->getPlaceHolder(), "");

    window->getEditBox()->getImpl()->openKeyboard();
    EXPECT_FLOAT_EQ(window->getEditBox()->getPositionY(), 100000.0f) << "out of sight while editing";
    gxTestEAGLView()->insertText("明日虎牢关见");
    EXPECT_STREQ(window->getTextLabel()->getString(), "明日虎牢关见");
    gxTestEAGLView()->handleReturnKey();
    EXPECT_STREQ(window->getEditBox()->getText(), "") << "the label alone shows the letter";
    EXPECT_TRUE(window->getEditBox()->getPosition().equals(GxPoint(3.0f, 11.0f))) << "back over the area";
    EXPECT_EQ(window->getText(), "明日虎牢关见");

    // Opening the keyboard again puts the kept letter back into the emptied box, so the '!' is
    // added to it and does not replace it.
    window->getEditBox()->getImpl()->openKeyboard();
    EXPECT_STREQ(window->getEditBox()->getText(), "明日虎牢关见") << "editing continues the letter";
    gxTestEAGLView()->insertText("!");
    gxTestEAGLView()->handleReturnKey();

    click(window->getSendButton());
    EXPECT_EQ(sentTexts(), std::vector<std::string>{"明日虎牢关见!||10003"});
    EXPECT_EQ(top<CLayerWriteMail>(), nullptr) << "closed on the server's acceptance";
    EXPECT_EQ(toasts(), std::vector<std::string>{CLayerWriteMail::kSentText});
    // Acceptance leaves no unsent letter behind, or the next window to this friend would start
    // with it.
    EXPECT_EQ(COtherPlayer::getInstance()->findPlayer(kFriend)->getUnsentMail(), "");
}

TEST_F(CLayerWriteMailTest, EmptyAndSeparatorLettersAreRefusedSpacesAreSent) {
    CLayerWriteMail* window = open();
    ASSERT_NE(window, nullptr);
    click(window->getSendButton());
    typeInto(window->getEditBox(), "a#b");
    // '#' parts the fields of a mail text and '%' parts the mails of a list, so a letter holding
    // either would break up the text it is sent in.
    click(window->getSendButton());
    window->getEditBox()->getImpl()->openKeyboard();
    // A refusal keeps the typed letter, so three backspaces are needed to take out a#b, one for
    // each character.
    gxTestEAGLView()->handleBackspaceKey();
    gxTestEAGLView()->handleBackspaceKey();
    gxTestEAGLView()->handleBackspaceKey();
    gxTestEAGLView()->insertText("50%");
    gxTestEAGLView()->handleReturnKey();
    click(window->getSendButton());
    EXPECT_EQ(toasts(),
              (std::vector<std::string>{CLayerWriteMail::kEmptyText, CLayerWriteMail::kSeparatorText,
                                        CLayerWriteMail::kSeparatorText}));
    EXPECT_EQ(sentTexts(), std::vector<std::string>{});

    window->getEditBox()->getImpl()->openKeyboard();
    for (int i = 0; i < 3; ++i) {
        gxTestEAGLView()->handleBackspaceKey();
    }
    gxTestEAGLView()->insertText("   ");
    gxTestEAGLView()->handleReturnKey();
    click(window->getSendButton());
    EXPECT_EQ(sentTexts(), std::vector<std::string>{"   ||10003"}) << "spaces are a letter";
}

TEST_F(CLayerWriteMailTest, TheBoxTakesTwoHundredCharacters) {
    CLayerWriteMail* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getEditBox()->getMaxLength(), CLayerWriteMail::kMaxLength);
    window->getEditBox()->getImpl()->openKeyboard();
    // One more than the limit. The character takes three bytes in UTF-8, so the 200 kept are 600
    // bytes: the limit counts characters, and the 201st is dropped.
    for (int i = 0; i < 201; ++i) {
        gxTestEAGLView()->insertText("字");
    }
    gxTestEAGLView()->handleReturnKey();
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        expected += "字";
    }
    EXPECT_EQ(window->getText(), expected);
}

TEST_F(CLayerWriteMailTest, AFailedSendKeepsTheLetterForTheNextWindowToThatFriend) {
    m_server.reply("User/SendMail", FakeGameReply::status('0', "0"));
    CLayerWriteMail* window = open();
    ASSERT_NE(window, nullptr);
    typeInto(window->getEditBox(), "再会");
    click(window->getSendButton());
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(top<CLayerWriteMail>(), window) << "the window stays";
    EXPECT_EQ(popups().size(), 1u) << "the error popup with retry";
    // Closing after the failure leaves the letter with the friend, where the next window finds it
    // without any typing.
    click(window->getCloseButton());
    EXPECT_EQ(top<CLayerWriteMail>(), nullptr);

    window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getText(), "再会");
    EXPECT_STREQ(window->getTextLabel()->getString(), "再会");
}

TEST_F(CLayerWriteMailTest, AnUncachedAddresseeOrAnotherArgumentMakesNoWindow) {
    // The argument has the right type here, but player 10009 is not the one SetUp cached.
    EXPECT_EQ(CLayerWriteMail::create(GxInteger::create(10009), -100), nullptr);
    EXPECT_EQ(CLayerWriteMail::create(nullptr, -100), nullptr);
}

}  // namespace
}  // namespace gx::test
