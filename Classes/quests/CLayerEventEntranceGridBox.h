#pragma once

#include <string>
#include <vector>

#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxLayer.h"

class EventBattlefieldRecord;

namespace CommonControls {
class ButtonNormal;
}

namespace gx {
class GxLabelTTF;
namespace extension {
class GxScale9Sprite;
}
}  // namespace gx

// The scrolling content of the pursuit event's detail page: the introduction (the event's own text, its
// opening and closing lines and the fixed rules) over three reward panels at y 640, 320 and 0: the next
// merit reward with the merit it needs, the rewards of the player's rank tier, and the hardest stage's
// stars with its clear rewards. Everything comes from the current event's row, the stage table and the
// account record as they stand when the panel is built; it never refreshes and sends no request.
//
// Its four buttons only post game event kRequestEvent with "kind%text" (kind 3 alone), which the page
// answers by opening a dialog: 0 the merit rewards ("0%" + the CreditLoot text), 1 today's ranking ("1%"
// + the rank list read at the press), 2 the rank rewards ("2%" + the number_Loot text), 3 the difficulty
// rewards. A missing event row, stage or well-formed entry leaves its part empty (merit target 0, rank
// "无", no icons, no filled stars); the buttons post all the same. Main thread only.
class CLayerEventEntranceGridBox : public gx::GxLayer {
public:
    static constexpr int kRequestEvent = 10072;
    // The panels' caption font, and the introduction's and rules' font.
    static constexpr const char* kFontName = "HelveticaNeue-Medium";
    static constexpr const char* kTextFont = "FZDaHei-B02S";
    // The height of the introduction panel beyond its text, and of the three reward panels with the gaps.
    static constexpr int kIntroExtra = 1130;
    static constexpr int kSectionsHeight = 972;

    // touchPriority: the page's; the buttons and icons take touches 100 steps before it. Autoreleased;
    // null when the layer cannot be made.
    static CLayerEventEntranceGridBox* create(int touchPriority);

    // Gives the buttons their actions, which they let go when they leave the stage: an action holds the
    // panel it calls, so a panel never shown is not kept alive by its own buttons.
    void onEnter() override;
    // The scroll view hands it the touches inside it: it claims them all and does nothing with them.
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}

    // The buttons' actions: the click sound, then the request.
    void onShowMeritRewards();
    void onShowRankList();
    void onShowRankRewards();
    void onShowDifficulties();

    // The panels' containers (0 merit, 1 rank, 2 clear) and the introduction's.
    gx::GxNode* getSectionNode(int index) const { return m_sectionNodes[index]; }
    gx::GxNode* getIntroNode() const { return m_introNode; }
    gx::GxLabelTTF* getIntroLabel() const { return m_introLabel; }
    gx::GxLabelTTF* getStartLine() const { return m_startLine; }
    gx::GxLabelTTF* getEndLine() const { return m_endLine; }
    // The 14 rule labels, top to bottom.
    const std::vector<gx::GxLabelTTF*>& getRuleLabels() const { return m_ruleLabels; }
    // The icons of each reward panel, left to right.
    const std::vector<gx::GxNode*>& getIcons(int section) const { return m_icons[section]; }
    // The four buttons: merit "查看全部", rank "查看全部", "排行榜", "查看难度".
    gx::GxNode* getButton(int index) const;
    gx::GxNode* getStars() const { return m_stars; }

    int getMyMerit() const { return m_myMerit; }
    int getNextMeritThreshold() const { return m_nextMeritThreshold; }
    const std::vector<int>& getNextMeritRewardIds() const { return m_nextMeritRewardIds; }
    int getMyRank() const { return m_myRank; }
    const std::vector<int>& getRankRewardIds() const { return m_rankRewardIds; }
    int getTopBattleId() const { return m_topBattleId; }
    int getTopDifficulty() const { return m_topDifficulty; }
    int getIntroHeight() const { return m_introHeight; }
    int getBoxHeight() const { return m_boxHeight; }

private:
    CLayerEventEntranceGridBox() = default;
    bool init(int touchPriority);

    void initLayout();
    void initIntroSection();
    void initMeritRewardSection();
    void initRankRewardSection();
    void initClearRewardSection();
    // The look the three reward panels share; the columns differ by panel.
    struct SectionLook;
    void initRewardSection(int index, const SectionLook& look);
    using ButtonAction = void (CLayerEventEntranceGridBox::*)();
    CommonControls::ButtonNormal* addButton(int section, const char* title, const gx::GxPoint& position);

    void updateData();
    void parseNextMeritReward();
    void parseRankReward();
    void findTopDifficulty();
    void addRewardIcons(const std::vector<int>& ids, int section);
    void post(const std::string& request);

    gx::extension::GxScale9Sprite* m_sectionFrames[3] = {};
    gx::extension::GxScale9Sprite* m_introBackground = nullptr;
    gx::GxNode* m_introNode = nullptr;
    gx::GxNode* m_sectionNodes[3] = {};
    const EventBattlefieldRecord* m_eventRecord = nullptr;
    int m_myMerit = 0;
    int m_eventId = 0;
    std::string m_creditLootText;
    int m_nextMeritThreshold = 0;
    std::vector<int> m_nextMeritRewardIds;
    int m_myRank = 0;
    std::string m_rankLootText;
    std::vector<int> m_rankRewardIds;
    std::vector<int> m_battleIds;
    int m_topBattleId = 0;
    int m_topDifficulty = 0;
    int m_panelGap = 12;
    int m_boxWidth = 815;
    int m_introHeight = 0;
    int m_sectionHeight = 308;
    int m_boxHeight = 0;
    std::string m_fontName = kFontName;
    int m_touchPriority = 0;

    gx::GxLabelTTF* m_introLabel = nullptr;
    gx::GxLabelTTF* m_startLine = nullptr;
    gx::GxLabelTTF* m_endLine = nullptr;
    std::vector<gx::GxLabelTTF*> m_ruleLabels;
    std::vector<gx::GxNode*> m_icons[3];
    CommonControls::ButtonNormal* m_buttons[4] = {};
    gx::GxNode* m_stars = nullptr;
};
