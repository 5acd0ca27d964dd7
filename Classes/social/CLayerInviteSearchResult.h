#pragma once

#include <string>
#include <vector>

#include "Classes/social/PlayerListWindow.h"

// "查找结果": the players a search found, shown once every profile the server knows is cached (checked
// every 0.5 s until then; players it does not know are left out, logged). A row opens the player's profile
// with "添加好友", the invitation. Modal; pops in. Main thread only.
class CLayerInviteSearchResult : public PlayerListWindow {
public:
    // The window factory. args, a GxString: "1%" (found by name) or "2%" (by id), then the ids joined by
    // ",". Null for another argument.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    const std::vector<int>& getIds() const { return m_ids; }

protected:
    std::vector<int> listedIds() const override { return m_ids; }

private:
    CLayerInviteSearchResult() = default;
    bool initWithArgs(gx::GxObject* args, int touchPriority);

    std::vector<int> m_ids;
};
