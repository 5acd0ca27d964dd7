#pragma once

#include <functional>
#include <string>

// What the server link tells the player, and nothing of how it looks: the link reports, the screens
// installed at start-up show (NewWeb::setReporter). Main thread only.
class WebReporter {
public:
    // A failed request offered to be sent again.
    struct RetryOffer {
        int requestId = 0;
        // The popup's text: the message, "#" and the title.
        std::string text;
        // Sends the request again.
        std::function<void()> retry;
        // When set, the way out of trying again, under wayOutTitle.
        std::function<void()> wayOut;
        std::string wayOutTitle;
        // The offer was taken down by something else than its buttons (a page switch).
        std::function<void()> dismissed;
    };

    virtual ~WebReporter() = default;

    // A request the player waits for went out; one idle follows each busy.
    virtual void busy() = 0;
    virtual void idle() = 0;
    // Shows the offer until one of its buttons is pressed, which takes it down before its action runs.
    // False, changing nothing, while an offer of the same request is up, or when none can be shown.
    virtual bool offerRetry(RetryOffer offer) = 0;
    // The server no longer takes this client: the player can only quit.
    virtual void clientTooOld(const std::string& text, const std::string& button) = 0;
    // A short message about an answer, for the player to read.
    virtual void tell(const std::string& text) = 0;
    // Gives back the one touch lock that the sender of a request took while it is under way.
    virtual void giveBackTouchLock() = 0;
};
