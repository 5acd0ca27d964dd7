/*
 * Turns a list of load requests into plain values, then loads the files one after another and
 * gives the engine a progress fraction after each. init has to run before main, which uses the
 * engine and the scheduler without checking them.
 */
#include "audio/GxAsynchBufferLoader.h"

#include "audio/GxBufferLoadRequest.h"
#include "audio/platform/linux/GxSoundEngine.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxArray.h"
#include "engine/services/GxNotificationCenter.h"

namespace gx {

bool GxAsynchBufferLoader::init(GxArray* loadRequests, GxSoundEngine* engine, GxScheduler* scheduler) {
    m_soundEngine = engine;
    m_scheduler = scheduler;
    m_loadRequests.clear();
    if (loadRequests) {
        for (GxObject* element : *loadRequests) {
            if (auto* request = dynamic_cast<GxBufferLoadRequest*>(element)) {
                m_loadRequests.push_back({request->soundId(), request->filePath()});
            }
        }
    }
    return true;
}

void GxAsynchBufferLoader::main() {
    m_soundEngine->setAsynchLoadProgress(0.0f);
    float step = m_loadRequests.empty() ? 0.0f : 1.0f / static_cast<float>(m_loadRequests.size());
    float progress = 0.0f;
    for (const Request& request : m_loadRequests) {
        m_soundEngine->loadBuffer(request.soundId, request.filePath);
        progress += step;
        m_soundEngine->setAsynchLoadProgress(progress);
    }
    // Sets the end value outright, because the summed steps can miss 1 by rounding and an empty
    // list adds no step. With 4 requests the loop reports 0.25, 0.5, 0.75 and 1.
    m_soundEngine->setAsynchLoadProgress(1.0f);
    // The notification centre belongs to the main thread.
    m_scheduler->performAfterDelay(
        [] { GxNotificationCenter::sharedNotificationCenter()->postNotification("kAuN_AsynchLoadComplete"); },
        0.0f);
}

}  // namespace gx
