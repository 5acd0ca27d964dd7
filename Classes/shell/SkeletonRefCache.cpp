/*
 * Shares parsed skeletons and their atlases between nodes through two maps with linked counts:
 * nodes count on a skeleton entry, and each skeleton entry counts once on its atlas. A request
 * goes through the lookup, reads what is missing and raises the count; the node's destructor later
 * comes back through the release path. Reaching zero frees nothing by itself, as an entry must
 * also carry the mark that a purge leaves. Skeleton data goes before the atlas it was read
 * against, and the background preload reads unlocked, then checks again before it inserts.
 */
#include "Classes/shell/SkeletonRefCache.h"

#include <thread>
#include <utility>

#include "Classes/shell/SkeletonHooks.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkeletonJson.h"

namespace {

// Guards only the pointer below, since a loader thread may ask for the instance too; the maps have
// their own mutex.
std::mutex s_instanceMutex;
SkeletonRefCache* s_instance = nullptr;

// An atlas whose pages may hold textures goes on the main thread, where texture counts change: at once
// there, else through the main thread's queue.
void disposeAtlas(std::unique_ptr<spine::spAtlas> atlas) {
    if (!atlas) {
        return;
    }
    gx::GxDirector* director = gx::GxDirector::sharedDirector();
    if (std::this_thread::get_id() == director->getMainThreadId()) {
        atlas.reset();
        return;
    }
    // The queued function empties the holder itself, so the atlas goes there whichever copy of the
    // function is destroyed last.
    auto holder = std::make_shared<std::unique_ptr<spine::spAtlas>>(std::move(atlas));
    director->performAfterDelay([holder] { holder->reset(); }, 0.0f);
}

}  // namespace

SkeletonRefCache* SkeletonRefCache::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        s_instance = new SkeletonRefCache();
    }
    return s_instance;
}

void SkeletonRefCache::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        return;
    }
    s_instance->purge();
    // Nodes that still use it give their references back to it as they go, which frees their data.
    if (s_instance->inUse()) {
        return;
    }
    delete s_instance;
    s_instance = nullptr;
}

SkeletonRefCache::SkeletonRefCache() = default;

// Data before the atlases it was read against.
SkeletonRefCache::~SkeletonRefCache() {
    // Cleared by hand because members are destroyed in reverse order of declaration, which would
    // take m_atlases first.
    m_skeletons.clear();
    m_atlases.clear();
}

// The common pair gives "Skeleton/common.json;SkeletonAtlas/common/skeleton.atlas", so one
// skeleton file read against two atlases makes two entries.
std::string SkeletonRefCache::keyOf(const std::string& skeletonFile, const std::string& atlasFile) {
    return skeletonFile + ";" + atlasFile;
}

spine::SkeletonRefAnimation* SkeletonRefCache::createAnimation(const std::string& skeletonFile,
                                                               const std::string& atlasFile) {
    const spine::spSkeletonData* data = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        data = loadLocked(skeletonFile, atlasFile);
        if (!data) {
            return nullptr;
        }
        // Counted under the same lock as the lookup, so no purge can free the data in between. The
        // lock ends before the node is made: a failing node calls release, which takes this
        // non-recursive mutex again.
        ++m_skeletons[keyOf(skeletonFile, atlasFile)].references;
    }
    // A node that fails gives its reference back as it goes.
    return spine::SkeletonRefAnimation::createWithData(*data, skeletonFile, atlasFile);
}

const spine::spSkeletonData* SkeletonRefCache::loadLocked(const std::string& skeletonFile,
                                                          const std::string& atlasFile) {
    const std::string key = keyOf(skeletonFile, atlasFile);
    const auto cached = m_skeletons.find(key);
    if (cached != m_skeletons.end()) {
        // A hit leaves an earlier purge's mark in place, so such an entry still goes with its last
        // user.
        return cached->second.data.get();
    }
    auto atlas = m_atlases.find(atlasFile);
    const bool madeAtlas = atlas == m_atlases.end();
    if (madeAtlas) {
        // With 0 the page textures are made at once on this thread, so nothing waits for another
        // thread while the lock is held.
        std::unique_ptr<spine::spAtlas> read =
            spine::spAtlas::createFromFile(atlasFile, 0, SkeletonHooks::get());
        if (!read) {
            return nullptr;
        }
        atlas = m_atlases.emplace(atlasFile, AtlasEntry{std::move(read), 0, false}).first;
    }
    spine::spSkeletonJson json(*atlas->second.atlas);
    std::unique_ptr<spine::spSkeletonData> data = json.readSkeletonDataFile(skeletonFile);
    if (!data) {
        // Only an atlas read by this call is taken out again; one that was cached before may have
        // other users.
        if (madeAtlas) {
            m_atlases.erase(atlas);
        }
        return nullptr;
    }
    // Counted once per skeleton entry, however many nodes come to use that entry.
    ++atlas->second.users;
    return m_skeletons.emplace(key, SkeletonEntry{std::move(data), atlasFile, 0, false})
        .first->second.data.get();
}

void SkeletonRefCache::release(const std::string& skeletonFile, const std::string& atlasFile) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto entry = m_skeletons.find(keyOf(skeletonFile, atlasFile));
    if (entry == m_skeletons.end()) {
        return;
    }
    SkeletonEntry& skeleton = entry->second;
    if (skeleton.references > 0) {
        --skeleton.references;
    }
    // With two nodes and a purge behind them, the first release takes 2 to 1 and stops here, and
    // the second reaches 0 and frees. Without the mark the entry stays at 0, ready for reuse.
    if (skeleton.references > 0 || !skeleton.purgeRequested) {
        return;
    }
    // Copied because the erase destroys the entry that holds the name.
    const std::string atlas = skeleton.atlasFile;
    m_skeletons.erase(entry);
    releaseAtlasLocked(atlas);
}

void SkeletonRefCache::releaseAtlasLocked(const std::string& atlasFile) {
    const auto entry = m_atlases.find(atlasFile);
    if (entry == m_atlases.end()) {
        return;
    }
    AtlasEntry& atlas = entry->second;
    if (atlas.users > 0) {
        --atlas.users;
    }
    if (atlas.users == 0 && atlas.purgeRequested) {
        // Moved out before the erase, so that on a worker thread the textures are still let go by
        // the main thread and the erase destroys only an empty pointer.
        disposeAtlas(std::move(atlas.atlas));
        m_atlases.erase(entry);
    }
}

void SkeletonRefCache::purge() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto entry = m_skeletons.begin(); entry != m_skeletons.end();) {
        entry->second.purgeRequested = true;
        if (entry->second.references > 0) {
            ++entry;
            continue;
        }
        const std::string atlas = entry->second.atlasFile;
        entry = m_skeletons.erase(entry);
        releaseAtlasLocked(atlas);
    }
    // Atlases come second, once the freed skeletons have lowered their counts: one shared by a
    // used and an unused skeleton drops from 2 to 1 and stays, marked.
    for (auto entry = m_atlases.begin(); entry != m_atlases.end();) {
        entry->second.purgeRequested = true;
        entry = entry->second.users == 0 ? m_atlases.erase(entry) : std::next(entry);
    }
}

void SkeletonRefCache::preloadCommon(bool threaded) {
    const std::string key = keyOf(kCommonSkeleton, kCommonAtlas);
    const spine::spAtlas* atlas = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_skeletons.count(key) > 0) {
            return;
        }
        const auto cached = m_atlases.find(kCommonAtlas);
        if (cached != m_atlases.end()) {
            // Counted now, so that no release frees it while the skeleton is read against it.
            ++cached->second.users;
            atlas = cached->second.atlas.get();
        }
    }
    // The files are read, and the textures waited for, without the lock.
    std::unique_ptr<spine::spAtlas> read;
    if (!atlas) {
        read = spine::spAtlas::createFromFile(kCommonAtlas, threaded ? 1 : 0, SkeletonHooks::get());
        if (!read) {
            return;
        }
        atlas = read.get();
    }
    spine::spSkeletonJson json(*atlas);
    std::unique_ptr<spine::spSkeletonData> data = json.readSkeletonDataFile(kCommonSkeleton);

    std::lock_guard<std::mutex> lock(m_mutex);
    // The main thread may have loaded the pair meanwhile: its copy stays.
    const bool loadedMeanwhile = m_skeletons.count(key) > 0 || (read && m_atlases.count(kCommonAtlas) > 0);
    if (!data || loadedMeanwhile) {
        // The data was read against the atlas released next, so it goes first.
        data.reset();
        if (read) {
            disposeAtlas(std::move(read));
        } else {
            // Gives back the count taken at the start, which frees the atlas if a purge marked it
            // during the read.
            releaseAtlasLocked(kCommonAtlas);
        }
        return;
    }
    if (read) {
        // Starts at 1 for the skeleton entry added below; with a cached atlas, the count taken at
        // the start serves for that.
        m_atlases.emplace(kCommonAtlas, AtlasEntry{std::move(read), 1, false});
    }
    // No node holds it yet, so a purge before the first createAnimation frees it again.
    m_skeletons.emplace(key, SkeletonEntry{std::move(data), kCommonAtlas, 0, false});
}

void SkeletonRefCache::cancelAsyncLoads() {
    // The waits are kept by SkeletonHooks for all atlases, not by this cache, so its mutex is not
    // needed.
    SkeletonHooks::cancelAsyncLoads();
}

void SkeletonRefCache::resumeAsyncLoads() {
    SkeletonHooks::resumeAsyncLoads();
}

std::optional<SkeletonRefCache::EntryState> SkeletonRefCache::getSkeletonEntry(
    const std::string& skeletonFile, const std::string& atlasFile) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto entry = m_skeletons.find(keyOf(skeletonFile, atlasFile));
    if (entry == m_skeletons.end()) {
        return std::nullopt;
    }
    return EntryState{entry->second.references, entry->second.purgeRequested};
}

std::optional<SkeletonRefCache::EntryState> SkeletonRefCache::getAtlasEntry(
    const std::string& atlasFile) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto entry = m_atlases.find(atlasFile);
    if (entry == m_atlases.end()) {
        return std::nullopt;
    }
    return EntryState{entry->second.users, entry->second.purgeRequested};
}

bool SkeletonRefCache::inUse() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Means "used by a node" only just after a purge, which removes the entries with no
    // references; at other times unused ones count too.
    return !m_skeletons.empty();
}
