#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/net/NewWeb.h"
#include "Classes/net/WebResponseInfo.h"

// What CWeb's reply handlers are made of. An outcome is what one answer makes happen: a game event, a
// named notification, a toast, the error popup (whose retry brings the answer back to the same handler,
// and whose "放弃", offered once the server turned the request down again after a retry, forgets it), or
// a few of these in order. A handler picks the outcome by the answer's status.
//
// Main thread only, as the handlers are.
class WebOutcome {
public:
    using Step = std::function<void(const WebResponseInfo&)>;
    // Which text of the answer an event or notification carries: the payload (the reply after its status
    // character and separator) or the body (the whole reply).
    enum Text { kPayload, kBody };

    // Status 0 runs success, status 9 (the server refused) refused, every other status otherwise.
    static NewWeb::Callback handler(Step success, Step refused = errorPopup(), Step otherwise = errorPopup());
    // handler with the error popup for the other statuses, and answered, when given, run last for every
    // answer: after success or refused, and before the popup (which may never be retried). givenUp, when
    // given, is the popup's way back.
    static NewWeb::Callback handlerThen(Step success, Step refused, Step answered, Step givenUp = nullptr);
    // handler whose error popup, given up, runs refused as withoutReason does: for the actions whose
    // sender waits for the answer (a lock, a window), which a refusal lets go.
    static NewWeb::Callback handlerGivenUpAsRefused(Step success, Step refused);
    // Status 0 runs success, every other status failed.
    static NewWeb::Callback successOr(Step success, Step failed);

    static Step event(int eventId, Text text);
    // The notification's object is a GxString holding the text.
    static Step notification(const char* name, Text text);
    static Step toast(std::string text);
    // A toast with failureText.
    static Step failureToast();
    static Step errorPopup();
    // The error popup whose way out, offered once the server turned the request down again after a retry
    // (NewWeb::showError), runs wayBack, when given, with the answer given up.
    static Step errorPopup(Step wayBack);
    // step run as for a refusal that gives no reason (status 9, no texts), whatever the answer: a request
    // given up leaves its waiting screen as a refusal does, without the failed answer's texts, which may
    // read as a reason of the server's.
    static Step withoutReason(Step step);
    // Gives back the one touch lock that the sender took while the request is under way.
    static Step unlockTouches();
    static Step steps(std::vector<Step> steps);
    // A refusal that no screen acts on: the event goes out for whoever listens, and the player is told
    // with a toast.
    static Step refusal(int eventId, std::string text);

    // What to tell the player of a failure: the server's reason for a refusal or a failed user check,
    // else the text of the failure's status ("网络已断开", "服务器错误", ...). A transport failure's own
    // detail (a libcurl code, an HTTP status, a URL) means nothing to a player.
    static std::string failureText(const WebResponseInfo& info);
    // The server answered (a refusal, or a failed user check), so the payload is the server's.
    static bool isServerAnswer(const WebResponseInfo& info);
    static const std::string& textOf(const WebResponseInfo& info, Text text);
};
