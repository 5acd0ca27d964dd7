#pragma once

#include <string>
#include <vector>

namespace gx {

class GxArray;
class GxScheduler;
class GxSoundEngine;

// Loads a list of sound files into their sound ids on a thread of the sound engine's, raising the
// engine's progress in equal steps; when all are done it hands "kAuN_AsynchLoadComplete" to the main
// thread. The requests are copied at init, so the thread never touches a reference count; the engine
// joins the thread before it goes.
class GxAsynchBufferLoader {
public:
    // Elements of loadRequests that are not GxBufferLoadRequests are skipped.
    bool init(GxArray* loadRequests, GxSoundEngine* engine, GxScheduler* scheduler);
    // On the loader's thread.
    void main();

private:
    struct Request {
        int soundId;
        std::string filePath;
    };

    std::vector<Request> m_loadRequests;
    GxSoundEngine* m_soundEngine = nullptr;
    GxScheduler* m_scheduler = nullptr;
};

}  // namespace gx
