#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/base/GameListener.h"
#include "engine/base/GxObject.h"

class OtherPlayerInfo;
struct WebResponseInfo;

// The profiles of other players (friends, strangers, mail senders, search results), fetched from the
// server in batches ("User/GetPlayerInfo" with "id", the ids joined by ",") and kept for the whole run:
// a record, once made, lives until the process ends, so screens may keep plain pointers to it. A refetch
// refreshes the record in place.
//
// Two ways fetch what is missing:
// - the event path (getPlayerInfo, requestPlayers): at most one request of its own under way; its answer
//   arrives as game event 70 (or 71, refused), after which kEventPlayersArrived is posted and callers ask
//   again. A failed request ends the wait as well, so a later call fetches anew.
// - the callback path (requestPlayerInfo): its own request, whose answer runs the caller's callback once.
//   A failure is sent again up to kMaxResends times, then ends like an HTTP 500: the toast "连接失败" and
//   the callback, which must cope with ids still missing.
//
// Ids an answered request lacked, and ids of 0 or less (which no answer can carry), are unknown: they are
// never sent, and list screens ask isUnknown to stop waiting for them.
//
// Made on the first getInstance, which starts listening for events 70 and 71. Main thread only.
class COtherPlayer : public GameListener, public gx::GxObject, public ConfigSingleton<COtherPlayer> {
public:
    // Posted, with no payload, after an answer of the event path was stored.
    static constexpr int kEventPlayersArrived = 10025;
    static constexpr int kMaxResends = 3;
    static constexpr const char* kAction = "User/GetPlayerInfo";
    static constexpr const char* kConnectionFailedText = "连接失败";

    COtherPlayer();
    ~COtherPlayer() override;

    // The cached record, or null; never sends anything.
    OtherPlayerInfo* findPlayer(int id) const;
    // The cached record, or null after starting a fetch of the id (when none is under way). With force 1
    // the id is fetched again whatever the cache holds or is waiting for, and the answer is null.
    OtherPlayerInfo* getPlayerInfo(int id, int force);
    // True, with the records appended to out in the order of ids, when every id is cached. Otherwise
    // false, out untouched, after starting one fetch of the missing ids (in order, repeats kept) when none
    // is under way. With force 1 every id is fetched when none is under way, and the answer is false.
    bool requestPlayers(const std::vector<int>& ids, std::vector<OtherPlayerInfo*>& out, int force);
    // Makes sure every id is cached, then runs the callback once: at once when none is missing (and 0 is
    // answered), else when the answer comes. The answer is a ticket for cancelPlayerInfo.
    int requestPlayerInfo(const std::vector<int>& ids, const std::function<void()>& callback);
    // The ticket's callback never runs, and its request is not sent again: for a caller that goes first.
    void cancelPlayerInfo(int ticket);

    bool isUnknown(int id) const;
    bool isRequestInFlight() const { return m_requestInFlight; }

    void onEvent(int eventId, std::string payload) override;

private:
    struct PendingCallback {
        std::function<void()> callback;
        int resends = 0;
    };

    // The ids of ids that are not cached, in order, repeats kept.
    std::vector<int> collectMissingIds(const std::vector<int>& ids) const;
    // The ids a request may carry: those above 0.
    static std::vector<int> sendable(const std::vector<int>& ids);
    void sendEventRequest(const std::vector<int>& ids);
    void onEventRequestAnswered(const std::vector<int>& asked, const WebResponseInfo& info);
    void onCallbackReply(int ticket, const std::vector<int>& asked, const WebResponseInfo& info);
    // Runs and forgets the ticket's callback; the toast first for a failure.
    void finishCallback(int ticket, bool failed);
    // Stores each "^"-separated profile of the text; refresh replaces cached ones in place.
    void storeProfiles(std::string_view text, bool refresh);
    void rememberUnknown(const std::vector<int>& asked);

    std::map<int, std::unique_ptr<OtherPlayerInfo>> m_players;
    bool m_requestInFlight = false;
    // The ids the last callback-path call found missing.
    std::vector<int> m_idsToFetch;
    std::set<int> m_unknown;
    std::map<int, PendingCallback> m_callbacks;
    int m_lastTicket = 0;
};
