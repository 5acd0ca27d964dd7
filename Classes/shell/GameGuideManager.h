#pragma once

#include <string>
#include <vector>

#include "engine/base/GxObject.h"

// The tutorial's one manager. A stand-in until the tutorial is built: it only counts the times it was
// asked to start the next chapter and writes down the triggers screens report. Main thread only.
class GameGuideManager : public gx::GxObject {
public:
    static GameGuideManager* getInstance();
    // Tests start each case from a fresh manager; the game keeps its one for the whole run.
    static void destroyInstance();

    // Returning to the town's bottom window may start the next tutorial chapter.
    void startGuide() { ++m_startGuideCount; }
    int getStartGuideCount() const { return m_startGuideCount; }

    // A screen reports what the player did ("select": a building or button was chosen), which may move
    // the tutorial on.
    void trigger(const std::string& name) { m_triggers.push_back(name); }
    const std::vector<std::string>& getTriggers() const { return m_triggers; }

private:
    GameGuideManager() = default;

    int m_startGuideCount = 0;
    std::vector<std::string> m_triggers;
};
