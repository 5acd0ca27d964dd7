/*
 * Sends the account and event requests and turns their answers into events, notifications or
 * popups. Most operations pass a route, parameters and a handler built from WebOutcome steps to
 * send. Account creation chains on: its success handler stores the new login, which in turn calls
 * GetInfo. Tutorial progress goes to NewWeb directly and has its own retry loop, in which
 * sendTutorialProgress and retryTutorialProgress call each other until an attempt succeeds, is
 * refused, runs out of retries or is overtaken by a newer list.
 */
#include "Classes/net/CWeb.h"

#include <memory>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/net/AccountCredentials.h"
#include "Classes/net/PublishManager.h"
#include "Classes/net/WebEvent.h"
#include "Classes/net/WebOutcome.h"
#include "engine/GxDirector.h"

namespace {

// Tutorial progress: how often a failed update is sent again on its own, and the first pause, doubled at
// each attempt. Each list sent holds every group of the lists before it, so only the latest one
// (its generation) is worth another attempt.
constexpr int kTutorialRetries = 5;
constexpr float kTutorialFirstPause = 1.0f;
unsigned s_tutorialGeneration = 0;

// Declared ahead because the retry below sends again through it, while its own failure handler
// calls the retry.
void sendTutorialProgress(const std::string& text, unsigned generation, int attempt);

// A failed attempt other than a refusal. attempts counts on when the retry popup's button re-sends the
// same request.
void retryTutorialProgress(const WebResponseInfo& info, const std::string& text, unsigned generation,
                           int& attempts) {
    // A newer list has been sent since, so this failure is dropped without a popup or another
    // attempt.
    if (generation != s_tutorialGeneration) {
        return;
    }
    // The count stays at the limit once reached. When the popup's button re-sends the request and
    // it fails again, the popup returns at once and no new timer starts.
    if (attempts >= kTutorialRetries) {
        NewWeb::getInstance()->showError(info, nullptr);
        return;
    }
    // The first failure arrives with attempts at 0, waits 1 s and sends attempt 1; the fifth
    // arrives with 4 and waits 16 s. The check above keeps the shift within 0 to 4.
    const float pause = kTutorialFirstPause * static_cast<float>(1 << attempts);
    const int next = ++attempts;
    gx::GxDirector::sharedDirector()->performAfterDelay(
        [text, generation, next] {
            // Checked again because UpdateTutorial may have sent a newer list during the pause.
            if (generation == s_tutorialGeneration) {
                sendTutorialProgress(text, generation, next);
            }
        },
        pause);
}

void sendTutorialProgress(const std::string& text, unsigned generation, int attempt) {
    // The counter is shared rather than captured by value: the handler can run more than once for
    // the same request, and each run must see the count the last one left.
    auto attempts = std::make_shared<int>(attempt);
    // Success needs no action, and a refusal goes straight to the popup. Only the remaining
    // failures enter the timed retries.
    NewWeb::getInstance()->request(
        "user/UpdateTutorial",
        WebOutcome::handler([](const WebResponseInfo&) {}, WebOutcome::errorPopup(),
                            [text, generation, attempts](const WebResponseInfo& info) {
                                retryTutorialProgress(info, text, generation, *attempts);
                            }),
        {{"text", text}}, true, "");
}

}  // namespace

CWeb* CWeb::getInstance() {
    static CWeb* const instance = new CWeb();
    return instance;
}

void CWeb::send(const std::string& route, const NewWeb::Params& params, NewWeb::Callback handler) {
    NewWeb::getInstance()->request(route, std::move(handler), params, true, "");
}

void CWeb::CreatUser(std::string) {
    PublishManager* publish = PublishManager::getInstance();
    send("User/CreatUser",
         {{"from", intToString(publish->getChannel())},
          {"token", publish->getToken()},
          {"platform", publish->getPlatform()}},
         [](const WebResponseInfo& info) {
             // The pair is stored first and GetInfo sent from there, so the caller hears of a
             // finished login through "GetInfoSuccess" and need not ask for it.
             if (info.status == kWebSuccess) {
                 saveAccountAndRequestInfo(info.data);
             } else if (info.status == kWebUserCheckFailed) {
                 // The start screen stays: the player may press start again.
                 WebOutcome::steps({WebOutcome::event(kWebEventAccountRefused, WebOutcome::kBody),
                                    WebOutcome::failureToast()})(info);
             } else {
                 NewWeb::getInstance()->showError(info, nullptr);
             }
         });
}

void CWeb::GetInfo(std::string) {
    send("User/GetInfo", {},
         WebOutcome::handler(WebOutcome::notification("GetInfoSuccess", WebOutcome::kBody)));
}

void CWeb::UpdateTutorial(std::string text) {
    // The generation is raised before sending, which makes retries still waiting for an older list
    // stale at once. The new list starts at attempt 0 with its full number of retries.
    sendTutorialProgress(text, ++s_tutorialGeneration, 0);
}

void CWeb::changeName(std::string name) {
    // Giving up at the popup runs the refusal step, so a screen waiting for one of the two
    // notifications is released in that case too.
    send("user/SetName", {{"name", name}},
         WebOutcome::handlerGivenUpAsRefused(WebOutcome::notification("SetNameSucess", WebOutcome::kPayload),
                                             WebOutcome::notification("SetNameError", WebOutcome::kPayload)));
}

void CWeb::turnGoldToCash(std::string count) {
    send("user/GoldToCash", {{"count", count}},
         WebOutcome::handlerGivenUpAsRefused(
             WebOutcome::notification("GoldToCashSucess", WebOutcome::kPayload),
             WebOutcome::notification("GoldToCashError", WebOutcome::kPayload)));
}

void CWeb::recharge(std::string id, WebOutcome::Step answered) {
    WebOutcome::Step credited = WebOutcome::event(kWebEventRecharged, WebOutcome::kBody);
    WebOutcome::Step refused = WebOutcome::refusal(kWebEventRechargeRefused, "充值失败");
    // answered is copied into the success chain and moved only into the refusal chain. Moving it
    // in the first would leave the second without it. In both it follows the event, so listeners
    // have heard the result before it runs.
    if (answered) {
        credited = WebOutcome::steps({std::move(credited), answered});
        refused = WebOutcome::steps({std::move(refused), std::move(answered)});
    }
    send("User/AddGold", {{"id", id}}, WebOutcome::handler(std::move(credited), std::move(refused)));
}

void CWeb::getCurEventInfo() {
    send("user/GetActivity", {},
         WebOutcome::handler(WebOutcome::event(kWebEventCurrentEvent, WebOutcome::kBody)));
}

void CWeb::getCurEventMyRank() {
    // Success tells both the notification's listeners and the event's, with the same payload. A
    // refusal posts an event only, so whoever listens just for the notification hears nothing
    // then.
    send("user/getuserranknum", {},
         WebOutcome::handler(WebOutcome::steps({WebOutcome::notification("WEBDATA_GET_CURRENT_EVENT_MY_RANK",
                                                                         WebOutcome::kPayload),
                                                WebOutcome::event(kWebEventEventRank, WebOutcome::kPayload)}),
                             WebOutcome::event(kWebEventNoEventRank, WebOutcome::kPayload)));
}

void CWeb::getCurEventRankList() {
    send("user/getrank", {},
         WebOutcome::handler(WebOutcome::event(kWebEventEventRankList, WebOutcome::kPayload)));
}
