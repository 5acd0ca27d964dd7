#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/social/CMail.h"
#include "Classes/social/CMailboxs.h"
#include "tests/Classes/social/SocialWindowFixture.h"

namespace gx::test {

// The mail windows over the social peer's world, whose mailbox holds a notice (mail 1), a reward mail of
// copper and item 5001 (mail 2), a letter from 10003 (mail 3) and an invitation from 10010 (mail 4).
// Header only.
class MailWindowFixture : public SocialWindowFixture {
protected:
    static constexpr int kNotice = 1;
    static constexpr int kReward = 2;
    static constexpr int kLetter = 3;
    static constexpr int kInvitation = 4;

    // A mail as the server sends it.
    static std::string mailText(int id, int type, int sender, int sortKey, const std::string& body = "正文",
                                const std::string& attachments = "") {
        return std::to_string(id) + "#标题" + std::to_string(id) + "#" + body + "#" + std::to_string(sender) +
               "#" + std::to_string(type) + "#" + std::to_string(sortKey) + "#" + attachments;
    }

    // The mailbox made and its answers merged, with the senders' profiles: the peer's mails, or these.
    void loadMails(const std::vector<std::string>& mails = {}) {
        if (!mails.empty()) {
            std::string text;
            for (const std::string& mail : mails) {
                text += (text.empty() ? "" : "%") + mail;
            }
            m_server.reply("User/GetMail", FakeGameReply::success(text));
        }
        // A mailbox made here asks at its first use; one made before asks again.
        CMailboxs::getInstance()->requestMails();
        ASSERT_TRUE(waitForAnswers());
    }

    static CMail* mailOf(int id) { return CMailboxs::getInstance()->getMail(id); }
};

}  // namespace gx::test
