#pragma once

#include "engine/base/GxObject.h"

// The tutorial's one manager. A stand-in until the tutorial is built: it only counts the times it was
// asked to start the next chapter and keeps the enabled flag. Main thread only.
class GameGuideManager : public gx::GxObject {
public:
    static GameGuideManager* getInstance();
    // Tests start each case from a fresh manager; the game keeps its one for the whole run.
    static void destroyInstance();

    // The process-wide switch of the tutorial (on when the process starts); callable before the manager
    // exists, and kept when it goes.
    static void setEnabled(bool enabled);
    static bool isEnabled();

    // Returning to the town's bottom window may start the next tutorial chapter.
    void startGuide() { ++m_startGuideCount; }
    int getStartGuideCount() const { return m_startGuideCount; }

private:
    GameGuideManager() = default;

    int m_startGuideCount = 0;
};
