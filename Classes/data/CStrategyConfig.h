#pragma once

#include <string>
#include <vector>

#include "Classes/data/ConfigSingleton.h"

// The player's counsellor and the strategies in its slots. A stand-in until the strategy configuration is
// built: it only writes down the changes the server accepted, in order.
class CStrategyConfig : public ConfigSingleton<CStrategyConfig> {
public:
    // The server accepted a new counsellor.
    void changeCounselor(int counselorId);
    // The server accepted new strategies: a setup entry, the counsellor's id and then each slot's strategy
    // id, joined by ",".
    void changeStrategy(const std::string& entry);

    // Every call above, in order, as "changeStrategy(7,11,0,12)".
    const std::vector<std::string>& getRecordedCalls() const { return m_calls; }

private:
    std::vector<std::string> m_calls;
};
