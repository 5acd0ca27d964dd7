#include "Classes/data/CStrategyConfig.h"

CStrategyConfig* CStrategyConfig::getInstance() {
    static CStrategyConfig* const instance = new CStrategyConfig();
    return instance;
}

void CStrategyConfig::getEquippedStrategies(std::vector<int>& out) const {
    for (const int id : m_slots) {
        if (id != 0) {
            out.push_back(id);
        }
    }
}
