#include "audio/platform/linux/GxAudioSession.h"

namespace gx {

GxAudioSession* GxAudioSession::sharedInstance() {
    // Never destroyed: an audio manager ended at process exit still reaches it.
    static auto* session = new GxAudioSession();
    return session;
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
