#pragma once

#include <climits>
#include <string>
#include <vector>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelBMFont;
class GxSprite;
}  // namespace gx

// The account's level-up window: the old and the new level, the stamina cap and the stamina, the training
// cap before and after, and the feature the new level opens. It shows the level-up the account record
// keeps (DB_User::takeLevelUpInfo), which it takes once: a second window for the same level-up shows
// zeros. Its openers add it as a plain child of the current page's node, after a won battle, a sweep or a
// handed-in task.
//
// It plays for about 2.6 s, swallowing every touch, and a tap afterwards closes it: it posts
// "levelUp_window_close" and, on the battle page, leaves the battle (BattleScreenAccess::leaveBattle).
// Elsewhere it only goes. Main thread only.
class CLayerBattleEndLevelUp : public gx::GxLayer {
public:
    // Beside the battle screen's own, ahead of every window of a stack.
    static constexpr int kTouchPriority = INT_MIN + 3;
    static constexpr const char* kCloseNotification = "levelUp_window_close";
    // Shown for a level that opens none of the features named.
    static constexpr const char* kNoFeature = "无";

    // Null when the layer cannot be made.
    static CLayerBattleEndLevelUp* create();

    bool init() override;
    void onEnter() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override {}

    // The name of the feature of ids 1 to 3 that opens at the level (the highest id when several do);
    // "无" when none does.
    static std::string featureOpeningAt(int level);

    int getOldLevel() const { return m_oldLevel; }
    int getNewLevel() const { return m_newLevel; }
    int getOldMaxPower() const { return m_oldMaxPower; }
    int getNewMaxPower() const { return m_newMaxPower; }
    int getOldPower() const { return m_oldPower; }
    int getNewPower() const { return m_newPower; }
    const std::string& getFeatureText() const { return m_featureText; }
    bool isClosable() const { return m_closable; }
    // The panel's rows, top first: each row's nodes (title, old value, arrow, new value, separator; the last
    // row its title and the feature).
    const std::vector<std::vector<gx::GxNode*>>& getRows() const { return m_rows; }
    // The arrow frames shown now, left to right: 1 to 3 each, 0 where none shows.
    std::vector<int> getShownArrowFrames() const;

private:
    CLayerBattleEndLevelUp() = default;

    void buildLayout();
    void addPanel();
    void addRow(const char* title, int oldValue, int newValue, float y, float separatorY);
    // The animation's steps.
    void showLights();
    void showTitle();
    void showLevels();
    void showBadge();
    void showOldLevel();
    void startArrows();
    void nextArrowState();
    void showNewLevel();
    void showPanel();
    void showNextRow();
    void becomeClosable();

    int m_oldLevel = 0;
    int m_newLevel = 0;
    int m_oldMaxPower = 0;
    int m_newMaxPower = 0;
    int m_oldPower = 0;
    int m_newPower = 0;
    int m_oldTrainingCap = 0;
    int m_newTrainingCap = 0;
    std::string m_featureText;
    bool m_closable = false;
    bool m_started = false;
    bool m_closed = false;
    gx::GxSprite* m_light = nullptr;
    gx::GxSprite* m_flash = nullptr;
    gx::GxSprite* m_title = nullptr;
    gx::GxSprite* m_badge = nullptr;
    gx::GxLabelBMFont* m_oldLevelLabel = nullptr;
    gx::GxLabelBMFont* m_newLevelLabel = nullptr;
    // Three positions of three frames each.
    std::vector<std::vector<gx::GxSprite*>> m_arrows;
    int m_arrowState = 0;
    gx::GxNode* m_panel = nullptr;
    gx::GxNode* m_panelGround = nullptr;
    std::vector<std::vector<gx::GxNode*>> m_rows;
    size_t m_nextRow = 0;
};
