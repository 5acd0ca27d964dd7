/*
 * Creates the one manager on first use, as a function-local static.
 */
#include "engine/services/GxScriptEngineManager.h"

namespace gx {

GxScriptEngineManager* GxScriptEngineManager::sharedManager() {
    static GxScriptEngineManager manager;
    return &manager;
}

}  // namespace gx
