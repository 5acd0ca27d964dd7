#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/base/GameListener.h"

class CMail;
struct WebResponseInfo;

// The player's mailbox: every mail the server has sent ("User/GetMail", answered as event 75), kept by id
// until it is removed, which mails are new, and the claims of reward mails ("User/get_mail_item", event
// 77). Reading and removing are local: which mails were read lives on the device only, under the user
// default "OldMailList" (the ids joined by "#"), taken into account at the first merge of a non-empty
// answer.
//
// Each request asks for the mails since the send time of the latest request whose non-empty answer was
// merged ("time", 0 at first): the time never moves back, so a failed later request skips nothing. One
// request is under way at a time: asking while one is unanswered sends nothing, since its answer brings
// the same mails (the mailbox screen opened as the first use, or as the town's refresh left). The town
// calls refreshIfDue every 10 s, which asks again once any answer has come (or the player gave a request
// up at its error popup) and 30 s of the server's clock have passed since the last request.
//
// Made on the first getInstance, which starts listening and sends the first request. Main thread only.
class CMailboxs : public GameListener, public ConfigSingleton<CMailboxs> {
public:
    // The server's notice that a mail is gone ("#" fields, the mail id second). Nothing posts it yet.
    static constexpr int kEventMailRemovedByServer = 76;
    // Posted with the mail id (10087 and the notification without one).
    static constexpr int kEventMailRemoved = 10026;
    static constexpr int kEventRewardClaimed = 10081;
    static constexpr int kEventMailListChanged = 10087;
    static constexpr int kEventMailRead = 10089;
    // Posted, without an object, when whether some mail is new may have changed.
    static constexpr const char* kRemindNotice = "MailboxRemindNotice";
    static constexpr const char* kSeenListKey = "OldMailList";
    static constexpr int kRefreshSeconds = 30;
    // The source a claimed reward is credited under.
    static constexpr const char* kRewardSource = "邮箱";

    CMailboxs();
    ~CMailboxs();

    // Sends "User/GetMail" with the time of the mails already had, stamping the request with the server
    // time; nothing while an earlier request is unanswered, unless kRefreshSeconds have passed since it
    // left (a request the link let go without an answer must not stop the mail).
    void requestMails();
    // requestMails, once an answer has come and kRefreshSeconds have passed since the last request (or
    // its stamp is ahead of a clock set back).
    void refreshIfDue();

    CMail* getMail(int id) const;
    // Appends every mail, in ascending id.
    void getMails(std::vector<CMail*>& out) const;
    bool hasNewMail() const;

    // A new mail becomes read, and its id is stored among the read ones.
    void markRead(int id);
    // Lets the mail go; the read list keeps the id.
    void deleteMail(int id);
    // Sends "User/get_mail_item" for the mail's reward.
    void claimReward(int mailId);

    int64_t getLastTime() const { return m_lastTime; }
    int64_t getRequestTime() const { return m_requestTime; }
    bool isLoaded() const { return m_loaded; }
    bool isRequestUnderWay() const { return m_awaited != 0; }

    void onEvent(int eventId, std::string payload) override;

private:
    void onMailList(const std::string& payload);
    void onMailRemoved(const std::string& payload);
    void onRewardClaimed(const std::string& payload);
    void onMailsAnswered(int64_t sentAt, int request, const WebResponseInfo& info);
    // Keeps a new mail of a kept type unless its id is had already.
    void addMail(const std::string& text);
    void loadSeenList();
    void saveSeenList();
    void appendSeen(int id);
    // Asks the other-player cache for the senders it lacks.
    void requestSenders();
    void storeSeenText();

    std::map<int, std::unique_ptr<CMail>> m_mails;
    int64_t m_lastTime = 0;
    int64_t m_requestTime = 0;
    bool m_loaded = false;
    // Some answer to "User/GetMail" came, empty or refused too, or the player gave one up.
    bool m_answered = false;
    // The number of the request awaited, 0 for none.
    int m_awaited = 0;
    std::vector<int> m_seenIds;
    std::string m_seenText;
};
