/*
 * Holds player records in one map and fills it over two request routes that share the same
 * parsing. On the event route a single flag stands for the request under way, the status callback
 * only settles unknown ids or ends the wait, and the profiles themselves arrive through onEvent.
 * On the callback route each call gets a ticket, and the reply stores its profiles before the
 * callback kept under that ticket runs. Replies reach the object through s_live, so one that comes
 * after destruction is dropped.
 */
#include "Classes/social/COtherPlayer.h"

#include <string_view>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/net/WebResponseInfo.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "engine/base/GxLog.h"

namespace {

// The cache of the moment, for answers that arrive after a test let it go.
COtherPlayer* s_live = nullptr;

// An event-70 text is the whole reply: its status character and "#" come before the first profile.
std::string_view withoutStatus(std::string_view body) {
    // "1#A^B" becomes "A^B"; a text without that start, the empty one included, passes unchanged.
    // The view points into the caller's string, which must outlive it.
    return body.substr(0, 2) == "1#" ? body.substr(2) : body;
}

}  // namespace

COtherPlayer::COtherPlayer() {
    s_live = this;
    addListener(kWebEventPlayerProfiles, this);
    addListener(kWebEventNoPlayerProfiles, this);
}

COtherPlayer::~COtherPlayer() {
    // A cache built later may already have put itself here, and its pointer must stay.
    if (s_live == this) {
        s_live = nullptr;
    }
}

OtherPlayerInfo* COtherPlayer::findPlayer(int id) const {
    auto found = m_players.find(id);
    return found == m_players.end() ? nullptr : found->second.get();
}

OtherPlayerInfo* COtherPlayer::getPlayerInfo(int id, int force) {
    if (force == 1) {
        sendEventRequest({id});
        return nullptr;
    }
    if (OtherPlayerInfo* cached = findPlayer(id)) {
        return cached;
    }
    // An id asked for while another request is under way is not queued, so the caller has to ask
    // again after kEventPlayersArrived.
    if (!m_requestInFlight) {
        sendEventRequest({id});
    }
    return nullptr;
}

bool COtherPlayer::requestPlayers(const std::vector<int>& ids, std::vector<OtherPlayerInfo*>& out,
                                  int force) {
    if (force == 1) {
        if (!m_requestInFlight) {
            sendEventRequest(ids);
        }
        return false;
    }
    const std::vector<int> missing = collectMissingIds(ids);
    // An id of 0 or less counts as missing too: with 5 cached, the ids 5 and 0 give false although
    // sendEventRequest then finds nothing to send.
    if (missing.empty()) {
        for (const int id : ids) {
            out.push_back(findPlayer(id));
        }
        return true;
    }
    if (!m_requestInFlight) {
        sendEventRequest(missing);
    }
    return false;
}

int COtherPlayer::requestPlayerInfo(const std::vector<int>& ids, const std::function<void()>& callback) {
    // The member keeps the unfiltered missing ids, while the request carries only those above 0.
    m_idsToFetch = collectMissingIds(ids);
    const std::vector<int> asked = sendable(m_idsToFetch);
    // The callback runs here before the caller has received the return value, so it must not rely
    // on a stored ticket.
    if (asked.empty()) {
        // Nothing missing, or nothing any answer could bring.
        callback();
        return 0;
    }
    // Counting up first makes 1 the first ticket, which leaves 0 to mean that nothing is pending.
    const int ticket = ++m_lastTicket;
    // Registered before the request goes out, so that a reply finds its entry however early it
    // comes.
    m_callbacks[ticket].callback = callback;
    NewWeb::getInstance()->request(
        kAction,
        [ticket, asked](const WebResponseInfo& info) {
            if (s_live) {
                s_live->onCallbackReply(ticket, asked, info);
            }
        },
        {{"id", joinInts(asked)}}, true, "");
    return ticket;
}

void COtherPlayer::cancelPlayerInfo(int ticket) {
    // Only the callback is forgotten: a successful reply still on its way stores its profiles all
    // the same. An unknown or finished ticket changes nothing.
    m_callbacks.erase(ticket);
}

bool COtherPlayer::isUnknown(int id) const {
    return id <= 0 || m_unknown.count(id) != 0;
}

void COtherPlayer::onEvent(int eventId, std::string payload) {
    if (eventId == kWebEventPlayerProfiles) {
        // The records are stored and the flag is cleared before the event is posted, so a listener
        // that asks again finds the new profiles and can start the next fetch at once.
        storeProfiles(withoutStatus(payload), true);
        m_requestInFlight = false;
        postEmptyEvent(kEventPlayersArrived);
    } else if (eventId == kWebEventNoPlayerProfiles) {
        // A refusal posts no kEventPlayersArrived; it only lets the next call send.
        m_requestInFlight = false;
    }
}

std::vector<int> COtherPlayer::collectMissingIds(const std::vector<int>& ids) const {
    std::vector<int> missing;
    for (const int id : ids) {
        if (!findPlayer(id)) {
            missing.push_back(id);
        }
    }
    return missing;
}

std::vector<int> COtherPlayer::sendable(const std::vector<int>& ids) {
    std::vector<int> kept;
    for (const int id : ids) {
        if (id > 0) {
            kept.push_back(id);
        }
    }
    return kept;
}

void COtherPlayer::sendEventRequest(const std::vector<int>& ids) {
    const std::vector<int> asked = sendable(ids);
    if (asked.empty()) {
        return;
    }
    // Set before the call, so that an answer handled during it is not overwritten by a late true.
    m_requestInFlight = true;
    CWeb::getInstance()->GetPlayerInfo({{"id", joinInts(asked)}}, [asked](const WebResponseInfo& info) {
        if (s_live) {
            s_live->onEventRequestAnswered(asked, info);
        }
    });
}

void COtherPlayer::onEventRequestAnswered(const std::vector<int>& asked, const WebResponseInfo& info) {
    // The flag is left alone here because onEvent clears it for events 70 and 71. The order of the
    // two does not matter for the unknown ids: if the profiles are stored afterwards,
    // storeProfiles takes their ids out of m_unknown again.
    if (info.status == kWebSuccess || info.status == kWebRequestFailed) {
        rememberUnknown(asked);
    } else {
        // The error popup may be retried, or dropped by a page switch: either way the wait is over.
        m_requestInFlight = false;
    }
}

void COtherPlayer::onCallbackReply(int ticket, const std::vector<int>& asked, const WebResponseInfo& info) {
    if (info.status == kWebSuccess) {
        // Without refresh, a record that the event route cached in the meantime keeps its content.
        storeProfiles(info.message, false);
        // Must follow storeProfiles, since whatever is still not cached at this point is marked
        // unknown.
        rememberUnknown(asked);
        finishCallback(ticket, false);
        return;
    }
    // A cancelled ticket has no entry, which is what stops the resending.
    auto pending = m_callbacks.find(ticket);
    if (pending == m_callbacks.end()) {
        return;
    }
    // The count starts at 0, so failures one to three each send again and the fourth, with resends
    // at 3, gives up.
    if (info.status == kWebServerError || pending->second.resends >= kMaxResends) {
        finishCallback(ticket, true);
        return;
    }
    ++pending->second.resends;
    NewWeb::getInstance()->resend(info.requestId);
}

void COtherPlayer::finishCallback(int ticket, bool failed) {
    auto pending = m_callbacks.find(ticket);
    if (pending == m_callbacks.end()) {
        return;
    }
    // The callback is moved out and its entry erased before it runs, so it may start a new request
    // or cancel tickets without disturbing this one, and it cannot run twice.
    const std::function<void()> callback = std::move(pending->second.callback);
    m_callbacks.erase(pending);
    if (failed) {
        WindowManager::getInstance()->showToast(kConnectionFailedText);
    }
    if (callback) {
        callback();
    }
}

void COtherPlayer::storeProfiles(std::string_view text, bool refresh) {
    if (text.empty()) {
        return;
    }
    forEachField(text, "^", [this, refresh](std::string_view piece) {
        auto record = std::make_unique<OtherPlayerInfo>();
        // A bad piece ends only its own turn of the loop; the profiles after it are still stored.
        if (!record->parse(piece) || record->getId() <= 0) {
            gx::GxLog("players: a profile of %zu bytes without its nine fields or a player id is skipped",
                      piece.size());
            return;
        }
        const int id = record->getId();
        m_unknown.erase(id);
        // Indexing creates a null slot for a new id, which then takes over the record. For a known
        // id the content is assigned into the existing object, because replacing the pointer would
        // leave screens with a dangling one.
        std::unique_ptr<OtherPlayerInfo>& slot = m_players[id];
        if (!slot) {
            slot = std::move(record);
        } else if (refresh) {
            *slot = std::move(*record);
        }
    });
}

void COtherPlayer::rememberUnknown(const std::vector<int>& asked) {
    for (const int id : asked) {
        if (!findPlayer(id)) {
            m_unknown.insert(id);
        }
    }
}
