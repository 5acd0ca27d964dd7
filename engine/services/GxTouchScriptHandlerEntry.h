/*
 * Joins a script handler, kept by the base class, with touch settings that are fixed at creation
 * and only read afterwards.
 */
#pragma once

#include "engine/services/GxScriptHandlerEntry.h"

namespace gx {

// A layer's script touch registration.
class GxTouchScriptHandlerEntry : public GxScriptHandlerEntry {
public:
    static GxTouchScriptHandlerEntry* create(int handler, bool multiTouches, int priority,
                                             bool swallowsTouches);

    bool isMultiTouches() const { return m_multiTouches; }
    int getPriority() const { return m_priority; }
    bool getSwallowsTouches() const { return m_swallowsTouches; }

private:
    // Private, so entries come from create and are already in the autorelease pool.
    GxTouchScriptHandlerEntry(int handler, bool multiTouches, int priority, bool swallowsTouches);

    bool m_multiTouches;
    int m_priority;
    bool m_swallowsTouches;
};

}  // namespace gx
