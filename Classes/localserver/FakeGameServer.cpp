/*
 * Answers the game's HTTP requests on the local machine with prepared or computed replies. Each
 * request is parsed, then answered from the first source that has something: the reply remembered
 * for its idempotency key, the action's script, its route, the demo replies, and at last a 404. It
 * is logged before its route runs and may then be held back until released. One mutex guards the
 * shared state, but routes run outside it, so that they can call back into the server. One
 * condition variable wakes both held answers and callers waiting for requests.
 */
#include "Classes/localserver/FakeGameServer.h"

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Classes/net/NewWeb.h"
#include "Classes/net/WebForm.h"
#include "extensions/network/GxLocalHttpServer.h"

namespace {

using gx::extension::GxLocalHttpRecord;
using gx::extension::GxLocalHttpReply;
using gx::extension::GxLocalHttpServer;

// Enough for any retry the game makes; the oldest keys are forgotten first.
constexpr size_t kRememberedKeys = 1024;
// Held until the server stops, which cuts every hold short.
constexpr std::chrono::hours kStalled(24);

// Takes off one line ending at most, so a file holding "1#0" and a line break answers just "1#0".
// A file that cannot be opened reads as empty.
std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
    }
    return text;
}

// Only a request to kPath gets an action, parameters and a body; one to another path keeps an
// empty action, with its path and idempotency key.
FakeGameRequest understand(const GxLocalHttpRecord& record) {
    FakeGameRequest request;
    request.path = record.path;
    if (record.path == FakeGameServer::kPath) {
        const size_t question = record.target.find('?');
        if (question != std::string::npos) {
            request.params = parseForm(std::string_view(record.target).substr(question + 1));
        }
        // The action leaves the parameters here, before the body is merged in, so an "r" in the
        // body stays an ordinary parameter.
        auto action = request.params.find("r");
        if (action != request.params.end()) {
            request.action = action->second;
            request.params.erase(action);
        }
        // A body field replaces a query field of the same name.
        for (auto& [key, value] : parseForm(record.body)) {
            request.params[key] = std::move(value);
        }
        request.body = record.body;
    }
    request.idempotencyKey = record.header(NewWeb::kIdempotencyHeader);
    return request;
}

// Names both the request's action and the reply file in a player's folder, so the spelling has to
// match both.
constexpr const char* kCreateAccountAction = "User/CreatUser";
// Below the demo replies' folder: one folder of its own replies per demo player, named by store token.
constexpr const char* kPlayersFolder = "Players";

// A demo player: the account its account creation reply names, and its own replies by action.
struct DemoPlayer {
    // Empty when the folder has no account creation reply; such a player is then found by token
    // alone.
    std::string account;
    std::map<std::string, std::string> replies;
};

// Every "<action>.txt" below folder, by action.
std::map<std::string, std::string> readReplies(const std::filesystem::path& folder,
                                               const std::filesystem::path& skipped) {
    std::map<std::string, std::string> replies;
    // With an error code the walk does not throw: a missing folder gives an empty map, and a
    // failing step ends the walk with what was read so far.
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        // Without this the players' files would also be loaded as shared actions, beginning with
        // the players' folder name.
        if (path == skipped) {
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file(error) && path.extension() == ".txt") {
            const std::filesystem::path relative = path.lexically_relative(folder);
            // "User/GetInfo.txt" becomes "User/GetInfo"; generic_string keeps the "/" on platforms
            // with another separator.
            replies[(relative.parent_path() / relative.stem()).generic_string()] = readText(path);
        }
    }
    return replies;
}

// The account of an account creation reply: "1#10002#password" names 10002.
std::string createdAccount(const std::string& reply) {
    const size_t start = reply.find('#');
    if (start == std::string::npos) {
        return "";
    }
    const size_t end = reply.find('#', start + 1);
    // Without a second "#" the rest of the text is the account.
    return reply.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

// A demo reply's "{now}" stands for the server's clock, in seconds since 1970; "{now+N}" and "{now-N}" for
// N seconds after or before it. Anything else in braces stays as it is.
std::string withServerTime(std::string text) {
    static constexpr std::string_view kNow = "{now";
    // Read once, so all the times in one reply are reckoned from the same second.
    const long long now = FakeGameServer::now();
    // Going on from at + 1 steps over a placeholder left as it is, which would otherwise be found
    // again forever.
    for (size_t at = text.find(kNow); at != std::string::npos; at = text.find(kNow, at + 1)) {
        const size_t close = text.find('}', at);
        // With no closing brace from here on, no later placeholder can have one either.
        if (close == std::string::npos) {
            break;
        }
        // The part between "{now" and "}": empty for "{now}", "+60" for "{now+60}". It points into
        // text, so it must be used before the replace below.
        const std::string_view shift(text.data() + at + kNow.size(), close - at - kNow.size());
        long long seconds = 0;
        if (!shift.empty()) {
            // A sign and one to nine digits, which keeps stoll within range; "{nowhere}" fails
            // here and stays.
            const bool digits = shift.size() > 1 && (shift[0] == '+' || shift[0] == '-') &&
                                shift.size() <= 10 &&
                                shift.find_first_not_of("0123456789", 1) == std::string_view::npos;
            if (!digits) {
                continue;
            }
            seconds = std::stoll(std::string(shift.substr(1)));
            seconds = shift[0] == '-' ? -seconds : seconds;
        }
        const std::string value = std::to_string(now + seconds);
        // The braces go too: with the clock at 1000, "{now-60}" becomes "940".
        text.replace(at, close + 1 - at, value);
    }
    return text;
}

// A reply that never answers becomes a delay of kStalled, whatever delay of its own it has.
GxLocalHttpReply toHttp(const FakeGameReply& reply) {
    GxLocalHttpReply http;
    http.status = reply.httpCode;
    http.body = reply.body;
    http.delay =
        reply.noAnswer ? std::chrono::duration_cast<std::chrono::milliseconds>(kStalled) : reply.delay;
    return http;
}

}  // namespace

// An absent parameter and an empty one look the same to the caller.
std::string requestParam(const std::map<std::string, std::string>& params, const std::string& key) {
    const auto found = params.find(key);
    return found == params.end() ? std::string() : found->second;
}

FakeGameReply FakeGameReply::success(const std::string& payload) {
    return status('1', payload);
}

FakeGameReply FakeGameReply::status(char statusCharacter, const std::string& payload) {
    return raw(std::string(1, statusCharacter) + "#" + payload);
}

FakeGameReply FakeGameReply::raw(const std::string& body) {
    FakeGameReply reply;
    reply.body = body;
    return reply;
}

FakeGameReply FakeGameReply::httpError(int httpCode) {
    FakeGameReply reply;
    reply.httpCode = httpCode;
    return reply;
}

FakeGameReply FakeGameReply::stalled() {
    FakeGameReply reply;
    reply.noAnswer = true;
    return reply;
}

// Shared by the HTTP server's threads and the callers of FakeGameServer; everything but http is
// guarded by mutex.
struct FakeGameServer::State {
    mutable std::mutex mutex;
    // Serves two kinds of waiters, held answers and waitForRequests, so it is signalled with
    // notify_all.
    mutable std::condition_variable changed;
    std::map<std::string, std::deque<FakeGameReply>> scripts;
    std::map<std::string, Route> routes;
    std::map<std::string, std::string> demoReplies;
    // By store token.
    std::map<std::string, DemoPlayer> players;
    // Holds the same keys as rememberedOrder, whose front is the oldest; both must change
    // together.
    std::map<std::string, FakeGameReply> remembered;
    std::deque<std::string> rememberedOrder;
    std::deque<FakeGameRequest> log;
    // 0 keeps every request.
    size_t logLimit = 0;
    // Counts the requests trimmed from the log as well.
    size_t received = 0;
    std::chrono::milliseconds replyDelay{0};
    std::set<std::string> held;
    // Apart from held, so releaseAll leaves the actions held by name still held.
    bool holdingAll = false;
    bool stopping = false;
    // Last, so it goes first: its threads stop before anything they use.
    GxLocalHttpServer http;

    // Runs on a thread of the HTTP server, which stays busy while the answer is held.
    GxLocalHttpReply answer(const GxLocalHttpRecord& record) {
        FakeGameRequest request = understand(record);
        Route route;
        std::optional<FakeGameReply> reply;
        std::chrono::milliseconds extraDelay{0};
        {
            std::lock_guard<std::mutex> lock(mutex);
            extraDelay = replyDelay;
            // A request without a key never counts as a repeat.
            auto known =
                request.idempotencyKey.empty() ? remembered.end() : remembered.find(request.idempotencyKey);
            if (known != remembered.end()) {
                // Set before append, so the log shows the repeat as one.
                request.replayed = true;
                reply = known->second;
            } else {
                reply = scriptedReply(request, &route);
            }
            append(request);
        }
        // Outside the lock, since a route may call demoReply or another method that takes the
        // mutex, which is not recursive.
        if (!reply && route) {
            reply = route(request);
        }
        if (!reply) {
            reply = FakeGameReply::httpError(404);
        }
        // Remembered before the hold below, so a retry sent while the first answer is held finds
        // the reply.
        if (!request.replayed) {
            remember(request.idempotencyKey, *reply);
        }
        // A repeat gets the body alone, without the delay the first reply had; the server-wide
        // delay still applies.
        GxLocalHttpReply http = toHttp(request.replayed ? FakeGameReply::raw(reply->body) : *reply);
        http.delay += extraDelay;
        std::unique_lock<std::mutex> lock(mutex);
        // The request is logged by now, so a test can wait for it with waitForRequests and then
        // release it.
        changed.wait(lock, [&] { return stopping || (!holdingAll && held.count(request.action) == 0); });
        return http;
    }

    // Under the lock: the script's next reply; else the route, handed out to run outside the lock; else
    // the demo player's reply, else the shared demo reply.
    std::optional<FakeGameReply> scriptedReply(const FakeGameRequest& request, Route* route) {
        const std::string& action = request.action;
        auto script = scripts.find(action);
        // An empty script counts as none, which hands the action back to its route or demo reply.
        if (script != scripts.end() && !script->second.empty()) {
            FakeGameReply next = script->second.front();
            // The last reply stays for good: a script of A and B answers A, B, B and so on.
            if (script->second.size() > 1) {
                script->second.pop_front();
            }
            return next;
        }
        auto routed = routes.find(action);
        if (routed != routes.end()) {
            *route = routed->second;
            // No reply but a filled route tells answer to run it; a routed action does not fall
            // back to the demo replies by itself.
            return std::nullopt;
        }
        return demoReplyOf(request);
    }

    // Under the lock: the request's player's own demo reply, else the shared one.
    std::optional<FakeGameReply> demoReplyOf(const FakeGameRequest& request) const {
        if (const std::string* own = playerReply(request)) {
            return FakeGameReply::raw(withServerTime(*own));
        }
        const std::string& action = request.action;
        auto demo = demoReplies.find(action);
        if (demo != demoReplies.end()) {
            return FakeGameReply::raw(withServerTime(demo->second));
        }
        return std::nullopt;
    }

    // Finds the player by token when the account is being created, as the account is only named by
    // that reply, and by "userid" otherwise. The pointer leads into players, so it holds only
    // under the lock.
    const std::string* playerReply(const FakeGameRequest& request) const {
        const bool creating = request.action == kCreateAccountAction;
        const std::string token = requestParam(request.params, "token");
        const std::string account = requestParam(request.params, "userid");
        for (const auto& [playerToken, player] : players) {
            // The check for an empty account keeps a request without "userid" from matching a
            // player whose account is unknown.
            const bool isPlayer =
                creating ? token == playerToken : !account.empty() && account == player.account;
            if (!isPlayer) {
                continue;
            }
            auto own = player.replies.find(request.action);
            // Null for a known player too when he has no reply of his own, so demoReplyOf goes on
            // to the shared one.
            return own == player.replies.end() ? nullptr : &own->second;
        }
        return nullptr;
    }

    // Called under the lock. The notify wakes waitForRequests, which checks received.
    void append(const FakeGameRequest& request) {
        log.push_back(request);
        ++received;
        trimLog();
        changed.notify_all();
    }

    // Called under the lock; the oldest requests go first.
    void trimLog() {
        while (logLimit > 0 && log.size() > logLimit) {
            log.pop_front();
        }
    }

    // Takes the lock itself, so it must be called without it. HTTP errors and stalls are not kept:
    // a retry after one is worked out anew instead of meeting the same failure again.
    void remember(const std::string& key, const FakeGameReply& reply) {
        if (key.empty() || reply.httpCode != 200 || reply.noAnswer) {
            return;
        }
        std::lock_guard<std::mutex> lock(mutex);
        // The first reply of a key stands; the key is queued only when it is new, so that no key
        // is queued twice.
        if (remembered.emplace(key, reply).second) {
            rememberedOrder.push_back(key);
        }
        while (rememberedOrder.size() > kRememberedKeys) {
            remembered.erase(rememberedOrder.front());
            rememberedOrder.pop_front();
        }
    }
};

namespace {
// One clock for all servers of the process; 0 means the machine's own time.
std::atomic<int64_t> s_fixedClock{0};
}  // namespace

int64_t FakeGameServer::now() {
    const int64_t fixed = s_fixedClock.load();
    return fixed != 0 ? fixed : static_cast<int64_t>(std::time(nullptr));
}

// Passing 0 lets the clock run again.
void FakeGameServer::setClock(int64_t seconds) {
    s_fixedClock.store(seconds);
}

// The responder keeps a bare pointer to the state. That holds because the HTTP server is a member
// of the state and stops before the rest of it goes.
FakeGameServer::FakeGameServer() : m_state(std::make_unique<State>()) {
    State* state = m_state.get();
    state->http.setLogLimit(1);
    state->http.setResponder([state](const GxLocalHttpRecord& record) { return state->answer(record); });
}

FakeGameServer::~FakeGameServer() {
    // Held answers let go first, or the HTTP server's threads would wait for them as it stops.
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Set under the lock, so an answer about to wait cannot miss it. The guard is released at the
    // end of this body, before m_state is destroyed, which lets the woken threads take the mutex
    // and finish.
    m_state->stopping = true;
    m_state->changed.notify_all();
}

bool FakeGameServer::isListening() const {
    return m_state->http.isListening();
}

std::string FakeGameServer::address() const {
    return m_state->http.url("");
}

// As a script of one reply, it answers every later request of the action until replaced.
void FakeGameServer::reply(const std::string& action, FakeGameReply reply) {
    script(action, {std::move(reply)});
}

// Replaces what was left of an earlier script.
void FakeGameServer::script(const std::string& action, std::vector<FakeGameReply> replies) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->scripts[action] = std::deque<FakeGameReply>(replies.begin(), replies.end());
}

// A script with replies left still goes before the route.
void FakeGameServer::route(const std::string& action, Route route) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->routes[action] = std::move(route);
}

// Reads all files before taking the lock, so requests are not blocked by the disk. Answers how
// many reply files were read, the players' included.
size_t FakeGameServer::loadDemoReplies(const std::string& folder) {
    const std::filesystem::path playersFolder = std::filesystem::path(folder) / kPlayersFolder;
    std::map<std::string, std::string> replies = readReplies(folder, playersFolder);
    size_t count = replies.size();
    std::map<std::string, DemoPlayer> players;
    std::error_code error;
    // A missing players' folder sets the error and skips the loop, leaving just the shared
    // replies.
    for (std::filesystem::directory_iterator entry(playersFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->is_directory(error)) {
            continue;
        }
        DemoPlayer player;
        player.replies = readReplies(entry->path(), {});
        count += player.replies.size();
        auto created = player.replies.find(kCreateAccountAction);
        if (created != player.replies.end()) {
            player.account = createdAccount(created->second);
        }
        // The folder's name is the store token the player is found by.
        players[entry->path().filename().string()] = std::move(player);
    }
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // A second load adds to the first: the same action is overwritten and others stay, while a
    // player of the same token is replaced whole.
    for (auto& [action, text] : replies) {
        m_state->demoReplies[action] = std::move(text);
    }
    for (auto& [token, player] : players) {
        m_state->players[token] = std::move(player);
    }
    return count;
}

// Passes over scripts and routes, so a route can start from its action's demo reply without
// calling itself. Nothing is logged or remembered.
std::optional<FakeGameReply> FakeGameServer::demoReply(const FakeGameRequest& request) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->demoReplyOf(request);
}

// A copy, oldest first, without the requests already trimmed.
std::vector<FakeGameRequest> FakeGameServer::requests() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return std::vector<FakeGameRequest>(m_state->log.begin(), m_state->log.end());
}

std::vector<FakeGameRequest> FakeGameServer::requests(const std::string& action) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    std::vector<FakeGameRequest> found;
    for (const FakeGameRequest& request : m_state->log) {
        if (request.action == action) {
            found.push_back(request);
        }
    }
    return found;
}

// In order of arrival, repeats included.
std::vector<std::string> FakeGameServer::actions() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    std::vector<std::string> names;
    for (const FakeGameRequest& request : m_state->log) {
        names.push_back(request.action);
    }
    return names;
}

// Searched from the newest; a default request when the log has none of the action.
FakeGameRequest FakeGameServer::lastRequest(const std::string& action) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    for (auto request = m_state->log.rbegin(); request != m_state->log.rend(); ++request) {
        if (request->action == action) {
            return *request;
        }
    }
    return {};
}

// With a log limit of 10 and 25 requests received this tells 25, while requests() gives 10.
size_t FakeGameServer::requestCount() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->received;
}

void FakeGameServer::setLogLimit(size_t count) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->logLimit = count;
    // Applied at once, not only at the next request.
    m_state->trimLog();
}

// A request already being answered keeps the delay it read at its start.
void FakeGameServer::setReplyDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->replyDelay = delay;
}

// Also catches a request of the action under way that has not yet reached its wait.
void FakeGameServer::hold(const std::string& action) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->held.insert(action);
}

// While holdAll is in force the action stays held all the same.
void FakeGameServer::release(const std::string& action) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->held.erase(action);
    m_state->changed.notify_all();
}

void FakeGameServer::holdAll() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->holdingAll = true;
}

void FakeGameServer::releaseAll() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->holdingAll = false;
    m_state->changed.notify_all();
}

// The count runs from the server's start, not from this call, and repeats count too. It returns at
// once when the count is already reached, and false when the time runs out first.
bool FakeGameServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    return m_state->changed.wait_for(lock, timeout, [&] { return m_state->received >= count; });
}
