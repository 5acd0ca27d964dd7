#pragma once

#include <mutex>
#include <thread>
#include <vector>

// The shared skeleton data and atlases of the battle, counted by their users. A stand-in until the
// skeleton sprites are built: it loads nothing and only records the purges and common-skeleton preloads
// the resource loader asks for. The preload may run on a loader thread, so the record is locked.
class SkeletonRefCache {
public:
    // One call of preloadCommon.
    struct CommonPreload {
        bool threaded;
        std::thread::id thread;
    };

    static SkeletonRefCache* getInstance();
    // Tests start each case from a fresh cache; the game keeps its one for the whole run.
    static void destroyInstance();

    // Frees what no skeleton uses and marks the rest to go with its last user.
    void purge();
    // Loads the common skeleton; threaded when called off the main thread, whose atlas textures are then
    // made on the main thread while the caller waits.
    void preloadCommon(bool threaded);

    int getPurgeCount() const;
    std::vector<CommonPreload> getCommonPreloads() const;

private:
    SkeletonRefCache() = default;

    mutable std::mutex m_mutex;
    int m_purgeCount = 0;
    std::vector<CommonPreload> m_commonPreloads;
};
