#pragma once

#include <functional>
#include <set>

#include "Classes/base/ConfigSingleton.h"

// The explore draws' manager. A stand-in until the draws are built: it only fetches the explore data once
// per call ("User/GetExplore") and runs the caller's completion after a successful answer, without keeping
// the data (a failure gets the error popup, whose retry comes back here), and which free draws remain is
// set by hand. Main thread only.
class QuestManager : public ConfigSingleton<QuestManager> {
public:
    void requestQuestData(std::function<void()> done);

    // True when a free draw of the explore type (1, 2 or 3) remains today and its cool-down has passed.
    bool canQuestFree(int type) const { return m_freeTypes.count(type) > 0; }
    void setQuestFree(int type, bool free) {
        if (free) {
            m_freeTypes.insert(type);
        } else {
            m_freeTypes.erase(type);
        }
    }

private:
    std::set<int> m_freeTypes;
};
