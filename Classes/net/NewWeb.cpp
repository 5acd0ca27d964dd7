#include "Classes/net/NewWeb.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "Classes/net/AccountCredentials.h"
#include "Classes/net/ServerEndpoints.h"
#include "Classes/net/WebForm.h"
#include "Classes/net/WebReporter.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxSelectors.h"
#include "engine/base/GxString.h"
#include "extensions/network/GxHttpClient.h"
#include "extensions/network/GxHttpRequest.h"
#include "extensions/network/GxHttpResponse.h"

namespace {

using gx::extension::GxHttpClient;
using gx::extension::GxHttpRequest;
using gx::extension::GxHttpResponse;

constexpr const char* kClientTooOldText = "客户端版本太旧，请下载新版客户端使用！#版本更新";
constexpr const char* kClientTooOldButton = "关闭";
// The way out of a failed request whose caller gives one.
constexpr const char* kGiveUpTitle = "放弃";

NewWeb* s_instance = nullptr;
WebReporter* s_reporter = nullptr;

// 64 bits from the system's random device, in hexadecimal: a new one at every start of the game.
std::string drawNonce() {
    std::random_device device;
    const uint64_t nonce = (static_cast<uint64_t>(device()) << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof(text), "%016" PRIx64, nonce);
    return text;
}

// What a sending's HTTP request carries, so an answer can be told from one to an earlier sending of the
// same request: the request's user data is the caller's, and never dereferenced.
void* sendingMark(int sending) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(sending));
}

// The popup text's "#" starts its title, so a "#" of the message must not.
std::string withoutTitleSeparator(std::string text) {
    std::string::size_type hash;
    while ((hash = text.find('#')) != std::string::npos) {
        text.replace(hash, 1, "＃");
    }
    return text;
}

}  // namespace

void NewWeb::setReporter(WebReporter* reporter) {
    s_reporter = reporter;
}

WebReporter* NewWeb::getReporter() {
    return s_reporter;
}

NewWeb* NewWeb::getInstance() {
    if (!s_instance) {
        s_instance = new NewWeb();
    }
    return s_instance;
}

void NewWeb::destroyInstance() {
    if (s_instance) {
        s_instance->m_pending.clear();
        s_instance->m_scheduler->unscheduleUpdateForTarget(s_instance);
        s_instance->release();
        s_instance = nullptr;
    }
}

NewWeb::NewWeb() : m_nonce(drawNonce()) {
    m_scheduler = gx::GxDirector::sharedDirector()->getScheduler();
    m_scheduler->retain();
    m_scheduler->scheduleUpdateForTarget(this, 0, false);
}

// Unscheduling releases the scheduler's hold on this object, so the instance only dies through
// destroyInstance, which unschedules first.
NewWeb::~NewWeb() {
    m_scheduler->release();
}

int NewWeb::request(const std::string& action, Callback callback, const Params& params, bool showLoading,
                    const std::string& extra) {
    const int id = ++m_requestCounter;
    PendingRequest& record = m_pending[id];
    record.id = id;
    record.extra = extra;
    record.action = action;
    record.params = params;
    record.callback = std::move(callback);
    record.startTime = m_clock;
    record.showLoading = showLoading;
    send(id);
    return id;
}

void NewWeb::resend(int requestId) {
    auto found = m_pending.find(requestId);
    if (found == m_pending.end()) {
        return;
    }
    found->second.keepForRetry = true;
    found->second.answered = false;
    found->second.startTime = m_clock;
    send(requestId);
}

void NewWeb::send(int requestId) {
    PendingRequest& record = m_pending.at(requestId);
    ++record.sending;
    if (SERVER_API_URL().empty()) {
        gx::GxLog("server link: no server address is set, so %s cannot be sent", record.action.c_str());
    }
    if (GxHttpClient* client = GxHttpClient::getInstance()) {
        auto* request = new GxHttpRequest();
        request->setType(GxHttpRequest::RequestType::Post);
        request->setUrl(SERVER_API_URL() + record.action);
        // The transfer ends with the sending's time-out, so a stalled one does not outlive its answer.
        request->setTimeout(static_cast<int>(kTimeout));
        request->setUserData(sendingMark(record.sending));
        const std::string body = buildRequestBody(record.params);
        request->setBody(body.data(), body.size());
        request->setTag(std::to_string(requestId));
        request->setHeaders({std::string(kIdempotencyHeader) + ": " + idempotencyKey(requestId)});
        request->setCallback(this, gxSelector(&NewWeb::onHttpResponse));
        client->send(request);
        request->release();
    }
    // Without a client to send through, the time-out answers the request.
    reportBusy(record);
}

std::string NewWeb::appendSessionQuery() {
    return buildAccountQuery() + "&clientver=" + CLIENT_VERSION;
}

std::string NewWeb::buildRequestBody(const Params& params) {
    std::string body = appendSessionQuery();
    for (const auto& [key, value] : params) {
        if (!key.empty()) {
            body += "&" + formEncode(key) + "=" + formEncode(value);
        }
    }
    return body;
}

std::string NewWeb::idempotencyKey(int requestId) const {
    return m_nonce + "-" + std::to_string(requestId);
}

void NewWeb::onHttpResponse(gx::extension::GxHttpClient*, gx::extension::GxHttpResponse* response) {
    if (!response || !response->getRequest()) {
        return;
    }
    const GxHttpRequest* request = response->getRequest();
    const int id = gx::GxString::intFromText(request->getTag().c_str());
    auto found = m_pending.find(id);
    // A late answer to a request already answered and forgotten, or answered and waiting for its retry,
    // or to an earlier sending of a request sent again.
    if (found == m_pending.end() || found->second.answered ||
        request->getUserData() != sendingMark(found->second.sending)) {
        return;
    }
    if (response->isSucceeded()) {
        std::string body(response->getBody().begin(), response->getBody().end());
        if (body.size() < 2) {
            body = "0#";
        }
        const int* status = REPLY_STATUS.find(body[0]);
        if (!status) {
            dispatch(id, kWebBadReplyType, std::string(1, body[0]), "");
        } else if (*status == kWebClientTooOld) {
            // The request stays in flight: its time-out answers it.
            reportClientTooOld();
        } else {
            dispatch(id, *status, body.substr(2), body);
        }
        return;
    }
    const int curlCode = response->getCurlCode();
    const int httpCode = response->getHttpCode();
    if (curlCode == 28) {
        dispatch(id, kWebTimedOut, "", "");
    } else if (curlCode == 7) {
        dispatch(id, kWebDisconnected, "", "");
    } else if (curlCode != 0) {
        dispatch(id, kWebClientError, std::to_string(curlCode), "");
    } else if (httpCode == 404) {
        dispatch(id, kWebBadRequestType, request->getUrl(), "");
    } else if (httpCode == 500) {
        dispatch(id, kWebServerError, "", "");
    } else {
        dispatch(id, kWebProtocolError, std::to_string(httpCode), "");
    }
}

void NewWeb::dispatch(int requestId, int status, const std::string& message, const std::string& data) {
    auto found = m_pending.find(requestId);
    if (found == m_pending.end() || found->second.answered) {
        return;
    }
    answer(found->second, status, message, data);
    found = m_pending.find(requestId);
    if (found != m_pending.end() && !found->second.keepForRetry) {
        m_pending.erase(found);
    }
}

void NewWeb::answer(PendingRequest& record, int status, const std::string& message, const std::string& data) {
    record.answered = true;
    record.keepForRetry = false;
    reportIdle(record);
    const WebResponseInfo info{record.id, record.extra, status, message, data};
    // A copy: what the callback does may end the record.
    const Callback callback = record.callback;
    if (callback) {
        callback(info);
    }
}

void NewWeb::update(float dt) {
    m_clock += dt;
    if (m_pending.empty()) {
        return;
    }
    // Records that callbacks add during this pass wait for the next one.
    std::vector<int> due;
    for (const auto& [id, record] : m_pending) {
        if (!record.answered && record.startTime + kTimeout < m_clock) {
            due.push_back(id);
        }
    }
    std::vector<int> answered;
    for (const int id : due) {
        // An earlier callback of this pass may have answered, re-sent or ended the record.
        auto found = m_pending.find(id);
        if (found == m_pending.end() || found->second.answered ||
            !(found->second.startTime + kTimeout < m_clock)) {
            continue;
        }
        answer(found->second, kWebTimedOut, "", "");
        answered.push_back(id);
    }
    for (const int id : answered) {
        auto found = m_pending.find(id);
        if (found != m_pending.end() && found->second.answered && !found->second.keepForRetry) {
            m_pending.erase(found);
        }
    }
}

bool NewWeb::isTransportFailure(int status) {
    return status == kWebDisconnected || status == kWebTimedOut || status == kWebClientError;
}

void NewWeb::showError(const WebResponseInfo& info, gx::GxCallFunc* followUp, WayBack wayBack) {
    if (info.status == kWebSuccess) {
        if (followUp) {
            followUp->execute();
        }
        return;
    }
    auto found = m_pending.find(info.requestId);
    if (found == m_pending.end() || !s_reporter) {
        return;
    }
    found->second.keepForRetry = true;
    const int id = info.requestId;
    // The offer's actions may outlive this instance (tests start afresh); they act on a live one only.
    NewWeb* self = this;
    auto live = [self]() { return s_instance == self ? self : nullptr; };

    WebReporter::RetryOffer offer;
    offer.requestId = id;
    // A status without a message has no information line.
    offer.text =
        std::string("类型：") + NET_STATUS_TEXT[info.status] + "(" + std::to_string(info.status) + ")";
    if (!info.message.empty()) {
        offer.text += "\n信息：" + withoutTitleSeparator(info.message);
    }
    offer.text += "#网络错误";
    offer.retry = [live, id] {
        if (NewWeb* web = live()) {
            web->resend(id);
        }
    };
    const bool abandonable = !followUp && !isTransportFailure(info.status) && found->second.sending > 1;
    if (followUp) {
        offer.wayOut = [live, id, held = gx::GxRetainRef(followUp)] {
            if (NewWeb* web = live()) {
                web->dropKeptRequest(id);
            }
            static_cast<gx::GxCallFunc*>(held.get())->execute();
        };
    } else if (abandonable) {
        // Turned down once more after a retry: the server is likely to go on turning it down, and a popup
        // that only retries would hold the player for ever.
        offer.wayOut = [live, id] {
            if (NewWeb* web = live()) {
                web->abandon(id);
            }
        };
    }
    if (offer.wayOut) {
        offer.wayOutTitle = kGiveUpTitle;
    }
    offer.dismissed = [id] {
        if (s_instance) {
            s_instance->dropKeptRequest(id);
        }
    };
    // One offer per request: a second showError for it leaves the first.
    if (s_reporter->offerRetry(std::move(offer)) && abandonable) {
        found = m_pending.find(id);
        if (found != m_pending.end()) {
            found->second.wayBack = std::move(wayBack);
        }
    }
}

void NewWeb::abandon(int requestId) {
    auto found = m_pending.find(requestId);
    if (found == m_pending.end()) {
        return;
    }
    // Taken before the record goes.
    const WayBack wayBack = std::move(found->second.wayBack);
    dropKeptRequest(requestId);
    if (wayBack) {
        wayBack();
    }
}

void NewWeb::dropKeptRequest(int requestId) {
    auto found = m_pending.find(requestId);
    if (found != m_pending.end() && found->second.answered && found->second.keepForRetry) {
        m_pending.erase(found);
    }
}

void NewWeb::reportBusy(PendingRequest& record) {
    if (record.showLoading && !record.loadingShown) {
        record.loadingShown = true;
        if (s_reporter) {
            s_reporter->busy();
        }
    }
}

void NewWeb::reportIdle(PendingRequest& record) {
    if (record.loadingShown) {
        record.loadingShown = false;
        if (s_reporter) {
            s_reporter->idle();
        }
    }
}

void NewWeb::reportClientTooOld() {
    if (s_reporter) {
        s_reporter->clientTooOld(kClientTooOldText, kClientTooOldButton);
    }
}
