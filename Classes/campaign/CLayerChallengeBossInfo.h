#pragma once

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelTTF;
class GxNode;
class GxObject;
class GxSprite;
namespace extension {
class GxControlButton;
class GxScale9Sprite;
}  // namespace extension
}  // namespace gx

class CItemAvatar;

// The boss of a daily challenge stage, opened over the challenge window with the stage id (a GxInteger):
// the final enemy's name, troop type and nation, the stage's introduction and difficulty stars, the first
// item of its loot, a close button and a fight button that puts the legion choice in the popup's place
// (once, after the press has been handled). What a missing stage, enemy or general would name is left
// out; without the stage there is no fight. Modal. Main thread only.
class CLayerChallengeBossInfo : public gx::GxLayer {
public:
    // The window factory: null for an argument that is not a GxInteger.
    static gx::GxLayer* create(gx::GxObject* arg, int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    void onFight(gx::GxObject* sender = nullptr, unsigned int event = 0);
    void onClose(gx::GxObject* sender = nullptr, unsigned int event = 0);

    // The troop type's and the nation's names; empty for a code without one.
    static const char* troopName(int type2);
    static const char* nationName(int type3);

    int getStageId() const { return m_stageId; }
    // Null until built, or when left out.
    gx::extension::GxScale9Sprite* getBackground() const { return m_background; }
    gx::GxLabelTTF* getEnemyName() const { return m_enemyName; }
    gx::GxSprite* getTroopIcon() const { return m_troopIcon; }
    gx::GxLabelTTF* getTroopName() const { return m_troopName; }
    gx::GxSprite* getNationIcon() const { return m_nationIcon; }
    gx::GxLabelTTF* getNationName() const { return m_nationName; }
    gx::GxNode* getStars() const { return m_stars; }
    CItemAvatar* getLootItem() const { return m_lootItem; }
    gx::extension::GxControlButton* getFightButton() const { return m_fightButton; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }
    bool isFightPending() const { return m_fightPending; }

private:
    CLayerChallengeBossInfo() = default;
    bool init(int stageId, int touchPriority);
    void build();
    // The fight, once the press that asked for it has been handled.
    void replaceByLegionChoice(float unused);

    int m_stageId = 0;
    int m_touchPriority = 0;
    int m_itemPriority = 0;
    bool m_built = false;
    bool m_fightPending = false;
    gx::extension::GxScale9Sprite* m_background = nullptr;
    gx::GxLabelTTF* m_enemyName = nullptr;
    gx::GxSprite* m_troopIcon = nullptr;
    gx::GxLabelTTF* m_troopName = nullptr;
    gx::GxSprite* m_nationIcon = nullptr;
    gx::GxLabelTTF* m_nationName = nullptr;
    gx::GxNode* m_stars = nullptr;
    CItemAvatar* m_lootItem = nullptr;
    gx::extension::GxControlButton* m_fightButton = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
};
