#pragma once

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/GxObject.h"
#include "extensions/network/GxHttpRequest.h"
#include "extensions/network/GxHttpResponse.h"

namespace gx {
class GxScheduler;
}

namespace gx::extension {

// Performs HTTP requests one after another on a single worker thread (libcurl) and hands each response to
// its request's callback on the main thread, at most one per frame, in the order the requests were sent.
//
// Hand-over: reference counts are not atomic, so a request's count is touched on the main thread only
// (send retains it; the reference then travels through the request queue into its response, which the
// main thread releases after the callback). The worker creates each response and hands it over, with its
// only reference, through the locked response queue; after that only the main thread touches it.
class GxHttpClient : public GxObject {
public:
    // The one client, made on the first call with its dispatch tick scheduled (paused) on the scheduler.
    // Null when there is no scheduler to deliver on.
    static GxHttpClient* getInstance();
    // Stops the worker (an unfinished transfer is cut short) and destroys the client. Requests still
    // queued and responses not yet delivered are dropped without their callbacks. Main thread only.
    static void destroyInstance();
    // The scheduler that clients made from now on deliver on instead of the director's (tests step
    // their own). Not retained until a client uses it; null goes back to the director's.
    static void setScheduler(GxScheduler* scheduler);

    // Main thread. Queues request for the worker; the caller may release it right after. Null is ignored.
    void send(GxHttpRequest* request);
    // Starts the worker the first time; true once it runs.
    bool lazyInitThreadSemaphore();
    // The per-frame tick on the main thread: delivers at most one response, and pauses itself when
    // nothing is outstanding.
    void dispatchResponses(float dt);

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

    explicit GxHttpClient(GxScheduler* scheduler);
    ~GxHttpClient() override;

    // The one place that picks the scheduler of the dispatch tick: what setScheduler installed, else
    // the director's.
    static GxScheduler* scheduler();

    void networkThread();
    GxHttpRequest* waitForRequest();
    void processResponse(GxHttpResponse* response);
    bool configureCurl(CURL* handle, const GxHttpRequest& request, Transfer& transfer, std::string* refusal);
    // Runs the transfer and follows the redirects of Get and Delete (at most five), each by the
    // rules of GxHttpRedirect; true for a final status of 200.
    bool performCurl(CURL* handle, Transfer& transfer, std::string* refusal);
    // The read time-out, or the request's own when that is shorter; 0 for none.
    long transferTimeout(const GxHttpRequest& request) const;
    void stopWorker();
    // Runs on the main thread, handed over by the worker once per response.
    static void resumeDispatch(GxHttpClient* client);

    static size_t writeBody(char* data, size_t size, size_t count, void* sink);
    static size_t writeHeader(char* data, size_t size, size_t count, void* sink);
    static int checkQuit(void* client, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    GxScheduler* const m_scheduler;
    std::atomic<int> m_timeoutForConnect{30};
    std::atomic<int> m_timeoutForRead{60};
    std::atomic<size_t> m_maxResponseBodySize;

    // Each entry owns one reference.
    std::deque<GxHttpRequest*> m_requestQueue;
    std::deque<GxHttpResponse*> m_responseQueue;
    // The request lock also guards the quit flag, so the worker's wait on m_wakeUp cannot miss a change.
    std::mutex m_requestMutex;
    std::mutex m_responseMutex;
    std::condition_variable m_wakeUp;
    std::atomic<bool> m_quit{false};
    std::thread m_worker;

    // Main thread only: sent and not yet handed to a callback.
    int m_outstanding = 0;
    // The worker's only.
    char m_errorBuffer[CURL_ERROR_SIZE];
};

}  // namespace gx::extension
