/*
 * Fills a panel once, during init, with what StrategyItems knows about a single strategy card.
 * Each text and picture is a child of that panel, so their positions count from the panel's own
 * corner and not from the window. Nothing refreshes the contents afterwards: showing another card
 * means creating another window.
 */
#include "Classes/cards/CLayerStratDetailWindow.h"

#include <utility>

#include "Classes/cards/StrategyItems.h"
#include "Classes/cards/StrategyPageParts.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTexture2D.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = StrategyPageParts;
constexpr float kTextSize = 23.0f;

}  // namespace

CLayerStratDetailWindow* CLayerStratDetailWindow::create(int strategyId) {
    auto* window = new CLayerStratDetailWindow();
    return gx::gxAutoreleaseIfInit(window, window->initWithStrategy(strategyId));
}

bool CLayerStratDetailWindow::initWithStrategy(int strategyId) {
    if (!GxLayer::init()) {
        return false;
    }
    // Must be set before initUI, which reads the id for the name, the icon and the other texts.
    m_strategyId = strategyId;
    initUI();
    return true;
}

void CLayerStratDetailWindow::initUI() {
    gx::extension::GxScale9Sprite* panel =
        Parts::addPanel(this, "wu_jiang_xin_zhong_bei.png", 35.0f, 35.0f, gx::GxSize(243.0f, 483.0f),
                        gx::GxPoint(0.0f, 0.0f));

    // A card the item table lacks, or whose ItemValue is short, reads empty.
    Parts::addText(panel, StrategyItems::name(m_strategyId), 24.0f, gx::GxSize(160.0f, 32.0f),
                   gx::kGxTextAlignmentCenter, gx::GxPoint(121.5f, 436.0f), Parts::kYellow);
    // The two flourishes flank the name at equal distances: its centre is x 121.5, half of the
    // panel's 243, and 95 to either side gives 26.5 and 216.5.
    for (const auto& [picture, x] : {std::pair{"wu_jiang_xin_xiao_hua_wen.png", 26.5f},
                                     std::pair{"wu_jiang_xin_xiao_hua_wen_1.png", 216.5f}}) {
        gx::GxSprite* flourish = gx::GxSprite::create(picture);
        flourish->setPosition(gx::GxPoint(x, 436.0f));
        panel->addChild(flourish);
    }
    // An id of 0 or below gets no icon, and neither does one whose avatar cannot be made; the
    // texts are placed all the same.
    if (m_strategyId > 0) {
        CItemAvatar* icon =
            CItemAvatar::create(m_strategyId, -1, false, false, CItemAvatar::kDefaultPriority);
        if (icon) {
            icon->setPosition(gx::GxPoint(60.0f, 360.0f));
            panel->addChild(icon);
        }
    }
    Parts::addText(panel, StrategyItems::categoryText(StrategyItems::category(m_strategyId)), kTextSize,
                   gx::GxSize(120.0f, 24.0f), gx::kGxTextAlignmentLeft, gx::GxPoint(175.0f, 386.0f),
                   Parts::kPaleText);
    Parts::addText(panel, StrategyItems::valueText(m_strategyId), kTextSize, gx::GxSize(120.0f, 24.0f),
                   gx::kGxTextAlignmentLeft, gx::GxPoint(175.0f, 357.0f), Parts::kPaleText);
    Parts::addText(panel, StrategyItems::description(m_strategyId), kTextSize, gx::GxSize(180.0f, 150.0f),
                   gx::kGxTextAlignmentLeft, gx::GxPoint(120.0f, 210.0f), Parts::kPaleText);
}
