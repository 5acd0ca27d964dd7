#pragma once

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
class GxLabelTTF;
class GxSprite;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// The training side menu's "武将装备": one slot of a general's grade, with the piece's name, icon (its
// tooltip on a press), its attack, defence and life (those above 0), how many the bag holds, and one
// button by the slot's state: "已穿戴" (worn: grey and inert), "穿戴" (owned: put it on, glowing), "合成"
// (none owned, a recipe makes it) or "获取" (none owned, none makes it); the last two run the action the
// side menu gave. Built whole at creation; it takes no touch itself, its button does at the dialog's
// priority - 100. Main thread only.
class CDEquipLayer : public gx::GxLayer {
public:
    enum State { kStateWorn = 0, kStatePutOn = 1, kStateCompose = 2, kStateObtain = 3 };

    // Null (logged) for a general without a record, a slot outside his grade's, or a piece that the item
    // table lacks or that is no equipment. The on-next action may be null; it is held for the dialog's
    // life.
    static CDEquipLayer* create(int generalId, int slot, int touchPriority, gx::GxCallFunc* onNext);
    bool init(int generalId, int slot, int touchPriority, gx::GxCallFunc* onNext);
    ~CDEquipLayer() override;

    // State 1: the tutorial's "select", then the rules of GeneralInfoManager::requestEquip.
    void onPutOn(gx::GxObject* sender, unsigned int controlEvent);
    // States 2 and 3: the on-next action, when there is one.
    void onNext(gx::GxObject* sender, unsigned int controlEvent);

    State getState() const { return m_state; }
    gx::extension::GxControlButton* getButton() const { return m_button; }
    // Null outside state 1, or when the glow's sheet has no frame.
    gx::GxSprite* getGlow() const { return m_glow; }

private:
    void addStatRows(int attack, int defence, int hitPoints);

    int m_touchPriority = 0;
    int m_generalId = 0;
    int m_slot = 0;
    gx::GxCallFunc* m_onNext = nullptr;
    State m_state = kStateObtain;
    gx::extension::GxControlButton* m_button = nullptr;
    gx::GxSprite* m_glow = nullptr;
};
