#pragma once

#include <vector>

#include "engine/base/GxAutoreleasePool.h"

namespace gx {

// The stack of autorelease pools. The director pushes one at start-up and pops after every frame; the
// bottom pool is only ever cleared, never removed, by pop.
class GxPoolManager {
public:
    static GxPoolManager* sharedPoolManager();
    static void purgePoolManager();

    ~GxPoolManager();

    void push();
    void pop();
    void addObject(GxObject* object);
    void removeObject(GxObject* object);

    GxAutoreleasePool* getCurrentPool() const { return m_currentPool; }
    unsigned int poolCount() const { return static_cast<unsigned int>(m_poolStack.size()); }

private:
    GxPoolManager() = default;

    std::vector<GxAutoreleasePool*> m_poolStack;  // owns one reference to each pool
    GxAutoreleasePool* m_currentPool = nullptr;
};

}  // namespace gx
