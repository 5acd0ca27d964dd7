#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

struct GeneralInfo;

namespace gx {
class GxNode;
class GxSprite;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// The training side menu's "星级提升": the stars a general will have (the one to gain pulsing, six places
// in all), his attack, defence and life now and after the break-through, the fragments it takes and the
// "提升" button. At rarity 6 the six stars stand still under "稀有度" with "已达稀有度上限". The button
// glows, once at creation, while the bag holds the fragments and the rarity can rise. Built whole at
// creation; it takes no touch itself, its button does at the dialog's priority - 100. Main thread only.
class CDBreakLayer : public gx::GxLayer {
public:
    static constexpr int kStarPlaces = 6;

    // Null (logged) for a general without a record.
    static CDBreakLayer* create(int generalId, int touchPriority);
    bool init(int generalId, int touchPriority);

    // The button: at the top rarity "已达稀有度上限" and nothing sent; with too few fragments the
    // fragment's name and "数量不足"; otherwise GeneralInfoManager::requestRarityUp.
    void onBreak(gx::GxObject* sender, unsigned int controlEvent);

    gx::extension::GxControlButton* getButton() const { return m_button; }
    // Null when the glow's sheet has no frame.
    gx::GxSprite* getGlow() const { return m_glow; }
    // The star places, place i at (29 i, 0).
    gx::GxNode* getStarRow() const { return m_starRow; }

private:
    void addStars(int lit, int pulsing);
    void addRaisableRows();
    void addTopRows();

    int m_touchPriority = 0;
    int m_generalId = 0;
    const GeneralInfo* m_info = nullptr;
    std::string m_fragmentName;
    gx::GxNode* m_starRow = nullptr;
    gx::extension::GxControlButton* m_button = nullptr;
    gx::GxSprite* m_glow = nullptr;
};
