#pragma once

namespace gx {

class GxNotificationCenter;

// What the engine would ask of a bound script engine. No script engine is bound in this system.
class GxScriptEngineProtocol {
public:
    virtual ~GxScriptEngineProtocol() = default;
    virtual void removeScriptHandler(int handler) = 0;
    virtual int executeNotificationEvent(GxNotificationCenter* center, const char* name) = 0;
};

// Holds the bound script engine, which is always null here: every engine path into a script engine is
// taken only for a non-zero script handler and finds none.
class GxScriptEngineManager {
public:
    static GxScriptEngineManager* sharedManager();
    GxScriptEngineProtocol* getScriptEngine() const { return m_scriptEngine; }

private:
    GxScriptEngineManager() = default;

    GxScriptEngineProtocol* m_scriptEngine = nullptr;
};

}  // namespace gx
