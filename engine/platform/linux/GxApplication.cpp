/*
 * Starts the game and answers its platform questions. The constructor registers the one
 * application object, run lets the delegate launch and then hands frame driving to the director
 * caller, and the language comes from the process environment. An application must be constructed
 * before sharedApplication is called, and run returns once the display link is set up, before the
 * frames it schedules.
 */
#include "engine/platform/linux/GxApplication.h"

#include <cassert>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/platform/linux/GxDirectorCaller.h"
#include "engine/platform/linux/GxHeap.h"

namespace gx {

GxApplication* GxApplication::sm_pSharedApplication = nullptr;

namespace {

struct LanguageCode {
    const char* code;
    GxLanguageType language;
};

// The codes must stay lower case, because languageFromLocale lowers its text before comparing.
constexpr LanguageCode kLanguageCodes[] = {
    {"en", kGxLanguageEnglish},  {"zh", kGxLanguageChinese},   {"fr", kGxLanguageFrench},
    {"it", kGxLanguageItalian},  {"de", kGxLanguageGerman},    {"es", kGxLanguageSpanish},
    {"nl", kGxLanguageDutch},    {"ru", kGxLanguageRussian},   {"ko", kGxLanguageKorean},
    {"ja", kGxLanguageJapanese}, {"hu", kGxLanguageHungarian}, {"pt", kGxLanguagePortuguese},
    {"ar", kGxLanguageArabic},
};

}  // namespace

GxApplication::GxApplication() {
    assert(!sm_pSharedApplication && "! sm_pSharedApplication");
    sm_pSharedApplication = this;
    gxKeepFreedMemory();
}

GxApplication::~GxApplication() {
    assert(this == sm_pSharedApplication && "this == sm_pSharedApplication");
    sm_pSharedApplication = nullptr;
}

GxApplication* GxApplication::sharedApplication() {
    assert(sm_pSharedApplication && "sm_pSharedApplication");
    return sm_pSharedApplication;
}

int GxApplication::run() {
    if (applicationDidFinishLaunching()) {
        GxDirectorCaller::sharedDirectorCaller()->startMainLoop();
    }
    return 0;
}

void GxApplication::setAnimationInterval(double seconds) {
    GxDirectorCaller::sharedDirectorCaller()->setAnimationInterval(seconds);
}

GxLanguageType GxApplication::getCurrentLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = std::getenv(variable);
        // A variable set to an empty string counts as unset. The first one with text decides, even
        // if its language is unlisted: LC_ALL=C with LANG=de_DE gives English.
        if (locale && locale[0] != '\0') {
            return languageFromLocale(locale);
        }
    }
    return kGxLanguageEnglish;
}

GxTargetPlatform GxApplication::getTargetPlatform() {
    return kGxTargetPhone;
}

GxLanguageType GxApplication::languageFromLocale(const char* locale) {
    if (!locale) {
        return kGxLanguageEnglish;
    }
    // "ll_CC.codeset@modifier": the language is what comes before the first separator.
    std::string code;
    for (const char* c = locale; *c && *c != '_' && *c != '-' && *c != '.' && *c != '@'; ++c) {
        // tolower is undefined for negative values, which a plain char may hold, hence the
        // unsigned cast.
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    for (const LanguageCode& entry : kLanguageCodes) {
        // The whole code must match: "zh_CN.UTF-8" is cut to "zh" and found, while "C" becomes "c"
        // and falls through to English.
        if (code == entry.code) {
            return entry.language;
        }
    }
    return kGxLanguageEnglish;
}

}  // namespace gx
