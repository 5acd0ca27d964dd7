/*
 * Forwards the game's audio calls to the shared Linux engine, adjusting arguments on the way. File
 * names are resolved to full paths and the two volume settings are brought into range, while
 * effect ids pass through unchanged in both directions. No playback state is kept here, so every
 * query is answered by the platform engine.
 */
#include "audio/GxSimpleAudioEngine.h"

#include <algorithm>
#include <string>

#include "audio/platform/linux/GxSimpleAudioEngineLinux.h"
#include "engine/files/GxFileUtils.h"

namespace gx {

namespace {

GxSimpleAudioEngineLinux* platform() {
    return GxSimpleAudioEngineLinux::sharedEngine();
}

// A null name becomes an empty one, because building a std::string from a null pointer is
// undefined. Preloading, playing and unloading all resolve names here, so the same name is looked
// up the same way in each.
std::string fullPath(const char* filePath) {
    return GxFileUtils::sharedFileUtils()->fullPathForFilename(filePath ? filePath : "");
}

// Below 0 is 0, above 1 is 1, and a volume that is not a number is silence rather than an OpenAL error.
float clampVolume(float volume) {
    // The comparison is false for NaN, which therefore takes the 0 branch; std::min alone could
    // let it through. For example, 1.5 gives 1, 0.4 stays 0.4 and -0.2 gives 0.
    return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

}  // namespace

// The instance is held by a pointer that is never deleted, so code running during static
// destruction can still reach it.
GxSimpleAudioEngine* GxSimpleAudioEngine::sharedEngine() {
    static GxSimpleAudioEngine* instance = new GxSimpleAudioEngine();
    return instance;
}

GxSimpleAudioEngine::~GxSimpleAudioEngine() = default;

void GxSimpleAudioEngine::preloadBackgroundMusic(const char* filePath) {
    platform()->preloadBackgroundMusic(fullPath(filePath));
}

void GxSimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    platform()->playBackgroundMusic(fullPath(filePath), loop);
}

void GxSimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    platform()->stopBackgroundMusic();
}

void GxSimpleAudioEngine::pauseBackgroundMusic() {
    platform()->pauseBackgroundMusic();
}

void GxSimpleAudioEngine::resumeBackgroundMusic() {
    platform()->resumeBackgroundMusic();
}

void GxSimpleAudioEngine::rewindBackgroundMusic() {
    platform()->rewindBackgroundMusic();
}

bool GxSimpleAudioEngine::willPlayBackgroundMusic() {
    return platform()->willPlayBackgroundMusic();
}

bool GxSimpleAudioEngine::isBackgroundMusicPlaying() {
    return platform()->isBackgroundMusicPlaying();
}

float GxSimpleAudioEngine::getBackgroundMusicVolume() {
    return platform()->backgroundMusicVolume();
}

void GxSimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    platform()->setBackgroundMusicVolume(clampVolume(volume));
}

float GxSimpleAudioEngine::getEffectsVolume() {
    return platform()->effectsVolume();
}

void GxSimpleAudioEngine::setEffectsVolume(float volume) {
    platform()->setEffectsVolume(clampVolume(volume));
}

// Pitch, pan and gain are passed on as given; the clamp applies to the overall volumes, not to a
// single effect's gain. The returned value is what the pause, resume and stop calls for one effect
// expect.
unsigned int GxSimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan,
                                             float gain) {
    return platform()->playEffect(fullPath(filePath), loop, pitch, pan, gain);
}

void GxSimpleAudioEngine::pauseEffect(unsigned int soundId) {
    platform()->pauseEffect(soundId);
}

void GxSimpleAudioEngine::pauseAllEffects() {
    platform()->pauseAllEffects();
}

void GxSimpleAudioEngine::resumeEffect(unsigned int soundId) {
    platform()->resumeEffect(soundId);
}

void GxSimpleAudioEngine::resumeAllEffects() {
    platform()->resumeAllEffects();
}

void GxSimpleAudioEngine::stopEffect(unsigned int soundId) {
    platform()->stopEffect(soundId);
}

void GxSimpleAudioEngine::stopAllEffects() {
    platform()->stopAllEffects();
}

void GxSimpleAudioEngine::preloadEffect(const char* filePath) {
    platform()->preloadEffect(fullPath(filePath));
}

void GxSimpleAudioEngine::unloadEffect(const char* filePath) {
    platform()->unloadEffect(fullPath(filePath));
}

}  // namespace gx
