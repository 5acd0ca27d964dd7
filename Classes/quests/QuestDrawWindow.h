#pragma once

#include <vector>

#include "Classes/data/_ItemInfo.h"
#include "Classes/quests/QuestInfo.h"
#include "engine/nodes/GxLayer.h"

class CItemAvatar;
class QuestTextFreeCount;
class QuestTextFreeTime;

namespace gx {
class GxLabelTTF;
class GxSprite;
namespace extension {
class GxControlButton;
class GxScale9Sprite;
}  // namespace extension
}  // namespace gx

// What the two explore draw windows share: the background, the back button, the main panel with the
// possible prizes (the highlighted ones first, badged), the costs of one and of ten draws, the free-draw
// strip refreshed each second (the one-draw button reads "免费" while a free draw waits), and the two
// draw buttons. A press locks touches until the draw's answer (or its transport failure) gives the lock
// back; a success opens the draw-result show, whose repeat action sends the same draw again, a refusal
// toasts. The window takes every touch its controls leave (they take P - 1). Main thread only.
class QuestDrawWindow : public gx::GxLayer {
public:
    static constexpr int kOneTag = 1;
    static constexpr int kTenTag = 10;
    static constexpr float kRefreshInterval = 1.0f;

    bool initWithArgs(gx::GxObject* args, int touchPriority);

    // What the explore screens share with the page: the top bar's copper, stamina and gem panels on
    // parent, and the back button at the top left of the visible size.
    static void addTopBar(gx::GxNode* parent);
    static gx::extension::GxControlButton* backButton(int priority);
    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    virtual void onBack(gx::GxObject* sender, unsigned int controlEvent);
    void onQuestButton(gx::GxObject* sender, unsigned int controlEvent);
    void onQuestAgain(gx::GxObject* count);
    void updateQuestInfo();
    void updateFreeInfo(float elapsed = 0.0f);

    int getQuestType() const { return m_questType; }
    int getPrice() const { return m_price; }
    const std::vector<CItemAvatar*>& getPrizeIcons() const { return m_prizeIcons; }
    const std::vector<gx::GxSprite*>& getNewBadges() const { return m_newBadges; }
    gx::GxLabelTTF* getCostLabelOne() const { return m_costLabelOne; }
    gx::GxLabelTTF* getCostLabelTen() const { return m_costLabelTen; }
    gx::GxLabelTTF* getFreeLabel() const { return m_freeLabel; }
    gx::GxLabelTTF* getExploreOnceLabel() const { return m_exploreOnceLabel; }
    gx::GxSprite* getCurrencyIconOne() const { return m_currencyIconOne; }
    QuestTextFreeCount* getFreeCountLabel() const { return m_freeCountLabel; }
    QuestTextFreeTime* getFreeTimeLabel() const { return m_freeTimeLabel; }
    gx::GxLabelTTF* getFreeDayLabel() const { return m_freeDayLabel; }
    gx::extension::GxControlButton* getOneButton() const { return m_exploreOnceButton; }
    gx::extension::GxControlButton* getTenButton() const { return m_tenButton; }
    gx::extension::GxControlButton* getBackButton() const { return m_backButton; }
    gx::extension::GxScale9Sprite* getMainPanel() const { return m_mainPanel; }
    gx::GxNode* getFreeInfoNode() const { return m_freeInfoNode; }

protected:
    // What tells the two windows apart.
    struct Style {
        float panelHeight;
        float freeInfoY;
        size_t mostPrizes;
        // The text of a refusal for a balance too short.
        const char* shortText;
        // The top-bar panels on a layer of their own, else on the window.
        bool topBarLayer;
    };

    virtual Style style() const = 0;
    // The main panel's own children, the draw buttons among them (made with drawButton).
    virtual void buildPanel() = 0;
    virtual gx::GxPoint prizePosition(size_t index) const = 0;
    virtual gx::GxPoint badgePosition(size_t index) const = 0;
    virtual void writeCosts() = 0;

    gx::extension::GxControlButton* drawButton(int tag, float width, const gx::GxPoint& position);
    gx::GxLabelTTF* panelLabel(const char* text, float size, const gx::GxSize& box,
                               const gx::GxPoint& position, int z = 0);
    gx::GxSprite* panelSprite(const char* picture, const gx::GxPoint& position);
    void addPlate(const char* picture, const gx::GxSize& size, const gx::GxPoint& position);

    int m_touchPriority = 0;
    int m_questType = 0;
    int m_price = 0;
    gx::extension::GxScale9Sprite* m_mainPanel = nullptr;
    gx::GxLabelTTF* m_costLabelOne = nullptr;
    gx::GxLabelTTF* m_costLabelTen = nullptr;
    gx::GxSprite* m_currencyIconOne = nullptr;
    gx::GxLabelTTF* m_exploreOnceLabel = nullptr;
    gx::GxLabelTTF* m_freeLabel = nullptr;
    gx::extension::GxControlButton* m_exploreOnceButton = nullptr;
    gx::extension::GxControlButton* m_tenButton = nullptr;

private:
    void initUI();
    void send(int count);
    void onDrawn(QuestError error, std::vector<_ItemInfo> items, int count);
    void giveLockBack();

    gx::extension::GxControlButton* m_backButton = nullptr;
    std::vector<CItemAvatar*> m_prizeIcons;
    std::vector<gx::GxSprite*> m_newBadges;
    gx::GxNode* m_freeInfoNode = nullptr;
    QuestTextFreeCount* m_freeCountLabel = nullptr;
    QuestTextFreeTime* m_freeTimeLabel = nullptr;
    gx::GxLabelTTF* m_freeDayLabel = nullptr;
    bool m_lockHeld = false;
    bool m_registered = false;
};
