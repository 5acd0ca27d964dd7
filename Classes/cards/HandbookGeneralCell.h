#pragma once

#include <string>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFuncO;
class GxLabelTTF;
class GxProgressTimer;
class GxSprite;
}  // namespace gx
class LegionCard;

// One column of the general handbook, 158 x 420: the general's tall card with his portrait (grey unless
// owned), name and nation, a fragment bar with its text, a glow when he can be summoned, and a red dot when
// one of his slots can be filled. States: kOwned (the bar tells the fragments of his next rarity),
// kSummonable ("可召唤", full bar, glow), kCollecting (fragments held / needed). A tap on the card runs the
// on-click action; a horizontal drag of more than 5 points (during a tutorial step, of more than the card's
// width) is no tap. It does not swallow touches, so the list under it still scrolls. Main thread only.
class HandbookGeneralCell : public gx::GxLayer {
public:
    enum State { kOwned = 0, kSummonable = 1, kCollecting = 2 };

    static constexpr float kWidth = 158.0f;
    static constexpr float kHeight = 420.0f;
    static constexpr float kDragLimit = 5.0f;

    // Its touch priority is one step before the given one; the action is held until the cell leaves.
    static HandbookGeneralCell* create(int index, int touchPriority, gx::GxCallFuncO* onClick);
    bool init(int index, int touchPriority, gx::GxCallFuncO* onClick);

    // Draws the general in the state: the first call makes the parts, later ones (a reused column) only
    // change what differs.
    void setGeneral(int generalId, int state);
    // The row the cell shows now.
    void setIndex(int index) { m_index = index; }
    // The action a tap runs from now on, held until the cell leaves.
    void setOnClick(gx::GxCallFuncO* onClick);
    gx::GxCallFuncO* getOnClick() const;
    // The red dot shows for an owned general with a slot that can be filled.
    void updateRedDot();

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    int getIndex() const { return m_index; }
    int getGeneralId() const { return m_generalId; }
    int getState() const { return m_state; }
    gx::GxSprite* getCard() const { return m_card; }
    gx::GxNode* getContent() const { return m_content; }
    gx::GxSprite* getRedDot() const { return m_redDot; }
    gx::GxNode* getGlow() const { return m_glow; }
    gx::GxLabelTTF* getProgressLabel() const { return m_progressLabel; }
    gx::GxProgressTimer* getProgressFill() const { return m_progressFill; }

    // The text and fill of the bar for the state.
    static std::string progressText(int generalId, int state, float& fill);

private:
    void buildParts();
    bool cardContains(gx::GxTouch* touch);

    int m_index = 0;
    int m_touchPriority = 0;
    int m_generalId = 0;
    int m_state = kOwned;
    bool m_moved = false;
    gx::GxPoint m_touchStart;
    gx::GxSprite* m_card = nullptr;
    gx::GxNode* m_content = nullptr;
    LegionCard* m_portrait = nullptr;
    gx::GxLabelTTF* m_nameShadow = nullptr;
    gx::GxLabelTTF* m_name = nullptr;
    gx::GxSprite* m_nation = nullptr;
    int m_nationShown = -1;
    gx::GxRetainRef m_onClick;
    gx::GxSprite* m_redDot = nullptr;
    gx::GxNode* m_glow = nullptr;
    gx::GxLabelTTF* m_progressLabel = nullptr;
    gx::GxProgressTimer* m_progressFill = nullptr;
    bool m_registered = false;
};
