#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/GxObject.h"
#include "extensions/network/GxHttpRequest.h"
#include "extensions/network/GxHttpResponse.h"

namespace gx {
class GxScheduler;
}

namespace gx::extension {

// Performs HTTP requests on one worker thread through libcurl's multi interface, several at once (up to
// kMaxTransfers; more wait in send order), each bounded by its own time-out, over connections kept and
// reused where the server allows. Every response that has arrived is handed to its request's callback
// on the main thread at the next frame, in the order the transfers finished.
//
// Hand-over: reference counts are not atomic, so a request's count is touched on the main thread only
// (send retains it; the reference then travels through the request queue into its response, which the
// main thread releases after the callback). The worker creates each response and hands it over, with its
// only reference, through the locked response queue; after that only the main thread touches it.
class GxHttpClient : public GxObject {
public:
    // Transfers in progress at once; a stalled one holds one slot until its time-out.
    static constexpr size_t kMaxTransfers = 16;

    // The one client, made on the first call with its dispatch tick scheduled (paused) on the scheduler.
    // Null when there is no scheduler to deliver on.
    static GxHttpClient* getInstance();
    // Stops the worker (unfinished transfers are cut short) and destroys the client. Requests still
    // queued and responses not yet delivered are dropped without their callbacks. Main thread only.
    static void destroyInstance();
    // The scheduler that clients made from now on deliver on instead of the director's (tests step
    // their own). Not retained until a client uses it; null goes back to the director's.
    static void setScheduler(GxScheduler* scheduler);

    // Main thread. Queues request for the worker; the caller may release it right after. Null is ignored.
    void send(GxHttpRequest* request);
    // Starts the worker the first time; true once it runs.
    bool lazyInitThreadSemaphore();
    // The per-frame tick on the main thread (the client's scheduled update), running while anything is
    // outstanding: delivers every response that has arrived, and pauses itself when nothing is
    // outstanding.
    void dispatchResponses(float dt);
    void update(float dt) override;
    // Responses that have arrived and wait for the next tick. Any thread.
    size_t getArrivedCount() const;
    // Requests sent and not yet handed to a callback. Main thread.
    int getOutstandingCount() const { return m_outstanding; }

    // Seconds; read at the start of every transfer. The read time-out bounds the whole transfer (a
    // request may ask for a shorter bound, GxHttpRequest::setTimeout).
    int getTimeoutForConnect() const { return m_timeoutForConnect; }
    void setTimeoutForConnect(int seconds) { m_timeoutForConnect = seconds; }
    int getTimeoutForRead() const { return m_timeoutForRead; }
    void setTimeoutForRead(int seconds) { m_timeoutForRead = seconds; }
    // A longer response body ends the transfer as a failure, so a peer cannot exhaust memory.
    size_t getMaxResponseBodySize() const { return m_maxResponseBodySize; }
    void setMaxResponseBodySize(size_t bytes) { m_maxResponseBodySize = bytes; }

private:
    struct Transfer;
    struct MultiCleanup {
        void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
    };
    using Transfers = std::map<CURL*, std::unique_ptr<Transfer>>;

    explicit GxHttpClient(GxScheduler* scheduler);
    ~GxHttpClient() override;

    // The one place that picks the scheduler of the dispatch tick: what setScheduler installed, else
    // the director's.
    static GxScheduler* scheduler();

    // The worker's loop; it owns multi and cleans it up (closing the kept connections) when it quits.
    void networkThread(CURLM* multi);
    // Takes queued requests into free slots; false once the client quits.
    bool takeRequests(std::vector<GxHttpRequest*>* taken, size_t running);
    // Makes the request's transfer and adds it to multi, or hands its response over at once when the
    // transfer cannot start.
    void startTransfer(CURLM* multi, GxHttpRequest* request, Transfers* transfers);
    // A transfer libcurl reports done: follows a redirect of Get and Delete by the rules of
    // GxHttpRedirect (at most five), or finishes the response.
    void onTransferDone(CURLM* multi, CURL* handle, CURLcode code, Transfers* transfers);
    bool configureCurl(Transfer& transfer);
    // Points the finished hop's transfer at its redirect's target; false when the response is complete
    // (a refused redirect sets its libcurl code).
    bool followRedirect(Transfer& transfer);
    // Fills in the outcome and queues the response for the main thread; the transfer is spent.
    void finishTransfer(Transfer& transfer, bool succeeded);
    // The read time-out, or the request's own when that is shorter; 0 for none.
    long transferTimeout(const GxHttpRequest& request) const;
    void stopWorker();

    static size_t writeBody(char* data, size_t size, size_t count, void* sink);
    static size_t writeHeader(char* data, size_t size, size_t count, void* sink);

    GxScheduler* const m_scheduler;
    std::atomic<int> m_timeoutForConnect{30};
    std::atomic<int> m_timeoutForRead{60};
    std::atomic<size_t> m_maxResponseBodySize;

    // Each entry owns one reference.
    std::deque<GxHttpRequest*> m_requestQueue;
    std::deque<GxHttpResponse*> m_responseQueue;
    // The request lock also guards the quit flag and the worker's multi handle, which send wakes.
    std::mutex m_requestMutex;
    mutable std::mutex m_responseMutex;
    bool m_quit = false;
    // The worker's; set while it runs, so send can wake it from libcurl's wait.
    CURLM* m_wakeable = nullptr;
    std::thread m_worker;

    // Main thread only: sent and not yet handed to a callback.
    int m_outstanding = 0;
};

}  // namespace gx::extension
