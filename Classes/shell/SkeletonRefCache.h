#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace spine {
class SkeletonRefAnimation;
class spAtlas;
class spSkeletonData;
}  // namespace spine

// The battle's shared skeleton data and atlases: one copy of each skeleton file (keyed by its file and
// its atlas) and of each atlas, counted by their users, so many sprites of one kind cost one read. Nothing
// is freed until the resource loader asks for a purge: what nobody uses then goes at once, the rest when
// its last user goes.
//
// The main thread does everything but preloadCommon, which the loader may run on a worker thread while
// the loading page shows; that worker reads the files itself and has the main thread make the page
// textures, waiting for them without holding the cache's lock. One mutex guards the maps. A skeleton or
// atlas that fails to load leaves no entry and no count.
class SkeletonRefCache {
public:
    static constexpr const char* kCommonSkeleton = "Skeleton/common.json";
    static constexpr const char* kCommonAtlas = "SkeletonAtlas/common/skeleton.atlas";

    // What an entry holds: its users (skeleton nodes for a skeleton, skeleton entries for an atlas) and
    // whether a purge found it in use.
    struct EntryState {
        int count = 0;
        bool purgeRequested = false;
    };

    static SkeletonRefCache* getInstance();
    // Purges, and lets the cache go unless a skeleton node still uses some of it (the cache then stays,
    // so that node's data goes with it). Tests start each case from a fresh cache; the game keeps its one.
    static void destroyInstance();

    // A new skeleton node over the pair's data, read (with its atlas) on first use; autoreleased, or null
    // when either file cannot be read. Main thread.
    spine::SkeletonRefAnimation* createAnimation(const std::string& skeletonFile,
                                                 const std::string& atlasFile);
    // Gives back one node's reference; a key the cache does not hold changes nothing. Main thread.
    void release(const std::string& skeletonFile, const std::string& atlasFile);
    // Frees every entry nobody uses and marks the others to go with their last user. Main thread.
    void purge();
    // Reads the common skeleton and its atlas into the cache without taking a reference; nothing when
    // they are there. threaded: called from a worker thread, whose page textures the main thread makes.
    void preloadCommon(bool threaded);

    // A worker waiting for the main thread to make a page texture is let go, its page without texture,
    // and later ones do not wait, until resumeAsyncLoads. Main thread.
    void cancelAsyncLoads();
    void resumeAsyncLoads();

    // The entries as they stand, for tests; none when the cache holds no such entry.
    std::optional<EntryState> getSkeletonEntry(const std::string& skeletonFile,
                                               const std::string& atlasFile) const;
    std::optional<EntryState> getAtlasEntry(const std::string& atlasFile) const;

private:
    struct AtlasEntry {
        std::unique_ptr<spine::spAtlas> atlas;
        int users = 0;
        bool purgeRequested = false;
    };
    struct SkeletonEntry {
        std::unique_ptr<spine::spSkeletonData> data;
        std::string atlasFile;
        int references = 0;
        bool purgeRequested = false;
    };

    SkeletonRefCache();
    ~SkeletonRefCache();

    static std::string keyOf(const std::string& skeletonFile, const std::string& atlasFile);
    // The data of the pair, read against its atlas when it is not cached; null, leaving no entry, when
    // either cannot be read. The caller holds the lock.
    const spine::spSkeletonData* loadLocked(const std::string& skeletonFile, const std::string& atlasFile);
    // One skeleton entry less reads against the atlas; frees it when that was its last user and a purge
    // asked for it. The caller holds the lock.
    void releaseAtlasLocked(const std::string& atlasFile);
    // Whether any skeleton node still uses some entry.
    bool inUse() const;

    mutable std::mutex m_mutex;
    std::map<std::string, SkeletonEntry> m_skeletons;
    std::map<std::string, AtlasEntry> m_atlases;
};
