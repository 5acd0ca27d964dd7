/*
 * Runs an HTTP or HTTPS server on the loopback address that logs requests and answers them from a
 * script for the path, else from a responder, else with 404. httplib accepts on one thread and
 * gives every connection its own; their handlers meet in State, where record logs the request and
 * picks the reply, and handle delays and sends it. One mutex guards the scripts, responder, log
 * and stop flag, and its condition variable wakes both the wait calls and delayed replies. The
 * destructor raises the stop flag before it stops the server, which ends those delays early.
 */
#include "extensions/network/GxLocalHttpServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <strings.h>

#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace gx::extension {

namespace {
constexpr const char* kHost = "127.0.0.1";
constexpr auto kStartTimeout = std::chrono::seconds(10);
// Requests one kept connection may carry before the server closes it.
constexpr size_t kKeepAliveRequests = 1000;

// One thread per connection. A kept connection holds its thread while it waits for the next request,
// so with a fixed pool a new connection would wait behind idle ones until their keep-alive time ran out.
class ThreadPerConnection : public httplib::TaskQueue {
public:
    // A second shutdown is harmless: the first one emptied the list, so no thread is joined twice.
    ~ThreadPerConnection() override { shutdown(); }

    void enqueue(std::function<void()> task) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        joinFinished();
        // Shared by the list entry and the thread, so the flag lives until both have let go of it.
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_threads.push_back({std::thread([task = std::move(task), done] {
                                 task();
                                 *done = true;
                             }),
                             done});
    }

    void shutdown() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Worker& worker : m_threads) {
            // Blocks until the connection's task returns. Holding the lock here cannot deadlock,
            // since the threads never take it.
            worker.thread.join();
        }
        m_threads.clear();
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // A server that runs as long as the game must not collect a thread object per connection.
    void joinFinished() {
        for (auto it = m_threads.begin(); it != m_threads.end();) {
            // The flag is the thread's last act, so this join waits only for the thread to exit.
            if (*it->done) {
                it->thread.join();
                it = m_threads.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex m_mutex;
    std::list<Worker> m_threads;
};

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct ExtensionFree {
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};

// A TLS server with a fresh self-signed certificate for kHost, valid for an hour; null when OpenSSL
// fails. The server takes its own references to the key and the certificate.
std::unique_ptr<httplib::Server> makeSelfSignedServer() {
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, CertificateFree> certificate(X509_new());
    if (!key || !certificate) {
        return nullptr;
    }
    X509* cert = certificate.get();
    X509_NAME* name = X509_get_subject_name(cert);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both issuer and subject, as it signs itself.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtensionFree> altName(
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1"));
    // Version 2 means X.509 v3, which extensions need, because the field counts from zero. Signing
    // comes last because the signature covers everything set before it; a failed step skips the
    // rest.
    const bool made =
        X509_set_version(cert, 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(cert), 1) == 1 &&
        X509_gmtime_adj(X509_getm_notBefore(cert), 0) && X509_gmtime_adj(X509_getm_notAfter(cert), 3600) &&
        X509_set_pubkey(cert, key.get()) == 1 &&
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(kHost),
                                   -1, -1, 0) == 1 &&
        X509_set_issuer_name(cert, name) == 1 && altName && X509_add_ext(cert, altName.get(), -1) == 1 &&
        X509_sign(cert, key.get(), EVP_sha256()) > 0;
    if (!made) {
        return nullptr;
    }
    auto server = std::make_unique<httplib::SSLServer>(cert, key.get());
    if (!server->is_valid()) {
        return nullptr;
    }
    return server;
}
}  // namespace

// What the connection threads and the owner's calls share. The server, scheme and port are settled
// before the accept thread starts and are read without the lock; the fields from stopping down are
// guarded by mutex.
struct GxLocalHttpServer::State {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = -1;
    Scheme scheme = Scheme::Http;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::map<std::string, std::deque<GxLocalHttpReply>> scripts;
    Responder responder;
    std::deque<GxLocalHttpRecord> log;
    size_t logLimit = 0;
    // Counts on when trimLog drops entries, so it can exceed the size of the log.
    size_t received = 0;

    GxLocalHttpReply record(const httplib::Request& request) {
        GxLocalHttpRecord entry{request.method, request.path,       request.target, {},
                                request.body,   request.remote_port};
        for (const auto& [name, value] : request.headers) {
            entry.headers.emplace_back(name, value);
        }
        Responder respond;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Logged before a reply is chosen, so a waiter may wake while the request is still
            // unanswered.
            log.push_back(entry);
            ++received;
            trimLog();
            changed.notify_all();
            auto found = scripts.find(request.path);
            // A path scripted with an empty list falls through to the responder, like a path
            // without a script.
            if (found != scripts.end() && !found->second.empty()) {
                GxLocalHttpReply next = found->second.front();
                // The last reply stays and repeats: a script of 500, 200 answers 500 once and then
                // 200 to every later request.
                if (found->second.size() > 1) {
                    found->second.pop_front();
                }
                return next;
            }
            // Copied under the lock, so setResponder may replace the original while this call
            // runs.
            respond = responder;
        }
        // Outside the lock: a responder may take its time, and other connections go on meanwhile.
        if (respond) {
            return respond(entry);
        }
        GxLocalHttpReply notFound;
        notFound.status = 404;
        notFound.body = "not scripted";
        return notFound;
    }

    // The caller holds mutex. A limit of 0 keeps everything; with a limit of 2, a third entry
    // pushes out the oldest.
    void trimLog() {
        while (logLimit > 0 && log.size() > logLimit) {
            log.pop_front();
        }
    }

    // False when the server began to stop during the delay.
    bool hold(std::chrono::milliseconds delay) {
        std::unique_lock<std::mutex> lock(mutex);
        // The wait gives up the mutex, so other connections are served during the delay. A new
        // request also signals changed, but the predicate then sends this thread back to wait out
        // the remaining time.
        return !changed.wait_for(lock, delay, [this] { return stopping; });
    }

    void handle(const httplib::Request& request, httplib::Response& response) {
        const GxLocalHttpReply reply = record(request);
        // Without the early return, closing the server would have to sit out the whole delay.
        if (reply.delay.count() > 0 && !hold(reply.delay)) {
            response.status = 503;
            return;
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            response.set_header(name, value);
        }
        // The announced length is one more than the body's, so it is above zero even for an empty
        // body: 5 bytes announce 6. The provider sends none of them, and the client sees the reply
        // break off.
        if (reply.dropConnection) {
            // A provider that fails ends the connection after the headers went out.
            response.set_content_provider(reply.body.size() + 1, "text/plain",
                                          [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        response.set_content(reply.body, "text/plain");
    }
};

bool GxLocalHttpRecord::hasHeader(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

std::string GxLocalHttpRecord::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    // An absent header and an empty value look alike here; hasHeader tells them apart.
    return {};
}

GxLocalHttpServer::GxLocalHttpServer(Scheme scheme) : m_state(std::make_unique<State>()) {
    State& state = *m_state;
    state.scheme = scheme;
    state.server = scheme == Scheme::Https ? makeSelfSignedServer() : std::make_unique<httplib::Server>();
    // Without a server the port stays -1 and no thread starts, so isListening reports false.
    if (!state.server) {
        return;
    }
    // Without it, a reply's body waits behind its headers for the client's delayed acknowledgement
    // (40 ms on Linux) on every kept connection.
    state.server->set_tcp_nodelay(true);
    state.server->set_keep_alive_max_count(kKeepAliveRequests);
    // httplib takes ownership of the queue and deletes it when the accept loop ends.
    state.server->new_task_queue = [] { return new ThreadPerConnection(); };
    // Capturing a reference is sound because State sits on the heap and the destructor joins the
    // threads before freeing it.
    const auto handler = [&state](const httplib::Request& request, httplib::Response& response) {
        state.handle(request, response);
    };
    state.server->Get(".*", handler);
    state.server->Post(".*", handler);
    state.server->Put(".*", handler);
    state.server->Delete(".*", handler);
    state.server->Patch(".*", handler);
    state.server->Options(".*", handler);

    // Bound and listening before the constructor returns, so clients may connect at once.
    state.port = state.server->bind_to_any_port(kHost);
    if (state.port <= 0) {
        state.port = -1;
        return;
    }
    // listen_after_bind blocks until stop, hence a thread of its own.
    state.thread = std::thread([&state] { state.server->listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so the destructor relies on this wait. There is no
    // signal to wait on; the loop starts within microseconds.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!state.server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
}

GxLocalHttpServer::~GxLocalHttpServer() {
    {
        // Raised first so that handlers held in a delay return at once. The join below waits for
        // the accept loop and its connection threads, including a responder still running.
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopping = true;
        m_state->changed.notify_all();
    }
    // The thread is joinable only if a server was made and bound, so a null server is never
    // touched.
    if (m_state->thread.joinable()) {
        m_state->server->stop();
        m_state->thread.join();
    }
}

bool GxLocalHttpServer::isListening() const {
    return m_state->server && m_state->port > 0 && m_state->server->is_running();
}

int GxLocalHttpServer::port() const {
    return m_state->port;
}

std::string GxLocalHttpServer::url(const std::string& path) const {
    const char* prefix = m_state->scheme == Scheme::Https ? "https://" : "http://";
    return prefix + std::string(kHost) + ":" + std::to_string(m_state->port) + path;
}

void GxLocalHttpServer::reply(const std::string& path, GxLocalHttpReply reply) {
    // A script of one reply never runs out, so it answers every request for the path.
    script(path, {std::move(reply)});
}

void GxLocalHttpServer::script(const std::string& path, std::vector<GxLocalHttpReply> replies) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Replaces the path's earlier script, including replies not yet used.
    m_state->scripts[path] = std::deque<GxLocalHttpReply>(replies.begin(), replies.end());
}

void GxLocalHttpServer::setResponder(Responder responder) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->responder = std::move(responder);
}

std::vector<GxLocalHttpRecord> GxLocalHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // A snapshot: later requests do not change the copy the caller holds.
    return std::vector<GxLocalHttpRecord>(m_state->log.begin(), m_state->log.end());
}

void GxLocalHttpServer::setLogLimit(size_t count) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->logLimit = count;
    // Applied at once, so a lower limit drops the oldest entries now and not at the next request.
    m_state->trimLog();
}

size_t GxLocalHttpServer::requestCount() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->received;
}

bool GxLocalHttpServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    // Counts from the server's start, not from this call: with 3 already received, waiting for 3
    // returns at once.
    return m_state->changed.wait_for(lock, timeout, [&] { return m_state->received >= count; });
}

bool GxLocalHttpServer::waitForPath(const std::string& path, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    return m_state->changed.wait_for(lock, timeout, [&] {
        // Looks only at what the log still holds; a request already trimmed by the log limit is
        // not found.
        for (const GxLocalHttpRecord& record : m_state->log) {
            if (record.path == path) {
                return true;
            }
        }
        return false;
    });
}

}  // namespace gx::extension
