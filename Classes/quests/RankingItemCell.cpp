/*
 * Parses one reward tier's text and lays out its row: plate, reward icons, badge and title. init
 * splits the text in stages, first at "^", then "$", then ",", and refuses the row or skips a
 * single reward when a piece is missing. The pictures are picked from the rank before the views
 * are added.
 */
#include "Classes/quests/RankingItemCell.h"

#include "Classes/base/TextUtils.h"
#include "Classes/quests/EventDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/base/GxLog.h"

namespace {

const gx::GxSize kFrameSize(693.0f, 107.0f);
constexpr float kFirstRewardX = 395.0f;
constexpr float kRewardStep = 100.0f;
constexpr float kRewardY = 52.5f;

// Ranks 1 to 3 have pictures of their own; every other rank shares the last.
std::string rankPicture(const char* stem, int rank, const char* shared) {
    // Rank 2 with the frame stem gives "huo_dong_pai_ming_bei_2.png"; rank 0 or 4 gives the shared
    // name.
    return rank >= 1 && rank <= 3 ? std::string(stem) + intToString(rank) + ".png" : std::string(shared);
}

}  // namespace

RankingItemCell* RankingItemCell::create(const std::string& row) {
    auto* cell = new RankingItemCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(row));
}

bool RankingItemCell::init(const std::string& row) {
    if (row.empty() || !GxLayer::init()) {
        return false;
    }
    // "1^5,10$6,2" splits into rank "1" and the rewards "5,10" and "6,2".
    m_fields = splitString(row, "^");
    if (m_fields.size() < 2) {
        gx::GxLog("ranking rewards: a tier without \"^\" is skipped: %s", row.c_str());
        return false;
    }
    m_rank = stringToInt(m_fields[0]);
    m_rewards = splitString(m_fields[1], "$");
    m_framePicture = rankPicture("huo_dong_pai_ming_bei_", m_rank, "xuan_guan_bei_jing.png");
    m_badgePicture = rankPicture("huo_dong_pai_ming_xiao_", m_rank, "huo_dong_pai_ming_xiao_4.png");
    EventDialog::addRowPlate(this, m_framePicture.c_str(), kFrameSize);
    for (const std::string& reward : m_rewards) {
        const std::vector<std::string> parts = splitString(reward, ",");
        if (parts.size() < 2) {
            gx::GxLog("ranking rewards: a reward without \",\" is skipped: %s", reward.c_str());
            continue;
        }
        // Counted by the icons already added, not by the reward's place in the text, so a skipped
        // reward leaves no gap: the third icon shown stands at 395 + 200 = 595.
        const gx::GxPoint at(kFirstRewardX + kRewardStep * static_cast<float>(m_icons.size()), kRewardY);
        if (gx::GxNode* icon =
                EventDialog::addItemIcon(this, stringToInt(parts[0]), stringToInt(parts[1]), at)) {
            m_icons.push_back(icon);
        }
    }
    CommonUtils::addStretched(this, m_badgePicture.c_str(), gx::GxPoint(140.0f, 2.0f),
                              gx::GxSize(285.0f, 45.0f), gx::GxPoint(180.0f, 53.5f));
    DialogParts::addShadowed(this, "第" + intToString(m_rank) + "名奖励", 30.0f, gx::GxSize(250.0f, 40.0f),
                             gx::kGxTextAlignmentLeft, DialogParts::kWhite, gx::GxPoint(210.0f, 54.5f), 2.0f,
                             0, EventDialog::kFontName);
    return true;
}
