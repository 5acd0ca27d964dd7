#include "audio/platform/linux/GxAudioSession.h"

namespace gx {

GxAudioSession* GxAudioSession::sharedInstance() {
    static GxAudioSession session;
    return &session;
}

bool GxAudioSession::setActive(bool active) {
    m_active = active;
    return true;
}

bool GxAudioSession::setCategory(GxAudioSessionCategory category) {
    m_category = category;
    return true;
}

}  // namespace gx
