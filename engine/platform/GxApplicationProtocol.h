#pragma once

namespace gx {

// The languages the game can ask for; anything else answers English.
enum GxLanguageType : int {
    kGxLanguageEnglish = 0,
    kGxLanguageChinese = 1,
    kGxLanguageFrench = 2,
    kGxLanguageItalian = 3,
    kGxLanguageGerman = 4,
    kGxLanguageSpanish = 5,
    kGxLanguageDutch = 6,
    kGxLanguageRussian = 7,
    kGxLanguageKorean = 8,
    kGxLanguageJapanese = 9,
    kGxLanguageHungarian = 10,
    kGxLanguagePortuguese = 11,
    kGxLanguageArabic = 12,
};

enum GxTargetPlatform : int {
    kGxTargetPhone = 4,
    kGxTargetPad = 5,
};

// What the game's application delegate answers, and what the platform's application offers it.
class GxApplicationProtocol {
public:
    virtual ~GxApplicationProtocol() = default;

    // The director and the first scene are set up here; false stops the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    virtual void setAnimationInterval(double seconds) = 0;
    virtual GxLanguageType getCurrentLanguage() = 0;
    virtual GxTargetPlatform getTargetPlatform() = 0;
};

}  // namespace gx
