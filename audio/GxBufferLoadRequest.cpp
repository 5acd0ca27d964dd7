/*
 * Makes autoreleased pairs of a sound id and a file path, which GxAsynchBufferLoader::init copies
 * out; neither value is checked here.
 */
#include "audio/GxBufferLoadRequest.h"

namespace gx {

GxBufferLoadRequest* GxBufferLoadRequest::create(int soundId, const std::string& filePath) {
    auto* request = new GxBufferLoadRequest();
    return gxAutoreleaseIfInit(request, request->init(soundId, filePath));
}

bool GxBufferLoadRequest::init(int soundId, const std::string& filePath) {
    m_soundId = soundId;
    m_filePath = filePath;
    return true;
}

}  // namespace gx
