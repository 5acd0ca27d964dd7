#include "Classes/data/CStrategyConfig.h"

void CStrategyConfig::changeCounselor(int counselorId) {
    m_calls.push_back("changeCounselor(" + std::to_string(counselorId) + ")");
}

void CStrategyConfig::changeStrategy(const std::string& entry) {
    m_calls.push_back("changeStrategy(" + entry + ")");
}
