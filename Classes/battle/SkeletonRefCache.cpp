/*
 * Counts purges and logs common preloads under one mutex, in a single instance made on first use.
 */
#include "Classes/battle/SkeletonRefCache.h"

namespace {

SkeletonRefCache* s_instance = nullptr;

}  // namespace

SkeletonRefCache* SkeletonRefCache::getInstance() {
    if (!s_instance) {
        s_instance = new SkeletonRefCache();
    }
    return s_instance;
}

void SkeletonRefCache::destroyInstance() {
    delete s_instance;
    // Cleared so that the next getInstance makes a new cache.
    s_instance = nullptr;
}

void SkeletonRefCache::purge() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_purgeCount;
}

void SkeletonRefCache::preloadCommon(bool threaded) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The id is the calling thread's, recorded independently of the flag.
    m_commonPreloads.push_back(CommonPreload{threaded, std::this_thread::get_id()});
}

int SkeletonRefCache::getPurgeCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_purgeCount;
}

std::vector<SkeletonRefCache::CommonPreload> SkeletonRefCache::getCommonPreloads() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copy is made under the lock, so callers can read it without locking.
    return m_commonPreloads;
}
