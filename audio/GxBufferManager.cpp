/*
 * Gives each loaded sound file one sound id and has the engine load and unload under it. An id is
 * either in the map with its file or in the free list awaiting reuse.
 */
#include "audio/GxBufferManager.h"

#include "audio/platform/linux/GxSoundEngine.h"

namespace gx {

namespace {
constexpr size_t kInitialCapacity = 64;
}

bool GxBufferManager::initWithEngine(GxSoundEngine* engine) {
    m_soundEngine = engine;
    m_loadedBuffers.reserve(kInitialCapacity);
    return engine != nullptr;
}

int GxBufferManager::bufferForFile(const std::string& filePath, bool create) {
    auto found = m_loadedBuffers.find(filePath);
    if (found != m_loadedBuffers.end()) {
        return found->second;
    }
    if (!create) {
        return -1;
    }
    int soundId;
    // After ids 2 and then 5 are released, the next new file gets 5.
    if (!m_freedBuffers.empty()) {
        soundId = m_freedBuffers.back();
        m_freedBuffers.pop_back();
    } else {
        soundId = m_nextBufferId++;
    }
    if (!m_soundEngine->loadBuffer(soundId, filePath)) {
        // The id goes back, so failed loads do not use up numbers.
        m_freedBuffers.push_back(soundId);
        return -1;
    }
    m_loadedBuffers.emplace(filePath, soundId);
    return soundId;
}

void GxBufferManager::releaseBufferForFile(const std::string& filePath) {
    auto found = m_loadedBuffers.find(filePath);
    if (found == m_loadedBuffers.end()) {
        return;
    }
    // The id is read through the iterator, so the erase that invalidates it comes last.
    m_soundEngine->unloadBuffer(found->second);
    m_freedBuffers.push_back(found->second);
    m_loadedBuffers.erase(found);
}

}  // namespace gx
