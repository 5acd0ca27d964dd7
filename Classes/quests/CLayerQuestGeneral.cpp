/*
 * Gives QuestDrawWindow the look of the general pool's window: its style, the fixed pictures and
 * buttons, a grid of prize places and the two costs. buildPanel places what stays, while
 * writeCosts makes both cost labels anew from the base's m_price on each call.
 */
#include "Classes/quests/CLayerQuestGeneral.h"

#include "Classes/base/TextUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"

namespace {

const gx::gxColor3B kCostColour{236, 187, 3};
constexpr const char* kGemIcon = "zhu_jie_mian_yun_zuan_shi.png";

}  // namespace

gx::GxLayer* CLayerQuestGeneral::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerQuestGeneral();
    return gx::gxAutoreleaseIfInit(window, window->initWithArgs(args, touchPriority));
}

QuestDrawWindow::Style CLayerQuestGeneral::style() const {
    return Style{510.0f, 179.0f, kMostPrizes, "命石不足", true};
}

void CLayerQuestGeneral::buildPanel() {
    panelSprite("tan_suo_ren_wu_1.png", gx::GxPoint(167.5f, 241.5f))->setScale(0.96f);
    addPlate("tan_suo_bei_jing_tou_1.png", gx::GxSize(245.0f, 64.0f), gx::GxPoint(564.0f, 440.0f));
    panelLabel("可能获得", 36.0f, gx::GxSize(200.0f, 50.0f), gx::GxPoint(564.0f, 440.0f));
    addPlate("tan_suo_bei_jing_tou_2.png", gx::GxSize(500.0f, 226.0f), gx::GxPoint(564.0f, 280.0f));
    drawButton(kOneTag, 224.0f, gx::GxPoint(430.0f, 66.0f));
    m_exploreOnceLabel =
        panelLabel("探索1次", 26.0f, gx::GxSize(150.0f, 35.0f), gx::GxPoint(393.0f, 66.0f), 10);
    m_currencyIconOne = panelSprite(kGemIcon, gx::GxPoint(502.0f, 65.0f));
    drawButton(kTenTag, 224.0f, gx::GxPoint(705.0f, 66.0f));
    panelLabel("探索10次", 26.0f, gx::GxSize(150.0f, 35.0f), gx::GxPoint(659.0f, 66.0f), 10);
    panelSprite(kGemIcon, gx::GxPoint(786.0f, 65.0f));
}

// Five prizes to a row, 95 points apart. Index 7 is column 7 % 5 = 2 and row 7 / 5 = 1, so it
// lands at (564, 233). The division is done on whole numbers before the cast; dividing floats
// would make each row slope downwards.
gx::GxPoint CLayerQuestGeneral::prizePosition(size_t index) const {
    return gx::GxPoint(374.0f + 95.0f * static_cast<float>(index % 5),
                       328.0f - 95.0f * static_cast<float>(index / 5));
}

gx::GxPoint CLayerQuestGeneral::badgePosition(size_t index) const {
    // Above and to the left of its prize.
    return gx::GxPoint(360.0f + 95.0f * static_cast<float>(index % 5),
                       342.0f - 95.0f * static_cast<float>(index / 5));
}

void CLayerQuestGeneral::writeCosts() {
    // The old labels leave the panel first, or the new figures would be drawn over them. The null
    // check covers a label that has not been made yet.
    for (gx::GxLabelTTF* old : {m_costLabelOne, m_costLabelTen}) {
        if (old) {
            old->removeFromParent();
        }
    }
    m_costLabelOne = panelLabel(intToString(m_price).c_str(), 26.0f, gx::GxSize(60.0f, 35.0f),
                                gx::GxPoint(461.0f, 66.0f), 10);
    m_costLabelOne->setColor(kCostColour);
    // Widened to 64 bits before the multiplication: ten times a price above 214,748,364 no longer
    // fits in a 32-bit int.
    m_costLabelTen = panelLabel(int64ToString(static_cast<int64_t>(m_price) * 10).c_str(), 26.0f,
                                gx::GxSize(60.0f, 35.0f), gx::GxPoint(741.0f, 66.0f), 10);
    m_costLabelTen->setColor(kCostColour);
}
