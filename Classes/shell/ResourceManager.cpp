#include "Classes/shell/ResourceManager.h"

#include "engine/GxDirector.h"

namespace {

ResourceManager* s_instance = nullptr;

}  // namespace

ResourceManager* ResourceManager::getInstance() {
    if (!s_instance) {
        s_instance = new ResourceManager();
    }
    return s_instance;
}

void ResourceManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

bool ResourceManager::preload(GAME_SCENE_NAME page, Completion onLoaded, const Extras& extras) {
    if (page == GAME_SCENE_NONE || (m_currentPage == GAME_SCENE_NONE && page != GAME_SCENE_FIRST_LOAD) ||
        page == m_currentPage) {
        return false;
    }
    bool idle = false;
    if (!m_busy.compare_exchange_strong(idle, true)) {
        return false;
    }
    m_loadingPage = page;
    m_pendingExtras = extras;
    m_completion = std::move(onLoaded);
    doLoadingDetach();
    return true;
}

void ResourceManager::doLoadingDetach() {
    if (m_synchronous) {
        finishLoading();
        return;
    }
    // The page being left keeps drawing until the main thread hears that the load is done.
    gx::GxDirector::sharedDirector()->performAfterDelay(
        [] {
            if (s_instance) {
                s_instance->finishLoading();
            }
        },
        0.0f);
}

void ResourceManager::finishLoading() {
    if (!m_busy) {
        return;
    }
    m_synchronous = false;
    m_currentPage = m_loadingPage;
    // The completion may start the next load, which replaces the stored one while this copy runs.
    const Completion completion = m_completion;
    m_busy = false;
    if (completion) {
        completion(m_currentPage);
    }
}
