/*
 * Numbers script handler entries as they are built and, on destruction, hands a non-zero handler
 * back to the bound engine, if there is one.
 */
#include "engine/services/GxScriptHandlerEntry.h"

#include "engine/services/GxScriptEngineManager.h"

namespace gx {

namespace {
// Incremented before use, so 0 is never given out.
int s_lastEntryId = 0;
}  // namespace

GxScriptHandlerEntry::GxScriptHandlerEntry(int handler) : m_handler(handler), m_entryId(++s_lastEntryId) {}

GxScriptHandlerEntry::~GxScriptHandlerEntry() {
    if (m_handler != 0) {
        if (GxScriptEngineProtocol* engine = GxScriptEngineManager::sharedManager()->getScriptEngine()) {
            engine->removeScriptHandler(m_handler);
        }
        m_handler = 0;
    }
}

}  // namespace gx
