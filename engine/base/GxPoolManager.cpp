#include "engine/base/GxPoolManager.h"

#include <cstddef>

namespace gx {

namespace {
GxPoolManager* g_sharedPoolManager = nullptr;
}

GxPoolManager* GxPoolManager::sharedPoolManager() {
    if (!g_sharedPoolManager) {
        g_sharedPoolManager = new GxPoolManager();
    }
    return g_sharedPoolManager;
}

void GxPoolManager::purgePoolManager() {
    // Destructors run while the pools are cleared may still look for their entries, so the manager
    // stays the shared one until it is gone.
    delete g_sharedPoolManager;
    g_sharedPoolManager = nullptr;
}

GxPoolManager::~GxPoolManager() {
    // A destructor run by a clear may autorelease again, into the current pool: the pools are cleared
    // until all stay empty, so releasing them runs no destructor and never pushes a pool mid-walk.
    for (bool drained = false; !drained;) {
        drained = true;
        for (GxAutoreleasePool* pool : m_poolStack) {
            if (pool->count() > 0) {
                pool->clear();
                drained = false;
            }
        }
    }
    m_currentPool = nullptr;
    for (auto it = m_poolStack.rbegin(); it != m_poolStack.rend(); ++it) {
        (*it)->release();
    }
    m_poolStack.clear();
}

void GxPoolManager::push() {
    auto* pool = new GxAutoreleasePool();
    m_currentPool = pool;
    m_poolStack.push_back(pool);
}

void GxPoolManager::pop() {
    if (!m_currentPool) {
        return;
    }
    const size_t pools = m_poolStack.size();
    m_currentPool->clear();
    if (pools > 1) {
        GxAutoreleasePool* top = m_poolStack.back();
        m_poolStack.pop_back();
        m_currentPool = m_poolStack[pools - 2];
        top->release();
    }
}

void GxPoolManager::addObject(GxObject* object) {
    if (!m_currentPool) {
        push();
    }
    m_currentPool->addObject(object);
}

void GxPoolManager::removeObject(GxObject* object) {
    unsigned int left = object->getAutoreleaseCount();
    if (m_currentPool) {
        left = m_currentPool->removeObject(object, left);
    }
    // Entries made before a newer pool was pushed sit lower in the stack.
    for (auto it = m_poolStack.rbegin(); left > 0 && it != m_poolStack.rend(); ++it) {
        if (*it != m_currentPool) {
            left = (*it)->removeObject(object, left);
        }
    }
}

}  // namespace gx
