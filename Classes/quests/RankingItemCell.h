#pragma once

#include <string>
#include <vector>

#include "engine/nodes/GxLayer.h"

// One rank tier of the merit ranking rewards: the rank's frame and badge (their own for ranks 1 to 3, a
// shared pair for any other), "第N名奖励" and the tier's rewards from x 395, 100 points apart. Row text:
// "rank^item,count$item,count...". Main thread only.
class RankingItemCell : public gx::GxLayer {
public:
    // Null for an empty row or one without "^" (logged); a reward without "," or of an unknown item is left
    // out.
    static RankingItemCell* create(const std::string& row);

    int getRank() const { return m_rank; }
    const std::string& getFramePicture() const { return m_framePicture; }
    const std::string& getBadgePicture() const { return m_badgePicture; }
    // The reward icons shown, left to right.
    const std::vector<gx::GxNode*>& getIcons() const { return m_icons; }

private:
    RankingItemCell() = default;
    bool init(const std::string& row);

    std::vector<std::string> m_fields;
    std::vector<std::string> m_rewards;
    int m_rank = 0;
    std::string m_framePicture;
    std::string m_badgePicture;
    std::vector<gx::GxNode*> m_icons;
};
