#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/GxObject.h"

namespace gx {

class GxSoundEngine;

// Maps sound files to the sound engine's sound ids, loading each file once, and hands the ids of
// released files out again, the last released first.
class GxBufferManager : public GxObject {
public:
    // The engine is not retained and must outlive the manager.
    bool initWithEngine(GxSoundEngine* engine);

    // The file's sound id; with create, a file not loaded yet is loaded into a free id. -1 when the
    // file is not loaded and cannot be.
    int bufferForFile(const std::string& filePath, bool create);
    // Unloads the file's buffer, if it has one, and frees its id.
    void releaseBufferForFile(const std::string& filePath);

private:
    GxSoundEngine* m_soundEngine = nullptr;
    std::unordered_map<std::string, int> m_loadedBuffers;
    std::vector<int> m_freedBuffers;
    int m_nextBufferId = 0;
};

}  // namespace gx
