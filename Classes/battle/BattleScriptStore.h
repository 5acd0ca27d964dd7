#pragma once

#include <map>
#include <string>

#include "Classes/base/ConfigSingleton.h"

// The canned replies of the scripted first battle (stage 10000), served one after the other in place of
// the server's: the battle's creation (reply 0), its five turns (1 to 5) and its end (6, "0"). The script
// decides the whole battle: the hand, what each thrown hand does, enemies that never strike and a victory
// in the fifth turn, whatever the player throws. Main thread only.
class BattleScriptStore : public ConfigSingleton<BattleScriptStore> {
public:
    static constexpr int kCreateReply = 0;
    static constexpr int kFirstTurnReply = 1;
    static constexpr int kLastTurnReply = 5;
    static constexpr int kEndReply = 6;

    BattleScriptStore();

    // The reply at the cursor, which then moves on; past the end of the script an empty text.
    std::string nextReply();
    // Back to the creation: a first battle started again plays the script from its start.
    void rewind() { m_cursor = kCreateReply; }
    // The index of the reply served next.
    int getCursor() const { return m_cursor; }
    // The reply served next, which stays to be served ("" past the end of the script).
    std::string peekReply() const;

private:
    std::map<int, std::string> m_replies;
    int m_cursor = kCreateReply;
};
