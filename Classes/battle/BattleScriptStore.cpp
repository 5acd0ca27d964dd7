#include "Classes/battle/BattleScriptStore.h"

namespace {

// Stage 10000: the opening hand of seven cards, the army's 6624 hit points, three enemies with their
// countdowns, no assist players and no bonus pool.
constexpr const char* kBattleCreated =
    "10000#120010,110015,2,0$120012,110015,2,0$110012,110012,4,0$110015,110015,7,0$120008,110012,9,0$"
    "120002,110012,11,0$120002,110012,1,0#6624#1000001#1000002#1000003#3#2#3#0,0,0#0";

}  // namespace

BattleScriptStore::BattleScriptStore() {
    m_replies[0] = kBattleCreated;
    // The end: a victory that credits nothing.
    m_replies[kEndReply] = "0";
}

std::string BattleScriptStore::nextReply() {
    // A call past the script finds its place empty, as the script leaves it.
    return m_replies[m_cursor++];
}
