#pragma once

#include <map>
#include <string>

#include "Classes/base/ConfigSingleton.h"

// The canned replies of the scripted first battle (stage 10000), served one after the other in place of
// the server's. A stand-in until the script is built: it holds the battle's creation (reply 0), its end
// (reply 6, "0") and the replies tests set; a reply it lacks is served as the empty text.
class BattleScriptStore : public ConfigSingleton<BattleScriptStore> {
public:
    static constexpr int kEndReply = 6;

    BattleScriptStore();

    // The reply at the cursor, which then moves on; it never goes back.
    std::string nextReply();
    void setReply(int index, std::string reply) { m_replies[index] = std::move(reply); }

private:
    std::map<int, std::string> m_replies;
    int m_cursor = 0;
};
