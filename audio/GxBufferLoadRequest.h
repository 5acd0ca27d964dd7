#pragma once

#include <string>

#include "engine/base/GxObject.h"

namespace gx {

// One file to load into one sound id, for GxSoundEngine::loadBuffersAsynchronously.
class GxBufferLoadRequest : public GxObject {
public:
    static GxBufferLoadRequest* create(int soundId, const std::string& filePath);
    bool init(int soundId, const std::string& filePath);

    int soundId() const { return m_soundId; }
    const std::string& filePath() const { return m_filePath; }

private:
    int m_soundId = -1;
    std::string m_filePath;
};

}  // namespace gx
