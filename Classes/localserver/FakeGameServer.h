#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One answer of the fake game server.
struct FakeGameReply {
    // The reply text as sent: status character, "#", payload.
    std::string body;
    int httpCode = 200;
    // Held this long before answering; cut short when the server stops.
    std::chrono::milliseconds delay{0};
    // Never answered: the request is held until the server stops, like a stalled server's.
    bool noAnswer = false;

    // "1#" + payload.
    static FakeGameReply success(const std::string& payload);
    // The status character ('1' success, '2' user check failed, '0' refused, '3' client too old), "#" and
    // the payload.
    static FakeGameReply status(char statusCharacter, const std::string& payload);
    // The body exactly as given, for replies of a shape the protocol does not expect.
    static FakeGameReply raw(const std::string& body);
    // An HTTP error with an empty body.
    static FakeGameReply httpError(int httpCode);
    static FakeGameReply stalled();
};

// One request as the fake game server understood it.
struct FakeGameRequest {
    // The request's path, without the query: the game's path, or a package's for a download.
    std::string path;
    // The value of the query's "r=", e.g. "User/GetInfo"; empty for a request outside the game's path,
    // which a route for the empty action may answer.
    std::string action;
    // The query's other parameters and the form body's, decoded (the body's win): "userid", "pwd",
    // "clientver" and the action's own.
    std::map<std::string, std::string> params;
    // The form body as it was sent, still encoded.
    std::string body;
    std::string idempotencyKey;
    // Answered from the reply remembered for its idempotency key; no route ran.
    bool replayed = false;
};

// The request parameter's value; empty when it was not sent.
std::string requestParam(const std::map<std::string, std::string>& params, const std::string& key);

// The game server's protocol on a local HTTP server (127.0.0.1, an ephemeral port): the peer of the
// game's server-link tests, and the server of `--server local`, which answers a demo account from data
// files. Each action is answered, in this order, by its script, its route, its demo reply, else HTTP 404
// (what the real server answers an unknown action).
//
// Like the real server must, it applies a request at most once per idempotency key: a repeated key is
// answered with the reply remembered for it (every reply with HTTP 200), without running a script or
// route again. Replies that failed (another HTTP status, or none) are not remembered, so a retry is
// processed anew.
//
// Safe from any thread; scripts and routes run on the server's threads.
class FakeGameServer {
public:
    using Route = std::function<FakeGameReply(const FakeGameRequest&)>;

    static constexpr const char* kPath = "/tavrel/index.php";

    FakeGameServer();
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    // The local server's clock, in seconds since 1970, which every peer reads: the wall clock, unless
    // setClock has fixed it at an instant (0 lets it follow the wall clock again), so that a walk's
    // countdowns and hours of the day repeat from run to run. Any thread.
    static int64_t now();
    static void setClock(int64_t seconds);

    bool isListening() const;
    // "http://127.0.0.1:<port>": the server-address setting of a game that talks to this server.
    std::string address() const;

    // Every request of the action gets reply.
    void reply(const std::string& action, FakeGameReply reply);
    // Requests of the action get the replies in turn; the last one is repeated.
    void script(const std::string& action, std::vector<FakeGameReply> replies);
    // Requests of the action are answered by route (when no script covers the action).
    void route(const std::string& action, Route route);
    // Every file "<action>.txt" below folder becomes its action's demo reply: "User/CreatUser.txt" answers
    // "User/CreatUser" with the file's text (one line end at its end is not part of it), in which every
    // "{now}" is the server's current time in seconds since 1970, "{now+N}" and "{now-N}" N seconds after or
    // before it. Returns the number of replies read.
    //
    // Below "Players/<store token>/" lie a demo player's own replies, in the same form: they answer
    // "User/CreatUser" when its "token" is the folder's name, and every other action that player has a
    // reply for when its "userid" is the account that player's "User/CreatUser" reply creates (the field
    // after the status). The player's other actions get the shared replies.
    size_t loadDemoReplies(const std::string& folder);
    // The demo reply the request would get now (its player's own, else the shared one); empty when there
    // is none. For routes that only add a condition to the demo.
    std::optional<FakeGameReply> demoReply(const FakeGameRequest& request) const;

    // The requests kept, oldest first: all, or those of one action.
    std::vector<FakeGameRequest> requests() const;
    std::vector<FakeGameRequest> requests(const std::string& action) const;
    // The actions of the requests kept, oldest first.
    std::vector<std::string> actions() const;
    // The last request of the action; empty when there was none.
    FakeGameRequest lastRequest(const std::string& action) const;
    // Every request received.
    size_t requestCount() const;
    // Keeps only the latest count requests (0: all), for a server that runs as long as the game.
    void setLogLimit(size_t count);
    // Every answer is held this much longer than its own delay (replayed ones too), as a slow server's.
    void setReplyDelay(std::chrono::milliseconds delay);
    // The action's answers wait, on the server's threads, until release(action) or the server stops: a
    // test orders answers that would otherwise race (one reply overtaking another on the wire).
    void hold(const std::string& action);
    void release(const std::string& action);
    // Every action's answers wait, as a held action's do, until releaseAll or the server stops: a walk
    // that shuts them out while a frame runs has no answer land in the middle of one, where a fast or a
    // slow server thread would decide whether the frame hands it to the game.
    void holdAll();
    void releaseAll();
    // Waits until count requests have arrived; false when timeout passes first.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
