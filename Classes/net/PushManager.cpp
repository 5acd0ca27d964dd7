/*
 * Sends a small POST on a repeating timer or on demand, and hands the records of the latest answer
 * to observers registered by key. start schedules the timer, poll numbers its request through the
 * tag, onResponse drops an answer that does not match or did not succeed, and deliver splits the
 * rest. m_started gates sending, registering and receiving alike, so late answers fall away after
 * destroyInstance. The mutex covers the observer list and writes to m_started, and is released
 * before callbacks run.
 */
#include "Classes/net/PushManager.h"

#include <algorithm>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/ServerEndpoints.h"
#include "Classes/net/WebResponseInfo.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxSelectors.h"
#include "engine/base/GxString.h"
#include "extensions/network/GxHttpClient.h"
#include "extensions/network/GxHttpRequest.h"
#include "extensions/network/GxHttpResponse.h"

namespace {

using gx::extension::GxHttpClient;
using gx::extension::GxHttpRequest;
using gx::extension::GxHttpResponse;

PushManager* s_instance = nullptr;

PushManager::ServerClock& serverClock() {
    static PushManager::ServerClock clock;
    return clock;
}

}  // namespace

void PushManager::setServerClock(ServerClock clock) {
    serverClock() = std::move(clock);
}

PushManager* PushManager::getInstance() {
    if (!s_instance) {
        s_instance = new PushManager();
        s_instance->init();
    }
    return s_instance;
}

void PushManager::destroyInstance() {
    if (!s_instance) {
        return;
    }
    PushManager* instance = s_instance;
    s_instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(instance->m_mutex);
        // The object may outlive this call, so the flag turns its poll, addHandler and onResponse
        // into no-ops.
        instance->m_started = false;
        instance->m_observers.clear();
    }
    if (instance->m_scheduler) {
        instance->m_scheduler->unscheduleSelector(gxSelector(&PushManager::onPollTimer), instance);
    }
    // Polls in flight hold it through their requests until their answers have been dropped.
    instance->release();
}

// Unscheduling releases the scheduler's hold on this object, so it only dies through destroyInstance.
PushManager::~PushManager() {
    if (m_scheduler) {
        m_scheduler->release();
    }
}

bool PushManager::init() {
    start();
    return true;
}

void PushManager::start() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_started) {
            return;
        }
        m_started = true;
    }
    m_scheduler = gx::GxDirector::sharedDirector()->getScheduler();
    m_scheduler->retain();
    m_scheduler->scheduleSelector(gxSelector(&PushManager::onPollTimer), this, kPollInterval, false);
}

void PushManager::onPollTimer(float dt) {
    m_clock += dt;
    // m_clock moves only on timer ticks. With ticks of exactly 10 s, a poll sent at 10 and never
    // answered blocks the ticks at 20 to 60; at 70 the difference is 60, no longer below
    // kPollLostAfter, and a new poll goes out.
    if (m_pollInFlight && m_clock - m_pollSentAt < kPollLostAfter) {
        return;
    }
    poll();
}

void PushManager::poll() {
    // Without a server address the URL would be the bare action, which libcurl would take for a host.
    if (!m_started || SERVER_API_URL().empty()) {
        return;
    }
    GxHttpClient* client = GxHttpClient::getInstance();
    if (!client) {
        return;
    }
    // Raising the counter makes the answer to any earlier poll stale, even one still in flight.
    ++m_pollCounter;
    auto* request = new GxHttpRequest();
    request->setType(GxHttpRequest::RequestType::Post);
    request->setUrl(SERVER_API_URL() + kAction);
    const std::string body =
        NewWeb::buildRequestBody({{"time", std::to_string(serverClock() ? serverClock()() : 0)}});
    request->setBody(body.data(), body.size());
    request->setTag(std::to_string(m_pollCounter));
    request->setTimeout(kTransferTimeout);
    request->setCallback(this, gxSelector(&PushManager::onResponse));
    client->send(request);
    request->release();
    m_pollInFlight = true;
    m_pollSentAt = m_clock;
}

int PushManager::addHandler(const std::string& key, Callback callback, bool keep) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) {
        return 0;
    }
    const int id = ++m_observerCounter;
    m_observers.push_back(PushObserverInfo{id, key, keep, std::move(callback)});
    return id;
}

void PushManager::onResponse(GxHttpClient* client, GxHttpResponse* response) {
    if (!m_started || !client || !response || !response->getRequest()) {
        return;
    }
    // Only the answer to the latest poll counts.
    if (gx::GxString::intFromText(response->getRequest()->getTag().c_str()) != m_pollCounter) {
        return;
    }
    // Cleared before the outcome is looked at, so a failed transfer or a refused status also lets
    // the next tick poll again.
    m_pollInFlight = false;
    if (!response->isSucceeded()) {
        return;
    }
    const std::vector<char>& body = response->getBody();
    if (body.size() < 2) {
        return;
    }
    const int* status = REPLY_STATUS.find(body[0]);
    if (!status || *status != kWebSuccess) {
        return;
    }
    // Skips the status and its separator; a bare "1#" leaves an empty payload, which is not
    // delivered.
    const std::string payload(body.begin() + 2, body.end());
    if (!payload.empty()) {
        deliver(payload);
    }
}

void PushManager::deliver(const std::string& payload) {
    std::vector<PushObserverInfo> observers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Callbacks run on this copy with the lock free, because one that calls addHandler would
        // otherwise deadlock on the non-recursive mutex. An observer added that way first hears of
        // the next answer.
        observers = m_observers;
    }
    std::vector<int> spent;
    for (const std::string& record : splitTrimmed(payload, "|")) {
        const std::vector<std::string> fields = splitTrimmed(record, "#");
        if (fields.size() != 2) {
            continue;
        }
        // A spent observer leaves the copy at once, so for "a#1|a#2" one registered for "a" with
        // keep false gets only "1", while a kept one gets "1" and then "2".
        for (auto observer = observers.begin(); observer != observers.end();) {
            if (observer->key != fields[0]) {
                ++observer;
                continue;
            }
            if (observer->callback) {
                observer->callback(*observer, fields[1]);
            }
            if (observer->keep) {
                ++observer;
            } else {
                spent.push_back(observer->id);
                observer = observers.erase(observer);
            }
        }
    }
    if (spent.empty()) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Matches by id, not position, since callbacks or other threads may have changed the real list
    // since it was copied.
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [&spent](const PushObserverInfo& observer) {
                                         return std::find(spent.begin(), spent.end(), observer.id) !=
                                                spent.end();
                                     }),
                      m_observers.end());
}
