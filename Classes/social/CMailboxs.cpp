/*
 * Holds the player's mails by id, fetches them from the server and tells the rest of the game of
 * changes through events and a reminder notice. Lists, removals and claimed rewards arrive through
 * onEvent, while onMailsAnswered only keeps the timing of requests. Which mails were read is
 * stored on the device as a list of ids, reconciled with the mails when the first non-empty list
 * arrives and extended by markRead after that.
 */
#include "Classes/social/CMailboxs.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/_ItemInfo.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/net/WebResponseInfo.h"
#include "Classes/social/CMail.h"
#include "Classes/social/COtherPlayer.h"
#include "engine/base/GxLog.h"
#include "engine/files/GxUserDefault.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

constexpr int kTypeRaid = 2;
constexpr int kLastKeptType = 3;
// A reward record of a claim: "5#type#amount#value".
constexpr int kRewardRecord = 5;
constexpr size_t kRewardFields = 4;

// The mailbox of the moment, for answers that arrive after a test let it go.
CMailboxs* s_live = nullptr;
// Requests are numbered across mailboxes, so that an answer to one let go never ends a later one's wait.
int s_requests = 0;

void remind() {
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(CMailboxs::kRemindNotice);
}

// A mail of a kept type read from its text, or null.
std::unique_ptr<CMail> makeMail(std::string_view text) {
    std::array<std::string_view, CMail::kFields> field;
    if (!takeFields(text, "#", field)) {
        gx::GxLog("mailbox: a mail of %zu bytes without its seven fields is skipped", text.size());
        return nullptr;
    }
    // The type is read before any mail is built, as it chooses the class. Types 0 to 3 are kept
    // and others are dropped without a log; a type field without a number reads as 0 and is kept.
    const int type = stringToInt(field[4]);
    if (type < 0 || type > kLastKeptType) {
        return nullptr;
    }
    if (type == kTypeRaid) {
        return std::make_unique<CMailRaid>(text);
    }
    return std::make_unique<CMail>(text);
}

}  // namespace

CMailboxs::CMailboxs() {
    s_live = this;
    addListener(kWebEventMailList, this);
    addListener(kEventMailRemovedByServer, this);
    addListener(kWebEventRewardMailClaimed, this);
    requestMails();
}

CMailboxs::~CMailboxs() {
    // A newer mailbox may already have taken the place; its pointer must survive the end of this
    // one.
    if (s_live == this) {
        s_live = nullptr;
    }
}

void CMailboxs::requestMails() {
    DB_User* user = DB_User::getInstance();
    // One request at a time, but a wait of kRefreshSeconds or more no longer blocks: a new request
    // then takes over with its own number.
    if (m_awaited != 0 && user->secondsSince(m_requestTime) < kRefreshSeconds) {
        return;
    }
    const int64_t sentAt = user->getServerTime();
    m_requestTime = sentAt;
    const int request = ++s_requests;
    m_awaited = request;
    CWeb::getInstance()->GetMail(
        std::to_string(m_lastTime),
        [sentAt, request](const WebResponseInfo& info) {
            if (s_live) {
                s_live->onMailsAnswered(sentAt, request, info);
            }
        },
        // Given up, the request counts as answered, so the next refresh asks again.
        [](const WebResponseInfo&) {
            if (s_live) {
                s_live->m_answered = true;
            }
        });
}

// Asks nothing until a first request has been answered or given up; from then on the interval
// since the last request decides.
void CMailboxs::refreshIfDue() {
    if (m_answered && DB_User::getInstance()->secondsSince(m_requestTime) >= kRefreshSeconds) {
        requestMails();
    }
}

CMail* CMailboxs::getMail(int id) const {
    auto found = m_mails.find(id);
    return found == m_mails.end() ? nullptr : found->second.get();
}

// Appends to out without clearing it first, and in the container's order; the pointers stay owned
// by the mailbox.
void CMailboxs::getMails(std::vector<CMail*>& out) const {
    for (const auto& [id, mail] : m_mails) {
        out.push_back(mail.get());
    }
}

bool CMailboxs::hasNewMail() const {
    return std::any_of(m_mails.begin(), m_mails.end(),
                       [](const auto& entry) { return entry.second->isNew(); });
}

// Acts once for each mail: for an unknown or already read one it returns before storing or posting
// anything.
void CMailboxs::markRead(int id) {
    CMail* mail = getMail(id);
    if (!mail || !mail->isNew()) {
        return;
    }
    mail->setNew(false);
    appendSeen(id);
    postEvent(kEventMailRead, intToString(id));
    remind();
}

void CMailboxs::deleteMail(int id) {
    if (m_mails.erase(id) != 0) {
        postEvent(kEventMailRemoved, intToString(id));
    }
}

// Only sends the request. The mail and its attachments stay as they are until the server's claim
// event reaches onRewardClaimed.
void CMailboxs::claimReward(int mailId) {
    CWeb::getInstance()->GetSystemRewardMail(mailId);
}

void CMailboxs::onEvent(int eventId, std::string payload) {
    if (eventId == kWebEventMailList) {
        onMailList(payload);
    } else if (eventId == kEventMailRemovedByServer) {
        onMailRemoved(payload);
    } else if (eventId == kWebEventRewardMailClaimed) {
        onRewardClaimed(payload);
    }
}

void CMailboxs::onMailList(const std::string& payload) {
    // Stops before the first-load step below, which would otherwise save an empty list and forget
    // every read mail.
    if (payload.empty()) {
        return;
    }
    forEachField(payload, "%", [this](std::string_view piece) { addMail(std::string(piece)); });
    // addMail marks each mail new, so on the first list the stored ids correct that. With 3, 7 and
    // 9 stored and mails 7, 9 and 12 received, only 12 stays new, and saving drops 3, whose mail
    // is gone. Mails in later lists simply stay new.
    if (!m_loaded) {
        m_loaded = true;
        loadSeenList();
        for (auto& [id, mail] : m_mails) {
            mail->setNew(std::find(m_seenIds.begin(), m_seenIds.end(), id) == m_seenIds.end());
        }
        saveSeenList();
    }
    requestSenders();
    remind();
    postEmptyEvent(kEventMailListChanged);
}

void CMailboxs::onMailRemoved(const std::string& payload) {
    if (countFields(payload, "#") < 2) {
        gx::GxLog("mailbox: a removal without a mail id is ignored");
        return;
    }
    // The id is the second field, which the count above guarantees. A mail already gone causes
    // neither event nor reminder.
    const int id = splitToInts(payload, "#")[1];
    if (m_mails.erase(id) != 0) {
        postEvent(kEventMailRemoved, intToString(id));
        remind();
    }
}

// The first record carries the mail's id as its second field and each further one a reward. With
// "1#42|5#3#100#0" mail 42 grants type 3 with a count of 100 and a value of 0. Faulty or other
// records are skipped singly, so the rest still count.
void CMailboxs::onRewardClaimed(const std::string& payload) {
    const std::vector<std::string> records = splitString(payload, "|");
    if (countFields(records[0], "#") < 2) {
        gx::GxLog("mailbox: a claimed reward without its mail id is ignored");
        return;
    }
    const int mailId = splitToInts(records[0], "#")[1];
    bool credited = false;
    for (size_t i = 1; i < records.size(); ++i) {
        const std::vector<int> numbers = splitToInts(records[i], "#");
        if (numbers.size() < kRewardFields) {
            gx::GxLog("mailbox: a reward of mail %d without its four numbers is skipped", mailId);
            continue;
        }
        if (numbers[0] != kRewardRecord) {
            continue;
        }
        _ItemInfo reward;
        reward.count = numbers[2];
        reward.value = numbers[3];
        BagManager::getInstance()->grantReward(numbers[1], reward, kRewardSource);
        credited = true;
    }
    // Once after all the records rather than for each, and not at all if nothing was credited.
    if (credited) {
        DB_User::getInstance()->notifyGeneralsRefresh();
    }
    // Read before the event goes out, so its listeners already see the mail as read; the event is
    // posted even if the mailbox no longer holds the mail.
    markRead(mailId);
    postEvent(kEventRewardClaimed, intToString(mailId));
}

void CMailboxs::onMailsAnswered(int64_t sentAt, int request, const WebResponseInfo& info) {
    // Every answer ends the wait, a failure too: its popup's retry is the same request again.
    if (request == m_awaited) {
        m_awaited = 0;
    }
    if (info.status != kWebSuccess && info.status != kWebRequestFailed) {
        return;
    }
    m_answered = true;
    if (info.status == kWebSuccess && !info.message.empty()) {
        // Uses the time of sending: a request sent at 100 and answered at 130 makes the next one
        // name 100, and mails received twice are dropped by addMail. The maximum keeps a late
        // answer to an older request from moving the time back.
        m_lastTime = std::max(m_lastTime, sentAt);
    }
}

void CMailboxs::addMail(const std::string& text) {
    std::unique_ptr<CMail> mail = makeMail(text);
    if (!mail) {
        return;
    }
    const int id = mail->getId();
    // The first copy wins, so a mail sent again neither becomes new nor gets back attachments
    // cleared after a claim.
    if (m_mails.count(id) == 0) {
        mail->setNew(true);
        m_mails.emplace(id, std::move(mail));
    }
}

void CMailboxs::loadSeenList() {
    m_seenText = gx::GxUserDefault::sharedUserDefault()->getStringForKey(kSeenListKey);
    m_seenIds = m_seenText.empty() ? std::vector<int>() : splitToInts(m_seenText, "#");
}

// Rebuilds the ids and the text from the mails held now, so the stored list can't keep growing
// with ids of mails long removed.
void CMailboxs::saveSeenList() {
    m_seenIds.clear();
    for (const auto& [id, mail] : m_mails) {
        if (!mail->isNew()) {
            m_seenIds.push_back(id);
        }
    }
    m_seenText.clear();
    for (const int id : m_seenIds) {
        m_seenText += (m_seenText.empty() ? "" : "#") + intToString(id);
    }
    storeSeenText();
}

void CMailboxs::appendSeen(int id) {
    if (std::find(m_seenIds.begin(), m_seenIds.end(), id) != m_seenIds.end()) {
        return;
    }
    m_seenIds.push_back(id);
    // The text is extended in step with the ids: "3" and then 7 gives "3#7", without a leading
    // separator on an empty list.
    m_seenText += (m_seenText.empty() ? "" : "#") + intToString(id);
    storeSeenText();
}

void CMailboxs::storeSeenText() {
    gx::GxUserDefault* defaults = gx::GxUserDefault::sharedUserDefault();
    defaults->setStringForKey(kSeenListKey, m_seenText);
    // Written out at once, so that a read mail isn't new again if the game ends abruptly.
    defaults->flush();
}

// Asks for the profiles of the senders of all mails held, not just the latest ones. The profiles
// handed back are dropped here; the call is made for the request alone.
void CMailboxs::requestSenders() {
    std::vector<int> senders;
    for (const auto& [id, mail] : m_mails) {
        senders.push_back(mail->getSenderId());
    }
    std::vector<OtherPlayerInfo*> profiles;
    COtherPlayer::getInstance()->requestPlayers(senders, profiles, 0);
}
