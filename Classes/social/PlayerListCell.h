#pragma once

#include <string>

#include "engine/nodes/GxNode.h"

class OtherPlayerInfo;

namespace gx {
class GxLabelTTF;
class GxSprite;
}  // namespace gx

// A player's row in the lists of players, SocialWindowParts::kRowWidth x kRowHeight, origin at its bottom
// left: head, name on its plate, level badge, power and the time since the last login. A row scrolled out
// of sight is given the next player to show, which draws only what differs. Main thread only.
class PlayerListCell : public gx::GxNode {
public:
    // The friends' and the search results' layout, and the strangers' (a wider plate, the name growing
    // from its left end).
    enum Layout { kListRow, kStrangerRow };

    static PlayerListCell* create(Layout layout);

    // Shows the player as a row made for him would.
    void setPlayer(const OtherPlayerInfo& player);

    int getPlayerId() const { return m_playerId; }

private:
    PlayerListCell() = default;
    bool init(Layout layout);

    int m_playerId = 0;
    gx::GxSprite* m_head = nullptr;
    gx::GxLabelTTF* m_nameShadow = nullptr;
    gx::GxLabelTTF* m_name = nullptr;
    gx::GxLabelTTF* m_level = nullptr;
    gx::GxLabelTTF* m_power = nullptr;
    gx::GxLabelTTF* m_lastLogin = nullptr;
    std::string m_lastLoginText;
};
