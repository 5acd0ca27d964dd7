#include "Classes/battle/BattleScriptStore.h"

namespace {

// Stage 10000: the opening hand of seven cards, the army's 6624 hit points, three enemies with their
// countdowns, no assist players and no bonus pool.
constexpr const char* kBattleCreated =
    "10000#120010,110015,2,0$120012,110015,2,0$110012,110012,4,0$110015,110015,7,0$120008,110012,9,0$"
    "120002,110012,11,0$120002,110012,1,0#6624#1000001#1000002#1000003#3#2#3#0,0,0#0";

// The five turns. Each names the hand and the cards it plays, then every card's attack and hit, the cards
// drawn, the countdowns that change and everyone's hit points; the enemies never strike, so the army keeps
// its 6624.
//
// A pair of twos on the front enemy, which falls.
constexpr const char* kTurnPair =
    "|6#1#120010,110015,2,0$120012,110015,2,0"
    "|22#120010#1#2#0|1#120010,2#0,1,0,85#55"
    "|22#120012#1#2#0|1#120012,2#0,1,0,85#0"
    "|2#120008,110012,4|2#120009,110005,4"
    "|4#1#3#1|4#2#1#1"
    "|9#0#350#120#6624";
// Three fours fell the other two: the second wave comes.
constexpr const char* kTurnThree =
    "|6#6#110012,110012,4,0$120008,110012,4,0$120009,110005,4,0"
    "|22#110012#1#4#0|1#110012,4#0,1,1,232#90"
    "|22#120008#1#4#0|1#120008,4#0,1,1,132#0"
    "|22#120009#1#4#0|1#120009,4#0,1,2,132#0"
    "|2#110012,110012,4|2#120008,110012,5|2#120009,110005,6"
    "|9#0#0#0#6624"
    "|7#1#1000004#1000005#1000006#5#10#8#0";
// Four to seven on the second wave's front enemy.
constexpr const char* kTurnRunOfFour =
    "|6#4#110012,110012,4,0$120008,110012,5,0$120009,110005,6,0$110015,110015,7,0"
    "|22#110012#1#4#0|1#110012,4#0,1,0,331#469"
    "|22#110015#1#7#0|1#110015,7#0,1,0,289#180"
    "|22#120009#1#6#0|1#120009,6#0,1,0,168#12"
    "|22#120008#1#5#0|1#120008,5#0,1,0,168#0"
    "|2#120007,110012,5|2#120009,110005,6|2#110012,110012,7|2#120007,110015,8"
    "|4#1#6#2|4#2#4#1"
    "|9#0#18000#1000#6624";
// Five to nine on the rear enemy.
constexpr const char* kTurnRunOfFive =
    "|6#8#120007,110015,5,0$120009,110005,6,0$110012,110012,7,0$120007,110015,8,0$120008,110012,9,0"
    "|22#110012#1#7#0|1#110012,7#0,1,2,289#631"
    "|22#120008#1#9#0|1#120008,9#0,1,2,240#391"
    "|22#120007#1#8#0|1#120007,8#0,1,2,170#221"
    "|22#120007#1#5#0|1#120007,5#0,1,2,170#51"
    "|22#120009#1#6#0|1#120009,6#0,1,2,240#0"
    "|2#110012,110012,4|2#120008,110012,8|2#120002,110012,10|2#120002,110012,12|2#110015,110015,13"
    "|4#1#1#2"
    "|9#0#18000#0#6624";
// The ace with ten to king on the boss: the battle is won.
constexpr const char* kTurnRoyal =
    "|6#20#120002,110002,1,0$120002,110002,10,0$120002,110001,11,0$120002,110002,12,0$110015,110015,13,0"
    "|22#110015#1#13#0|1#110015,13#0,1,1,5460#12540"
    "|22#120002#1#11#0|1#120002,11#0,1,1,3600#8940"
    "|22#120002#1#1#0|1#120002,1#0,1,1,3600#5340"
    "|22#120002#1#10#0|1#120002,10#0,1,1,3600#1740"
    "|22#120002#1#12#0|1#120002,12#0,1,1,3600#0"
    "|2#120002,110001,13|2#120002,110001,8|2#120002,110001,6|2#120002,110001,13|2#120002,110002,1"
    "|9#0#0#0#6624"
    "|10#10000";

}  // namespace

BattleScriptStore::BattleScriptStore() {
    m_replies[kCreateReply] = kBattleCreated;
    m_replies[kFirstTurnReply] = kTurnPair;
    m_replies[kFirstTurnReply + 1] = kTurnThree;
    m_replies[kFirstTurnReply + 2] = kTurnRunOfFour;
    m_replies[kFirstTurnReply + 3] = kTurnRunOfFive;
    m_replies[kLastTurnReply] = kTurnRoyal;
    // The end: a victory that credits nothing.
    m_replies[kEndReply] = "0";
}

std::string BattleScriptStore::nextReply() {
    // A call past the script finds its place empty, as the script leaves it.
    return m_replies[m_cursor++];
}

std::string BattleScriptStore::peekReply() const {
    const auto found = m_replies.find(m_cursor);
    return found != m_replies.end() ? found->second : std::string();
}
