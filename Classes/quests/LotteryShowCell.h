#pragma once

#include "Classes/data/_ItemInfo.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/base/GxGeometry.h"

class LotteryShow;

namespace gx {
class GxLayerColor;
}  // namespace gx

// One result of an explore draw as the draw-result show deals it: the item's icon under a white cover,
// turned and small until it flies out of the chest, then its name and the reveal effects. It takes touches
// before the show (showing the item's tooltip) except while the show waits on a new card. Main thread
// only.
class LotteryShowCell : public CItemAvatar {
public:
    static constexpr int kTouchPriority = -2147483645;

    // info lies in the owner's results, which never change while the cell lives; owner is not retained.
    static LotteryShowCell* create(const _ItemInfo* info, LotteryShow* owner);
    bool initWithInfo(const _ItemInfo* info, LotteryShow* owner);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    // The new-card animation is to be shown before the cell is dealt.
    virtual bool isNewCard() const { return m_newCard; }
    virtual void setNewCard(bool newCard) { m_newCard = newCard; }

    // Out of the chest onto target (in the parent's space), then the name and the effects.
    void flyTo(const gx::GxPoint& target, float duration);
    void showName();
    // What flyTo ends with: the star and burst of a first draw, the flash of a card.
    void playRevealEffects();

    const _ItemInfo* getInfo() const { return m_info; }
    gx::GxLayerColor* getCover() const { return m_cover; }

private:
    const _ItemInfo* m_info = nullptr;
    gx::GxLayerColor* m_cover = nullptr;
    LotteryShow* m_owner = nullptr;
    bool m_newCard = false;
    bool m_touchRegistered = false;
};
