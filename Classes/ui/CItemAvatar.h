#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/ui/HoverFrame.h"
#include "engine/nodes/GxLayer.h"
#include "engine/nodes/GxRGBAProtocol.h"

namespace gx {
class GxCallFunc;
class GxCallFuncO;
class GxLabelTTF;
class GxSprite;
}  // namespace gx

// An item's icon that can be touched: the picture of BaseItemAvatar centred on the layer's position, a
// count at its bottom right, and, while a finger rests on the frame, the item's tooltip (HoverFrame).
// A press tells the touch target false and its release true; a release on the frame runs the click
// action. A general card may be framed by the star of the general the player owns. Opacity is the
// icon's and reaches every picture; colour is not kept. Main thread only.
class CItemAvatar : public gx::GxLayer, public gx::GxCompositeRGBAProtocol {
public:
    // The priority most callers give: asked before the windows, which still see the touch, since an
    // avatar never swallows it.
    static constexpr int kDefaultPriority = -1073741822;

    // count -1 shows none; touchable registers the avatar for touches while it is on stage;
    // useOwnedStar frames an owned general's card by his star.
    static CItemAvatar* create(int itemId, int count, bool touchable, bool useOwnedStar, int touchPriority);
    virtual bool init(int itemId, int count, bool touchable, bool useOwnedStar, int touchPriority);
    // The line that ends a row of icons holding fewer than its items, telling how many more there are:
    // "另有N件物品".
    static std::string unshownItemsText(size_t unshown);

    std::uint8_t getOpacity() const override;
    // Every picture of the avatar takes it.
    void setOpacity(std::uint8_t opacity) override;

    virtual int getPriority() const { return m_touchPriority; }
    virtual int getItemId() const { return m_itemId; }
    virtual int getCount() const { return m_count; }
    // Above 1: the count (in units of 万 past four digits) is shown and kept; otherwise none is shown.
    virtual void setCount(int count);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    // The press ends without a click.
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;
    // Only stored: it takes effect at the next registration.
    void setTouchPriority(int priority) override;

    // The tooltip's context: the general whose led values a troop card shows.
    void setItemRecord(int context);
    // Retained; its object is set to a GxBool before each call.
    void setTouchTarget(gx::GxCallFuncO* target);
    // Retained; run by a release on the frame.
    void setClickAction(gx::GxCallFunc* action);
    // Takes effect at the next onEnter.
    void disableTouch();

    // The reveal effects of the lottery's result cells.
    void playAppearLight();
    void addRotatingFlash();
    void playStarPop();

    bool isTouchable() const { return m_touchable; }
    int getTooltipContext() const { return m_tooltipContext; }
    gx::GxSprite* getFrame() const { return m_frame; }
    gx::GxLabelTTF* getCountLabel() const { return m_countLabel; }

private:
    void tellTouchTarget(bool released);

    gx::GxSprite* m_frame = nullptr;
    gx::GxLabelTTF* m_countLabel = nullptr;
    bool m_touchable = false;
    bool m_useOwnedStar = false;
    int m_tooltipContext = 0;
    gx::GxCallFunc* m_clickAction = nullptr;
    gx::GxCallFuncO* m_touchTarget = nullptr;
    int m_touchPriority = 0;
    int m_itemId = 0;
    int m_count = 0;
    bool m_registered = false;
    HoverFrame::Press m_press;
};
