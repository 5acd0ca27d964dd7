/*
 * Builds reply handlers out of small Step functions. The factories return closures, and handler
 * joins three of them into one callback that runs just one, chosen by the answer's status.
 * Building a handler has no effect on the game; the effects wait for the answer. A handler can
 * outlive the call that built it, so the closures hold their Steps by value.
 */
#include "Classes/net/WebOutcome.h"

#include <utility>

#include "Classes/base/GameListener.h"
#include "Classes/net/ServerEndpoints.h"
#include "Classes/net/WebReporter.h"
#include "engine/base/GxString.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

// Without an installed reporter the text is dropped.
void tell(const std::string& text) {
    if (WebReporter* reporter = NewWeb::getReporter()) {
        reporter->tell(text);
    }
}

}  // namespace

NewWeb::Callback WebOutcome::handler(Step success, Step refused, Step otherwise) {
    return [success = std::move(success), refused = std::move(refused),
            otherwise = std::move(otherwise)](const WebResponseInfo& info) {
        if (info.status == kWebSuccess) {
            success(info);
        } else if (info.status == kWebRequestFailed) {
            refused(info);
        } else {
            otherwise(info);
        }
    };
}

NewWeb::Callback WebOutcome::handlerThen(Step success, Step refused, Step answered, Step givenUp) {
    Step popup = errorPopup(std::move(givenUp));
    // steps calls its entries unchecked, and calling an empty std::function throws, so an absent
    // answered must not get into a list.
    if (!answered) {
        return handler(std::move(success), std::move(refused), std::move(popup));
    }
    return handler(steps({std::move(success), answered}), steps({std::move(refused), answered}),
                   steps({answered, std::move(popup)}));
}

NewWeb::Callback WebOutcome::handlerGivenUpAsRefused(Step success, Step refused) {
    // withoutReason gets its own copy of refused here, before the next line moves the original
    // away.
    Step popup = errorPopup(withoutReason(refused));
    return handler(std::move(success), std::move(refused), std::move(popup));
}

NewWeb::Callback WebOutcome::successOr(Step success, Step failed) {
    // Copied in a statement of its own: the order of arguments within one call is unspecified, so
    // the move could empty failed before the copy.
    Step otherwise = failed;
    return handler(std::move(success), std::move(failed), std::move(otherwise));
}

WebOutcome::Step WebOutcome::event(int eventId, Text text) {
    return [eventId, text](const WebResponseInfo& info) {
        GameListener::postEvent(eventId, textOf(info, text));
    };
}

// name is kept as a bare pointer, so it must outlive the handler, as a string literal does.
WebOutcome::Step WebOutcome::notification(const char* name, Text text) {
    return [name, text](const WebResponseInfo& info) {
        gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(
            name, gx::GxString::create(textOf(info, text)));
    };
}

WebOutcome::Step WebOutcome::toast(std::string text) {
    return [text = std::move(text)](const WebResponseInfo&) { tell(text); };
}

WebOutcome::Step WebOutcome::failureToast() {
    return [](const WebResponseInfo& info) { tell(failureText(info)); };
}

WebOutcome::Step WebOutcome::errorPopup() {
    return [](const WebResponseInfo& info) { NewWeb::getInstance()->showError(info, nullptr); };
}

WebOutcome::Step WebOutcome::errorPopup(Step wayBack) {
    if (!wayBack) {
        return errorPopup();
    }
    return [wayBack = std::move(wayBack)](const WebResponseInfo& info) {
        // The way back can run after this call has returned, so it holds copies of wayBack and
        // info; a reference to info could dangle.
        NewWeb::getInstance()->showError(info, nullptr, [wayBack, info] { wayBack(info); });
    };
}

WebOutcome::Step WebOutcome::withoutReason(Step step) {
    return [step = std::move(step)](const WebResponseInfo& info) {
        step(WebResponseInfo{info.requestId, info.extra, kWebRequestFailed, "", ""});
    };
}

WebOutcome::Step WebOutcome::unlockTouches() {
    return [](const WebResponseInfo&) {
        if (WebReporter* reporter = NewWeb::getReporter()) {
            reporter->giveBackTouchLock();
        }
    };
}

WebOutcome::Step WebOutcome::steps(std::vector<Step> steps) {
    return [steps = std::move(steps)](const WebResponseInfo& info) {
        for (const Step& step : steps) {
            step(info);
        }
    };
}

WebOutcome::Step WebOutcome::refusal(int eventId, std::string text) {
    return steps({event(eventId, kBody), toast(std::move(text))});
}

// Status 3 with the message "6" gives NET_STATUS_TEXT[3], not "6"; status 9 with an empty message
// gives NET_STATUS_TEXT[9]. The status is used directly as an index, so it must lie within that
// table.
std::string WebOutcome::failureText(const WebResponseInfo& info) {
    if (isServerAnswer(info) && !info.message.empty()) {
        return info.message;
    }
    return NET_STATUS_TEXT[info.status];
}

bool WebOutcome::isServerAnswer(const WebResponseInfo& info) {
    return info.status == kWebRequestFailed || info.status == kWebUserCheckFailed;
}

// The result refers into info and is valid only as long as info is.
const std::string& WebOutcome::textOf(const WebResponseInfo& info, Text text) {
    return text == kBody ? info.data : info.message;
}
