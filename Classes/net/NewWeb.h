#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "Classes/net/WebResponseInfo.h"
#include "engine/base/GxObject.h"

namespace gx {
class GxCallFunc;
class GxScheduler;
}  // namespace gx

class WebReporter;

namespace gx::extension {
class GxHttpClient;
class GxHttpResponse;
}  // namespace gx::extension

// The request core of the server link: every server action goes out through request, and every sending
// is answered exactly once on the main thread, by the server's reply, a transport failure, or the
// time-out of 20 s of scheduler time. Failed requests can be offered again for a retry. A transport
// failure may pass, so its offer only retries; a request the server itself turned down (by its reply's
// status or its HTTP status) may be turned down for good, so once sent again and turned down again its
// offer also lets the player give it up, and the caller's way back, when it gives one, puts its screen
// back as it was.
//
// A request is a form POST to SERVER_API_URL() + action. Its body is the stored account's credentials,
// "&clientver=" and the client version, then the parameters in byte order of their keys; keys and values
// are form-encoded. Every sending carries the header "Idempotency-Key: <nonce>-<id>", the nonce drawn at
// each start of the game: a re-sent request repeats its key, so the server can answer it from its record
// instead of applying the action twice.
//
// What the player sees of it (the loading overlay, the retry popups) is the reporter's: the link says when
// it is busy, idle, or offers a failed request again, and shows nothing itself.
//
// Main thread only. Nothing is logged of bodies, credentials or replies.
class NewWeb : public gx::GxObject {
public:
    using Callback = std::function<void(const WebResponseInfo&)>;
    using Params = std::map<std::string, std::string>;
    // What puts the screen back as it was before a request that the player gave up.
    using WayBack = std::function<void()>;

    // A sending unanswered for longer than this many seconds of scheduler time is answered with
    // kWebTimedOut.
    static constexpr double kTimeout = 20.0;
    // The popups' touch priority: the lowest int plus 103.
    static constexpr int kPopupTouchPriority = -2147483545;
    static constexpr const char* kIdempotencyHeader = "Idempotency-Key";

    // Where the link reports; the game installs its own at start-up, and it outlives the instances. Null
    // (the default): nobody is told, and a failure is not offered again.
    static void setReporter(WebReporter* reporter);
    static WebReporter* getReporter();

    // Made on the first call, with its update scheduled on the director's scheduler.
    static NewWeb* getInstance();
    // The game keeps its one for the whole run; tests start each case from a fresh one. Answers still on
    // their way find no request.
    static void destroyInstance();

    // Sends the action and answers the callback later, never inside request. Returns the request's id
    // (1, 2, 3, ..., never reused). With showLoading the request is reported busy while it is in flight.
    int request(const std::string& action, Callback callback, const Params& params, bool showLoading,
                const std::string& extra);
    // Sends a kept request again under its id and with its parameters; its callback answers again.
    void resend(int requestId);
    // The standard failure handling of a callback: for a failure, the request is offered again (kept until
    // the retry sends it again), with followUp, when given, as the offer's way out ("放弃": the request is
    // forgotten, then followUp runs); for success, followUp runs at once. Without a followUp, a request
    // the server turned down again after a retry (never a transport failure) is offered with "放弃" as its
    // way out: the request is forgotten, then wayBack runs when given. A caller that holds something while
    // it waits (a touch lock, a window waiting for the answer) gives a wayBack that lets it go.
    void showError(const WebResponseInfo& info, gx::GxCallFunc* followUp, WayBack wayBack = nullptr);
    // No answer came from the server: no connection, a time-out, another transfer failure.
    static bool isTransportFailure(int status);

    // The head of every body: the credentials, then "&clientver=" and the client version.
    static std::string appendSessionQuery();
    // The whole body of a request with these parameters.
    static std::string buildRequestBody(const Params& params);
    // The idempotency key every sending of the request carries.
    std::string idempotencyKey(int requestId) const;
    // Whether a record of the request is kept: in flight, or answered and waiting for its retry.
    bool isPending(int requestId) const { return m_pending.count(requestId) != 0; }

    // The scheduler's per-frame call: advances the clock and answers the requests that timed out.
    void update(float dt) override;
    // The HTTP client's callback.
    void onHttpResponse(gx::extension::GxHttpClient* client, gx::extension::GxHttpResponse* response);

private:
    struct PendingRequest {
        int id = 0;
        std::string extra;
        std::string action;
        Params params;
        Callback callback;
        // Given by the offer of a request turned down again, run when the player gives it up.
        WayBack wayBack;
        // The clock when the request was last sent, and how often it was sent; only the latest sending's
        // transfer may answer it.
        double startTime = 0.0;
        int sending = 0;
        bool showLoading = false;
        // The request is offered again: the record outlives its callback.
        bool keepForRetry = false;
        // The callback has run for the current sending; later answers are ignored.
        bool answered = false;
        // Reported busy now. One busy per sending in flight and one idle per answer, whatever order
        // re-sends, replies and time-outs come in.
        bool loadingShown = false;
    };

    NewWeb();
    ~NewWeb() override;

    void send(int requestId);
    void dispatch(int requestId, int status, const std::string& message, const std::string& data);
    // Marks the record answered, reports its sending idle and calls its callback; the record
    // goes afterwards unless the callback kept it for a retry.
    void answer(PendingRequest& record, int status, const std::string& message, const std::string& data);
    void reportBusy(PendingRequest& record);
    void reportIdle(PendingRequest& record);
    void reportClientTooOld();
    // The way out of a request turned down again: it is forgotten and its way back runs.
    void abandon(int requestId);
    // Forgets a request whose offer was given up or taken down.
    void dropKeptRequest(int requestId);

    int m_requestCounter = 0;
    // Seconds of scheduler time; double, so that a session of days still counts every frame.
    double m_clock = 0.0;
    std::map<int, PendingRequest> m_pending;
    const std::string m_nonce;
    gx::GxScheduler* m_scheduler = nullptr;  // retained while the update is scheduled
};
