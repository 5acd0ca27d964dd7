/*
 * Builds autoreleased touch entries: the handler goes to the base class, which numbers the entry,
 * and the touch settings are stored here unchanged.
 */
#include "engine/services/GxTouchScriptHandlerEntry.h"

namespace gx {

GxTouchScriptHandlerEntry* GxTouchScriptHandlerEntry::create(int handler, bool multiTouches, int priority,
                                                             bool swallowsTouches) {
    auto* entry = new GxTouchScriptHandlerEntry(handler, multiTouches, priority, swallowsTouches);
    // The caller gets no reference of its own and must retain the entry to keep it.
    entry->autorelease();
    return entry;
}

GxTouchScriptHandlerEntry::GxTouchScriptHandlerEntry(int handler, bool multiTouches, int priority,
                                                     bool swallowsTouches)
    : GxScriptHandlerEntry(handler),
      m_multiTouches(multiTouches),
      m_priority(priority),
      m_swallowsTouches(swallowsTouches) {}

}  // namespace gx
