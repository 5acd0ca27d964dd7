#pragma once

#include <functional>

// The explore draws' manager. A stand-in until the draws are built: it only fetches the explore data once
// per call ("User/GetExplore") and runs the caller's completion after a successful answer, without keeping
// the data. A failure gets the error popup, whose retry comes back here. Main thread only.
class QuestManager {
public:
    static QuestManager* getInstance();

    void requestQuestData(std::function<void()> done);

private:
    QuestManager() = default;
};
