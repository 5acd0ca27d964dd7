#pragma once

#include <string>

#include "Classes/net/WebReporter.h"

// What the player sees of the server link: the loading overlay while requests the player waits for are
// out; the retry popup of a failed request, over everything on the running scene and tagged with the
// request's id (a page switch takes it down); and the outdated client's popup, whose button quits the
// game. Keeps no state of its own: the overlay counts, the popups are on the scene. Main thread only.
class WebReporterView : public WebReporter {
public:
    // The one the game installs.
    static WebReporterView* shared();

    void busy() override;
    void idle() override;
    bool offerRetry(RetryOffer offer) override;
    void clientTooOld(const std::string& text, const std::string& button) override;
    void tell(const std::string& text) override;
    void giveBackTouchLock() override;
};
