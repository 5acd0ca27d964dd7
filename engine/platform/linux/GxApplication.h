#pragma once

#include "engine/platform/GxApplicationProtocol.h"

namespace gx {

// The process's one application; the game derives its application delegate from it. Constructing a
// second one, or destroying one that is not the shared one, breaks the contract (asserted).
class GxApplication : public GxApplicationProtocol {
public:
    GxApplication();
    ~GxApplication() override;
    GxApplication(const GxApplication&) = delete;
    GxApplication& operator=(const GxApplication&) = delete;

    static GxApplication* sharedApplication();

    // Launches the delegate and, when it agrees, starts the director's display link on the main run
    // loop (GxRunLoop), which the caller then runs. Answers 0.
    int run();

    // Restarts the display link at the interval.
    void setAnimationInterval(double seconds) override;
    // From the locale (LC_ALL, else LC_MESSAGES, else LANG).
    GxLanguageType getCurrentLanguage() override;
    // A desktop window plays the phone.
    GxTargetPlatform getTargetPlatform() override;

    // The language of a POSIX locale name such as "zh_CN.UTF-8"; English for null, "C" and the unlisted.
    static GxLanguageType languageFromLocale(const char* locale);

protected:
    static GxApplication* sm_pSharedApplication;
};

}  // namespace gx
