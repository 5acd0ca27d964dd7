#pragma once

#include "Classes/campaign/StageCard.h"

namespace gx {
class GxLabelTTF;
class GxObject;
}  // namespace gx

namespace gx::extension {
class GxScale9Sprite;
}  // namespace gx::extension

class WeekBattleGeneralIcon;

// One stage of the week battle's row: the stage's name, its final enemy with the stage's strength in
// stars, and its stamina cost, under a cover while the stage is not open. A tap on an open card that is
// not the chosen one chooses it (WeekBattleSelectView::kStageChosen with its list index); a touch dragged
// sideways by more than 5 points scrolls the row instead. It does not swallow. Main thread only.
class WeekBattleSelectCell : public StageCard {
public:
    // args: [map id, list index] as GxIntegers (a missing one reads -1); null for anything but a GxArray.
    static WeekBattleSelectCell* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* args, int touchPriority);

    // Shows the stage at the list index of the card's day, rebuilding the face only for another stage
    // unless forced, and the selection.
    void setStage(int index, bool selected, bool force);
    // Chooses the card, unless it is locked or chosen already.
    void notifyChosen();

    virtual int getMapId() const { return m_mapId; }
    virtual int getStageId() const { return m_stageId; }
    virtual int getIndex() const { return m_index; }
    virtual bool isLocked() const { return m_locked; }
    virtual bool isSelected() const { return m_selected; }
    // Marks the card chosen or not, with its highlight.
    virtual void setSelected(bool selected);
    virtual bool isDragged() const { return wasDragged(); }
    virtual int getTouchPriority() const { return m_touchPriority; }
    virtual gx::extension::GxScale9Sprite* getHighlight() const { return m_highlight; }

    gx::extension::GxScale9Sprite* getLockCover() const { return m_lockCover; }
    gx::GxLabelTTF* getStageNameLabel() const { return m_stageName; }
    gx::GxLabelTTF* getEnemyNameLabel() const { return m_enemyName; }
    gx::GxLabelTTF* getCostLabel() const { return m_cost; }
    WeekBattleGeneralIcon* getPortrait() const { return m_portrait; }

private:
    WeekBattleSelectCell() = default;

    int m_mapId = -1;
    int m_stageId = -1;
    int m_index = -1;
    bool m_locked = true;
    bool m_selected = false;
    int m_touchPriority = 0;
    gx::extension::GxScale9Sprite* m_highlight = nullptr;
    gx::extension::GxScale9Sprite* m_background = nullptr;
    gx::extension::GxScale9Sprite* m_lockCover = nullptr;
    // Holds what shows the stage, rebuilt for another one.
    gx::GxNode* m_face = nullptr;
    gx::GxLabelTTF* m_stageName = nullptr;
    gx::GxLabelTTF* m_enemyName = nullptr;
    gx::GxLabelTTF* m_cost = nullptr;
    WeekBattleGeneralIcon* m_portrait = nullptr;
};
