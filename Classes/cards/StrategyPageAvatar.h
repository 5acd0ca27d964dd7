#pragma once

#include <string>

#include "Classes/base/GameListener.h"
#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFuncO;
class GxSprite;
}  // namespace gx

// A selectable icon cell of the counsellor page: a frame (the hit area), the item's icon and a highlight,
// all centred on one point. A tap (a release inside the frame of a touch that has not gone more than 10
// points sideways) runs the action; the highlight follows the selection event, whose payload is the newly
// selected item id. The cell claims every touch without swallowing it, so the list or grid behind still
// scrolls. The strategy and counsellor cells differ only in their look (below). Main thread only.
class StrategyPageAvatar : public gx::GxLayer, public GameListener {
public:
    // A sideways move beyond this cancels the tap.
    static constexpr float kTapSlop = 10.0f;

    struct Look {
        gx::GxPoint centre;
        bool frameVisible;
        int selectionEvent;
    };

    // The action is retained until onExit; its object is whatever its creator gave it.
    bool initWithItem(int itemId, int touchPriority, bool selected, gx::GxCallFuncO* action);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onEvent(int eventId, std::string payload) override;

    int getItemId() const { return m_itemId; }
    bool isMoved() const { return m_moved; }
    gx::GxSprite* getFrame() const { return m_frame; }
    gx::GxSprite* getHighlight() const { return m_highlight; }
    const Look& getLook() const { return m_look; }

protected:
    explicit StrategyPageAvatar(const Look& look) : m_look(look) {}
    ~StrategyPageAvatar() override;

    template <class Cell>
    static Cell* make(int itemId, int touchPriority, bool selected, gx::GxCallFuncO* action) {
        auto* cell = new Cell();
        if (!cell->initWithItem(itemId, touchPriority, selected, action)) {
            delete cell;
            return nullptr;
        }
        cell->autorelease();
        return cell;
    }

private:
    void initUI();

    const Look m_look;
    int m_itemId = 0;
    bool m_selected = false;
    bool m_moved = false;
    bool m_registered = false;
    gx::GxSprite* m_frame = nullptr;
    gx::GxSprite* m_highlight = nullptr;
    gx::GxCallFuncO* m_action = nullptr;
};
