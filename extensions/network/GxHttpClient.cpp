#include "extensions/network/GxHttpClient.h"

#include <cctype>
#include <chrono>
#include <system_error>
#include <utility>

#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxLog.h"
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
// The longest the worker sleeps in libcurl's wait; send and stopping wake it at once.
constexpr int kIdleWaitMs = 1000;
// Idle connections kept for reuse.
constexpr long kMaxKeptConnections = 8;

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

// libcurl guesses a scheme for a URL without one and takes the first word for a host: a request built
// on an empty server address would go to a host named after its path.
bool hasScheme(const std::string& url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return false;
    }
    size_t i = 1;
    while (i < url.size() && (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' ||
                              url[i] == '-' || url[i] == '.')) {
        ++i;
    }
    return url.compare(i, 3, "://") == 0;
}

}  // namespace

// One request on its way through libcurl: the callbacks write into it, and it follows its redirects.
struct GxHttpClient::Transfer {
    Transfer(GxHttpResponse* answer, size_t maxBody)
        : response(answer), maxBodySize(maxBody), redirect(answer->getRequest()->getUrl()) {}

    // Owned until finishTransfer queues it.
    GxHttpResponse* response;
    size_t maxBodySize;
    bool bodyTooLarge = false;
    bool headersTooLarge = false;
    std::string refusal;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    GxHttpRedirect redirect;
    long redirects = 0;
    std::chrono::seconds timeout{0};
    std::chrono::steady_clock::time_point deadline;
    std::unique_ptr<curl_slist, ListCleanup> headerList;
    // Declared last, so it goes before the header list it points to.
    std::unique_ptr<CURL, EasyCleanup> handle;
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
    client->m_scheduler->unscheduleUpdateForTarget(client);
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
    m_scheduler->retain();
    // Here on the main thread rather than implicitly inside the worker's first transfer.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        GxLog("HTTP client: libcurl could not be initialised");
    }
    // A per-frame update rather than a timer: a timer's first frame only starts its clock, which would
    // hold the first response back a frame.
    m_scheduler->scheduleUpdateForTarget(this, 0, true);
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
        if (m_wakeable) {
            curl_multi_wakeup(m_wakeable);
        }
    }
    // The tick looks for arrivals every frame from now on, so a response is handed over at the first
    // frame after it arrived.
    m_scheduler->resumeTarget(this);
}

bool GxHttpClient::lazyInitThreadSemaphore() {
    if (m_worker.joinable()) {
        return true;
    }
    std::lock_guard<std::mutex> lock(m_requestMutex);
    if (m_quit) {
        return false;
    }
    CURLM* multi = curl_multi_init();
    if (!multi) {
        GxLog("HTTP client: libcurl could not make a multi handle");
        return false;
    }
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, kMaxKeptConnections);
    try {
        m_worker = std::thread(&GxHttpClient::networkThread, this, multi);
    } catch (const std::system_error& error) {
        GxLog("HTTP client: cannot start the worker: %s", error.what());
        curl_multi_cleanup(multi);
        return false;
    }
    m_wakeable = multi;
    return true;
}

void GxHttpClient::update(float dt) {
    dispatchResponses(dt);
}

void GxHttpClient::dispatchResponses(float) {
    std::deque<GxHttpResponse*> arrived;
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        arrived.swap(m_responseQueue);
    }
    // A callback may destroy the client; it stays alive until this pass ends, and hands nothing more.
    retain();
    for (GxHttpResponse* response : arrived) {
        if (s_instance == this) {
            --m_outstanding;
            GxHttpRequest* request = response->getRequest();
            GxObject* target = request->getCallbackTarget();
            HttpResponseHandler handler = request->getCallbackHandler();
            if (target && handler) {
                (target->*handler)(this, response);
            }
        }
        response->release();
    }
    if (m_outstanding == 0 && s_instance == this) {
        m_scheduler->pauseTarget(this);
    }
    release();
}

size_t GxHttpClient::getArrivedCount() const {
    std::lock_guard<std::mutex> lock(m_responseMutex);
    return m_responseQueue.size();
}

void GxHttpClient::networkThread(CURLM* multi) {
    std::unique_ptr<CURLM, MultiCleanup> owned(multi);
    Transfers transfers;
    std::vector<GxHttpRequest*> taken;
    while (takeRequests(&taken, transfers.size())) {
        for (GxHttpRequest* request : taken) {
            startTransfer(multi, request, &transfers);
        }
        taken.clear();
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                // Copied out: the message does not outlive the handle's removal.
                CURL* handle = message->easy_handle;
                const CURLcode code = message->data.result;
                onTransferDone(multi, handle, code, &transfers);
            }
        }
        curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
    }
    // Quitting: transfers in progress end unfinished; their responses go to the main thread's release.
    for (auto& [handle, transfer] : transfers) {
        curl_multi_remove_handle(multi, handle);
        transfer->response->setCurlCode(CURLE_ABORTED_BY_CALLBACK);
        transfer->refusal = "the HTTP client stopped";
        finishTransfer(*transfer, false);
    }
    transfers.clear();
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_wakeable = nullptr;
    }
    // owned goes here, closing the kept connections, so no server waits on an idle one of ours.
}

bool GxHttpClient::takeRequests(std::vector<GxHttpRequest*>* taken, size_t running) {
    std::lock_guard<std::mutex> lock(m_requestMutex);
    if (m_quit) {
        return false;
    }
    while (!m_requestQueue.empty() && running + taken->size() < kMaxTransfers) {
        taken->push_back(m_requestQueue.front());
        m_requestQueue.pop_front();
    }
    return true;
}

void GxHttpClient::startTransfer(CURLM* multi, GxHttpRequest* request, Transfers* transfers) {
    // The queue's reference to the request moves into the response.
    auto transfer = std::make_unique<Transfer>(new GxHttpResponse(request, GxHttpResponse::AdoptRequest{}),
                                               m_maxResponseBodySize);
    transfer->handle.reset(curl_easy_init());
    if (!transfer->handle) {
        transfer->refusal = "libcurl could not create a handle";
        finishTransfer(*transfer, false);
        return;
    }
    if (!configureCurl(*transfer)) {
        finishTransfer(*transfer, false);
        return;
    }
    const CURLMcode added = curl_multi_add_handle(multi, transfer->handle.get());
    if (added != CURLM_OK) {
        transfer->refusal = std::string("libcurl refused the transfer: ") + curl_multi_strerror(added);
        finishTransfer(*transfer, false);
        return;
    }
    CURL* handle = transfer->handle.get();
    (*transfers)[handle] = std::move(transfer);
}

void GxHttpClient::onTransferDone(CURLM* multi, CURL* handle, CURLcode code, Transfers* transfers) {
    const auto found = transfers->find(handle);
    if (found == transfers->end()) {
        return;
    }
    Transfer& transfer = *found->second;
    curl_multi_remove_handle(multi, handle);
    GxHttpResponse* response = transfer.response;
    long httpCode = 0;
    if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &httpCode) != CURLE_OK) {
        response->setCurlCode(static_cast<int32_t>(code));
        finishTransfer(transfer, false);
        transfers->erase(found);
        return;
    }
    response->setHttpCode(static_cast<int32_t>(httpCode));
    response->setCurlCode(static_cast<int32_t>(code));
    if (code == CURLE_OK && followRedirect(transfer)) {
        if (curl_multi_add_handle(multi, handle) == CURLM_OK) {
            return;
        }
        transfer.refusal = "libcurl refused the redirect";
    }
    finishTransfer(transfer, response->getCurlCode() == CURLE_OK && httpCode == 200);
    transfers->erase(found);
}

bool GxHttpClient::configureCurl(Transfer& transfer) {
    CURL* handle = transfer.handle.get();
    const GxHttpRequest& request = *transfer.response->getRequest();
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        if (!ok) {
            return;
        }
        const CURLcode code = curl_easy_setopt(handle, option, value);
        if (code != CURLE_OK) {
            ok = false;
            transfer.refusal = std::string("libcurl refused an option: ") + curl_easy_strerror(code);
        }
    };
    auto refuse = [&](const char* why) {
        ok = false;
        transfer.refusal = why;
    };

    transfer.timeout = std::chrono::seconds(transferTimeout(request));
    transfer.deadline = std::chrono::steady_clock::now() + transfer.timeout;
    set(CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    set(CURLOPT_TIMEOUT, static_cast<long>(transfer.timeout.count()));
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_timeoutForConnect));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_TCP_NODELAY, 1L);
    set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);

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
    if (ok && !hasScheme(request.getUrl())) {
        refuse("URL without a scheme (no server address?)");
        transfer.response->setCurlCode(CURLE_URL_MALFORMAT);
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
    // Redirects are followed by followRedirect, which decides hop by hop what goes along.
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

bool GxHttpClient::followRedirect(Transfer& transfer) {
    GxHttpResponse* response = transfer.response;
    const GxHttpRequest& request = *response->getRequest();
    CURL* handle = transfer.handle.get();
    const bool follows = request.getType() == GxHttpRequest::RequestType::Get ||
                         request.getType() == GxHttpRequest::RequestType::Delete;
    char* location = nullptr;
    if (!follows || curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) {
        return false;
    }
    if (transfer.redirects == kMaxRedirects) {
        response->setCurlCode(CURLE_TOO_MANY_REDIRECTS);
        return false;
    }
    // Copied: the next hop frees libcurl's text.
    const std::string target = location;
    const GxRedirectAction action = transfer.redirect.next(target);
    if (action == GxRedirectAction::kRefuseProtocol || action == GxRedirectAction::kRefuseDowngrade) {
        response->setCurlCode(CURLE_UNSUPPORTED_PROTOCOL);
        transfer.refusal = action == GxRedirectAction::kRefuseProtocol
                               ? "redirect to an unsupported protocol refused"
                               : "redirect from https to http refused";
        return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline -
                                                                            std::chrono::steady_clock::now());
    if (transfer.timeout.count() > 0 && left.count() <= 0) {
        response->setCurlCode(CURLE_OPERATION_TIMEDOUT);
        return false;
    }
    curl_slist* headers = action == GxRedirectAction::kFollow ? transfer.headerList.get() : nullptr;
    // Only the last hop's body is the response's; every hop's header block stays.
    response->m_body.clear();
    if (curl_easy_setopt(handle, CURLOPT_URL, target.c_str()) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers) != CURLE_OK ||
        (transfer.timeout.count() > 0 &&
         curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count())) != CURLE_OK)) {
        transfer.refusal = "libcurl refused the redirect";
        return false;
    }
    ++transfer.redirects;
    return true;
}

void GxHttpClient::finishTransfer(Transfer& transfer, bool succeeded) {
    GxHttpResponse* response = transfer.response;
    transfer.response = nullptr;
    response->setSucceeded(succeeded);
    if (!succeeded) {
        if (transfer.bodyTooLarge) {
            response->setErrorText("response body larger than " + std::to_string(transfer.maxBodySize) +
                                   " bytes");
        } else if (transfer.headersTooLarge) {
            response->setErrorText("response headers larger than " + std::to_string(kMaxHeaderBytes) +
                                   " bytes");
        } else if (!transfer.refusal.empty()) {
            response->setErrorText(transfer.refusal);
        } else if (transfer.errorBuffer[0] != '\0') {
            response->setErrorText(transfer.errorBuffer);
        } else if (response->getCurlCode() > 0) {
            response->setErrorText(curl_easy_strerror(static_cast<CURLcode>(response->getCurlCode())));
        }
    }
    std::lock_guard<std::mutex> lock(m_responseMutex);
    m_responseQueue.push_back(response);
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
        if (m_wakeable) {
            curl_multi_wakeup(m_wakeable);
        }
    }
    if (m_worker.joinable()) {
        m_worker.join();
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

}  // namespace gx::extension
