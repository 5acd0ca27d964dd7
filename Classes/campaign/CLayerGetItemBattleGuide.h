#pragma once

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxObject;
class GxSprite;
}  // namespace gx

class CLayerGetItemBattleList;
class CItem;

// Where an item is won, over every window: the item's icon, name and owned count, and under "获得途径:"
// either the stages that drop it (CLayerGetItemBattleList) or, for an item that drops nowhere ("0"), the
// item's own word on how it is obtained. Opened with a gx::GxInteger holding the item id as the whole
// argument; an item the table lacks gets the bare popup. Choosing an open stage replaces the popup by
// that stage's chapter with the stage chosen. Main thread only.
class CLayerGetItemBattleGuide : public gx::GxLayer {
public:
    // Above every window, whatever the stack offers.
    static constexpr int kTouchPriority = -2147483545;
    static constexpr int kCloseButtonPriority = -2147483645;
    static constexpr int kIconPriority = -1073741822;
    // The source text of an item that drops in no stage.
    static constexpr const char* kNoStages = "0";

    // The window factory: null for an argument that is no gx::GxInteger; the offered priority is not used.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* arg);

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    // Keeps kTouchPriority whatever the window stack asks.
    void setTouchPriority(int priority) override;

    // The stages text of the item ("getFromBattle", equipment's own), "" for an item the table lacks.
    static std::string sourceTextOf(const CItem* item);

    int getItemId() const { return m_itemId; }
    int getTouchPriority() const { return m_touchPriority; }
    gx::GxSprite* getPanel() const { return m_panel; }
    // Null while the popup shows the info text instead.
    CLayerGetItemBattleList* getList() const { return m_list; }
    // The close button's action.
    void close();

private:
    CLayerGetItemBattleGuide() = default;
    void build();
    void onClose(gx::GxObject* sender, unsigned int event);

    int m_itemId = 0;
    int m_touchPriority = kTouchPriority;
    gx::GxSprite* m_panel = nullptr;
    CLayerGetItemBattleList* m_list = nullptr;
};
