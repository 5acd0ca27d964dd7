#pragma once

#include "engine/base/GxObject.h"

// The tutorial's one manager. A stand-in until the tutorial is built: it only counts the times it was
// asked to start the next chapter. Main thread only.
class GameGuideManager : public gx::GxObject {
public:
    static GameGuideManager* getInstance();
    // Tests start each case from a fresh manager; the game keeps its one for the whole run.
    static void destroyInstance();

    // Returning to the town's bottom window may start the next tutorial chapter.
    void startGuide() { ++m_startGuideCount; }
    int getStartGuideCount() const { return m_startGuideCount; }

private:
    GameGuideManager() = default;

    int m_startGuideCount = 0;
};
