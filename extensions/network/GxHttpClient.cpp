#include "extensions/network/GxHttpClient.h"

#include <chrono>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxSelectors.h"
#include "extensions/network/GxHttpRedirect.h"

namespace gx::extension {

namespace {

// Generous for the game's replies, small enough that a hostile or broken peer cannot exhaust memory.
constexpr size_t kDefaultMaxResponseBodySize = 64u * 1024u * 1024u;
constexpr size_t kMaxHeaderBytes = 1024u * 1024u;
constexpr long kMaxRedirects = 5;
// Everything else libcurl speaks (file, ftp, smtp, ...) stays out of reach of a URL; redirects are
// followed here, by the same rule.
constexpr const char* kAllowedProtocols = "http,https";

// Main thread only.
GxScheduler* s_scheduler = nullptr;
GxHttpClient* s_instance = nullptr;

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// A line break would let a URL or header line smuggle further header lines into the request; a NUL
// would cut it short where libcurl reads it.
bool isUnsafeLine(const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

}  // namespace

// What the callbacks of one transfer write into.
struct GxHttpClient::Transfer {
    GxHttpResponse* response;
    size_t maxBodySize;
    bool bodyTooLarge = false;
    bool headersTooLarge = false;
    std::unique_ptr<curl_slist, ListCleanup> headerList;
};

GxHttpClient* GxHttpClient::getInstance() {
    if (!s_instance) {
        GxScheduler* target = scheduler();
        if (!target) {
            GxLog("HTTP client: no scheduler to deliver responses on");
            return nullptr;
        }
        s_instance = new GxHttpClient(target);
        // Made after the client's curl_global_init, so at exit it runs before libcurl's and OpenSSL's
        // own handlers: the worker is stopped and joined while what it uses still exists. The client
        // itself stays, since its requests' targets may belong to things already gone.
        struct WorkerStopper {
            ~WorkerStopper() {
                if (s_instance) {
                    s_instance->stopWorker();
                }
            }
        };
        static WorkerStopper stopper;
    }
    return s_instance;
}

void GxHttpClient::destroyInstance() {
    GxHttpClient* client = s_instance;
    if (!client) {
        return;
    }
    s_instance = nullptr;
    client->m_scheduler->unscheduleSelector(gxSelector(&GxHttpClient::dispatchResponses), client);
    client->release();
}

void GxHttpClient::setScheduler(GxScheduler* scheduler) {
    s_scheduler = scheduler;
}

GxScheduler* GxHttpClient::scheduler() {
    return s_scheduler ? s_scheduler : GxDirector::sharedDirector()->getScheduler();
}

GxHttpClient::GxHttpClient(GxScheduler* scheduler)
    : m_scheduler(scheduler), m_maxResponseBodySize(kDefaultMaxResponseBodySize) {
    m_errorBuffer[0] = '\0';
    m_scheduler->retain();
    // Here on the main thread rather than implicitly inside the worker's first curl_easy_init.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        GxLog("HTTP client: libcurl could not be initialised");
    }
    m_scheduler->scheduleSelector(gxSelector(&GxHttpClient::dispatchResponses), this, 0.0f, false);
    m_scheduler->pauseTarget(this);
}

GxHttpClient::~GxHttpClient() {
    stopWorker();
    // The worker has ended, so what it left behind is released here, on the main thread like every
    // other release of these objects.
    for (GxHttpRequest* request : m_requestQueue) {
        request->release();
    }
    m_requestQueue.clear();
    for (GxHttpResponse* response : m_responseQueue) {
        response->release();
    }
    m_responseQueue.clear();
    m_scheduler->release();
    curl_global_cleanup();
}

void GxHttpClient::send(GxHttpRequest* request) {
    if (!lazyInitThreadSemaphore() || !request) {
        return;
    }
    ++m_outstanding;
    request->retain();
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_requestQueue.push_back(request);
    }
    m_wakeUp.notify_one();
}

bool GxHttpClient::lazyInitThreadSemaphore() {
    if (m_worker.joinable()) {
        return true;
    }
    try {
        m_worker = std::thread(&GxHttpClient::networkThread, this);
    } catch (const std::system_error& error) {
        GxLog("HTTP client: cannot start the worker: %s", error.what());
        return false;
    }
    return true;
}

void GxHttpClient::dispatchResponses(float) {
    GxHttpResponse* response = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        if (!m_responseQueue.empty()) {
            response = m_responseQueue.front();
            m_responseQueue.pop_front();
        }
    }
    if (response) {
        --m_outstanding;
        GxHttpRequest* request = response->getRequest();
        GxObject* target = request->getCallbackTarget();
        HttpResponseHandler handler = request->getCallbackHandler();
        if (target && handler) {
            (target->*handler)(this, response);
        }
        response->release();
    }
    if (m_outstanding == 0) {
        m_scheduler->pauseTarget(this);
    }
}

void GxHttpClient::networkThread() {
    while (GxHttpRequest* request = waitForRequest()) {
        // The queue's reference to the request moves into the response.
        auto* response = new GxHttpResponse(request, GxHttpResponse::AdoptRequest{});
        processResponse(response);
        {
            std::lock_guard<std::mutex> lock(m_responseMutex);
            m_responseQueue.push_back(response);
        }
        GxHttpClient* client = this;
        m_scheduler->performAfterDelay([client] { resumeDispatch(client); }, 0.0f);
    }
}

GxHttpRequest* GxHttpClient::waitForRequest() {
    std::unique_lock<std::mutex> lock(m_requestMutex);
    m_wakeUp.wait(lock, [this] { return m_quit || !m_requestQueue.empty(); });
    if (m_quit) {
        return nullptr;
    }
    GxHttpRequest* request = m_requestQueue.front();
    m_requestQueue.pop_front();
    return request;
}

void GxHttpClient::processResponse(GxHttpResponse* response) {
    m_errorBuffer[0] = '\0';
    // Declared before the handle, so the header list outlives it.
    Transfer transfer{response, m_maxResponseBodySize, false, false, {}};
    std::unique_ptr<CURL, EasyCleanup> handle(curl_easy_init());
    std::string refusal;
    bool succeeded = false;
    if (!handle) {
        refusal = "libcurl could not create a handle";
    } else if (configureCurl(handle.get(), *response->getRequest(), transfer, &refusal)) {
        succeeded = performCurl(handle.get(), transfer, &refusal);
    }
    response->setSucceeded(succeeded);
    if (succeeded) {
        return;
    }
    if (transfer.bodyTooLarge) {
        response->setErrorText("response body larger than " + std::to_string(transfer.maxBodySize) +
                               " bytes");
    } else if (transfer.headersTooLarge) {
        response->setErrorText("response headers larger than " + std::to_string(kMaxHeaderBytes) + " bytes");
    } else if (!refusal.empty()) {
        response->setErrorText(refusal);
    } else if (m_errorBuffer[0] != '\0') {
        response->setErrorText(m_errorBuffer);
    } else if (response->getCurlCode() > 0) {
        response->setErrorText(curl_easy_strerror(static_cast<CURLcode>(response->getCurlCode())));
    }
}

bool GxHttpClient::configureCurl(CURL* handle, const GxHttpRequest& request, Transfer& transfer,
                                 std::string* refusal) {
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        if (!ok) {
            return;
        }
        const CURLcode code = curl_easy_setopt(handle, option, value);
        if (code != CURLE_OK) {
            ok = false;
            *refusal = std::string("libcurl refused an option: ") + curl_easy_strerror(code);
        }
    };
    auto refuse = [&](const char* why) {
        ok = false;
        *refusal = why;
    };

    set(CURLOPT_ERRORBUFFER, m_errorBuffer);
    set(CURLOPT_TIMEOUT, transferTimeout(request));
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_timeoutForConnect));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // Lets destroying the client cut a slow transfer short instead of waiting out its time-outs.
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &GxHttpClient::checkQuit);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(this));

    if (ok && !request.getHeaders().empty()) {
        for (const std::string& line : request.getHeaders()) {
            if (isUnsafeLine(line)) {
                refuse("header line contains a line break or NUL");
                break;
            }
            curl_slist* grown = curl_slist_append(transfer.headerList.get(), line.c_str());
            if (!grown) {
                refuse("out of memory for the header lines");
                break;
            }
            transfer.headerList.release();
            transfer.headerList.reset(grown);
        }
        set(CURLOPT_HTTPHEADER, transfer.headerList.get());
    }
    if (ok && isUnsafeLine(request.getUrl())) {
        refuse("URL contains a line break or NUL");
    }
    set(CURLOPT_URL, request.getUrl().c_str());
    set(CURLOPT_WRITEFUNCTION, &GxHttpClient::writeBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(CURLOPT_HEADERFUNCTION, &GxHttpClient::writeHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));

    // An empty body still needs a non-null pointer: with none, libcurl would read the body from its
    // default source, standard input.
    const char* body = request.getBodySize() > 0 ? request.getBody() : "";
    const auto bodySize = static_cast<curl_off_t>(request.getBodySize());
    // Redirects are followed by performCurl, which decides hop by hop what goes along.
    switch (request.getType()) {
        case GxHttpRequest::RequestType::Get:
            break;
        case GxHttpRequest::RequestType::Post:
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDS, body);
            set(CURLOPT_POSTFIELDSIZE_LARGE, bodySize);
            break;
        case GxHttpRequest::RequestType::Put:
            set(CURLOPT_CUSTOMREQUEST, "PUT");
            set(CURLOPT_POSTFIELDS, body);
            set(CURLOPT_POSTFIELDSIZE_LARGE, bodySize);
            break;
        case GxHttpRequest::RequestType::Delete:
            set(CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        default:
            if (ok) {
                refuse("unknown request type");
            }
            break;
    }
    return ok;
}

bool GxHttpClient::performCurl(CURL* handle, Transfer& transfer, std::string* refusal) {
    GxHttpResponse* response = transfer.response;
    const GxHttpRequest& request = *response->getRequest();
    const bool follows = request.getType() == GxHttpRequest::RequestType::Get ||
                         request.getType() == GxHttpRequest::RequestType::Delete;
    GxHttpRedirect redirect(request.getUrl());
    const auto timeout = std::chrono::seconds(transferTimeout(request));
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (long redirects = 0;; ++redirects) {
        CURLcode code = curl_easy_perform(handle);
        long httpCode = 0;
        if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &httpCode) != CURLE_OK) {
            response->setCurlCode(static_cast<int32_t>(code));
            return false;
        }
        response->setHttpCode(static_cast<int32_t>(httpCode));
        char* location = nullptr;
        if (code != CURLE_OK || !follows ||
            curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) {
            response->setCurlCode(static_cast<int32_t>(code));
            return code == CURLE_OK && httpCode == 200;
        }
        if (redirects == kMaxRedirects) {
            response->setCurlCode(CURLE_TOO_MANY_REDIRECTS);
            return false;
        }
        // Copied: the next transfer frees libcurl's text.
        const std::string target = location;
        const GxRedirectAction action = redirect.next(target);
        if (action == GxRedirectAction::kRefuseProtocol) {
            response->setCurlCode(CURLE_UNSUPPORTED_PROTOCOL);
            *refusal = "redirect to an unsupported protocol refused";
            return false;
        }
        if (action == GxRedirectAction::kRefuseDowngrade) {
            response->setCurlCode(CURLE_UNSUPPORTED_PROTOCOL);
            *refusal = "redirect from https to http refused";
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (timeout.count() > 0 && left.count() <= 0) {
            response->setCurlCode(CURLE_OPERATION_TIMEDOUT);
            return false;
        }
        curl_slist* headers = action == GxRedirectAction::kFollow ? transfer.headerList.get() : nullptr;
        // Only the last hop's body is the response's; every hop's header block stays.
        response->m_body.clear();
        if (curl_easy_setopt(handle, CURLOPT_URL, target.c_str()) != CURLE_OK ||
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers) != CURLE_OK ||
            (timeout.count() > 0 &&
             curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count())) != CURLE_OK)) {
            *refusal = "libcurl refused the redirect";
            return false;
        }
    }
}

long GxHttpClient::transferTimeout(const GxHttpRequest& request) const {
    const long client = m_timeoutForRead;
    const long own = request.getTimeout();
    if (own > 0 && (client <= 0 || own < client)) {
        return own;
    }
    return client;
}

void GxHttpClient::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_quit = true;
    }
    m_wakeUp.notify_all();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void GxHttpClient::resumeDispatch(GxHttpClient* client) {
    // The client may have been destroyed since the worker asked. And when the tick has already
    // delivered everything, resuming would only make it run once more to pause again.
    if (client == s_instance && client->m_outstanding > 0) {
        client->m_scheduler->resumeTarget(client);
    }
}

size_t GxHttpClient::writeBody(char* data, size_t size, size_t count, void* userData) {
    auto* transfer = static_cast<Transfer*>(userData);
    std::vector<char>& body = transfer->response->m_body;
    const size_t bytes = size * count;
    if (bytes > transfer->maxBodySize - body.size()) {
        transfer->bodyTooLarge = true;
        return 0;
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

size_t GxHttpClient::writeHeader(char* data, size_t size, size_t count, void* userData) {
    auto* transfer = static_cast<Transfer*>(userData);
    std::vector<char>& headerBytes = transfer->response->m_headerBytes;
    const size_t bytes = size * count;
    if (bytes > kMaxHeaderBytes - headerBytes.size()) {
        transfer->headersTooLarge = true;
        return 0;
    }
    headerBytes.insert(headerBytes.end(), data, data + bytes);
    return bytes;
}

int GxHttpClient::checkQuit(void* client, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<GxHttpClient*>(client)->m_quit ? 1 : 0;
}

}  // namespace gx::extension
