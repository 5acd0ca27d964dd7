#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/GxObject.h"

namespace gx {
class GxScheduler;
}

namespace gx::extension {
class GxHttpClient;
class GxHttpResponse;
}  // namespace gx::extension

// One registered observer of a push key; the list owns it.
struct PushObserverInfo {
    // Called with the observer's own record and a record's payload.
    using Callback = std::function<void(const PushObserverInfo&, std::string)>;

    int id = 0;
    std::string key;
    // false: removed after its first call.
    bool keep = true;
    Callback callback;
};

// The server push poll. The server cannot call the client, so news it produces on its own (tasks that
// became finishable, game events, hand-pattern counters) is fetched by sending "user/push" every 10 s of
// scheduler time. The answer ("1#" and records separated by "|", each a key, "#" and a payload) reaches the
// observers registered for each record's key, in registration order, on the main thread.
//
// The poll is not a request of the request core: no loading overlay, no time-out popup, no retry. Only
// the answer to the latest poll counts, and everything else (older answers, transport and HTTP errors,
// statuses other than "1", malformed records) is dropped silently; the next poll tries again. It goes to
// the request core's server with its credentials, and nothing of the body (credentials) or the answer is
// logged.
//
// Polls run beside the server actions' transfers and never wait behind them. They must not pile up on a
// stalled server either: the regular poll is skipped while the latest one is unanswered, and each poll's
// transfer is cut off after kTransferTimeout.
//
// Main thread, except addHandler: the observer list has its own lock, and no callback runs under it.
class PushManager : public gx::GxObject {
public:
    using Callback = PushObserverInfo::Callback;

    static constexpr const char* kAction = "user/push";
    // Seconds of scheduler time between two regular polls.
    static constexpr float kPollInterval = 10.0f;
    // Seconds a poll's transfer may take, well within the request core's time-out.
    static constexpr int kTransferTimeout = 5;
    // Seconds of scheduler time after which an unanswered poll counts as lost and the regular poll goes
    // on (an HTTP client destroyed with a poll queued drops it unanswered).
    static constexpr double kPollLostAfter = 60.0;

    // The server's time in seconds, which each poll carries: the account record's clock, which the game
    // installs at start-up and which outlives the instances. Without one a poll carries 0.
    using ServerClock = std::function<int64_t()>;
    static void setServerClock(ServerClock clock);

    // Made and started on the first call; the game keeps it for the whole run.
    static PushManager* getInstance();
    // For tests, which start each case from a fresh one. Answers still on their way are dropped.
    static void destroyInstance();

    // Starts polling; true.
    virtual bool init();
    // The first call schedules the regular poll on the director's scheduler (the first one kPollInterval
    // after); later calls do nothing.
    void start();
    // Sends one poll now, besides the regular ones (screens that want fresh news at once). Nothing before
    // start or without a server address.
    void poll();
    // Registers an observer of key and returns its id (1, 2, 3, ...); 0, registering nothing, before
    // start. keep false: the observer goes after its first call.
    int addHandler(const std::string& key, Callback callback, bool keep);
    // The HTTP client's callback of the polls.
    void onResponse(gx::extension::GxHttpClient* client, gx::extension::GxHttpResponse* response);

private:
    PushManager() = default;
    ~PushManager() override;

    // The regular poll: skipped while the latest poll is unanswered, unless it is lost.
    void onPollTimer(float dt);
    void deliver(const std::string& payload);

    // Written under m_mutex, so addHandler may read it on any thread.
    bool m_started = false;
    // Polls sent; the tag of the latest one.
    int m_pollCounter = 0;
    bool m_pollInFlight = false;
    // Scheduler time as the regular poll sees it, and when the latest poll went out.
    double m_clock = 0.0;
    double m_pollSentAt = 0.0;

    std::mutex m_mutex;
    int m_observerCounter = 0;                  // guarded by m_mutex
    std::vector<PushObserverInfo> m_observers;  // guarded by m_mutex, in registration order
    gx::GxScheduler* m_scheduler = nullptr;     // retained while the poll is scheduled
};
