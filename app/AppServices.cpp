/*
 * Passes the steps of AppDelegate's launch and life cycle on to the managers that carry them out,
 * keeping no state of its own.
 */
#include "app/AppServices.h"

#include "Classes/data/AnalyticsManager.h"
#include "Classes/pages/GameManage.h"
#include "Classes/shell/CAudio.h"
#include "audio/GxSimpleAudioEngine.h"

void AppServices::loadAnalytics() {
    AnalyticsManager::getInstance()->load();
}

void AppServices::saveAnalytics() {
    AnalyticsManager::getInstance()->save();
}

void AppServices::loadAudioSettings() {
    CAudio::getInstance()->loadSettings();
}

void AppServices::pauseMusic() {
    gx::GxSimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void AppServices::resumeMusic() {
    gx::GxSimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
}

// Goes through CAudio, whereas resumeMusic speaks to the sound engine directly; AppDelegate calls
// that one first.
void AppServices::resumeGameMusic() {
    CAudio::getInstance()->resumeBackgroundMusic();
}

void AppServices::gameDidEnterBackground() {
    GameManage::getInstance()->onEnterBackground();
}

void AppServices::gameWillEnterForeground() {
    GameManage::getInstance()->onEnterForeground();
}

// Reached from the completion of AppDelegate's first preload.
void AppServices::startGame() {
    GameManage::getInstance()->enterLoadingPage();
}
