/*
 * Lays out the item pool's window for QuestDrawWindow, with m_questType choosing between gems and
 * copper for the icon and the shortage text. The cost labels are made once, empty, by buildPanel
 * and filled by writeCosts, so buildPanel has to run first. The prizes stand in a single row, and
 * going back also informs the tutorial.
 */
#include "Classes/quests/CLayerQuestItem.h"

#include "Classes/base/TextUtils.h"
#include "Classes/shell/GameGuideManager.h"
#include "engine/labels/GxLabelTTF.h"

namespace {

const gx::gxColor3B kCostColour{236, 187, 3};

}  // namespace

gx::GxLayer* CLayerQuestItem::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerQuestItem();
    return gx::gxAutoreleaseIfInit(window, window->initWithArgs(args, touchPriority));
}

QuestDrawWindow::Style CLayerQuestItem::style() const {
    // Any kind other than kQuestItemGems counts as copper, here and in currencyIcon alike, so the
    // shortage text and the icons name the same currency.
    return Style{490.0f, 197.0f, kMostPrizes, m_questType == kQuestItemGems ? "命石不足" : "铜币不足", false};
}

const char* CLayerQuestItem::currencyIcon() const {
    return m_questType == kQuestItemGems ? "tan_suo_zuan_shi.png" : "zhu_jie_mian_tong_zi.png";
}

void CLayerQuestItem::buildPanel() {
    addPlate("tan_suo_bei_jing_tou_1.png", gx::GxSize(324.0f, 64.0f), gx::GxPoint(564.0f, 420.0f));
    panelLabel("可能获得任意物品", 34.0f, gx::GxSize(300.0f, 50.0f), gx::GxPoint(564.0f, 420.0f));
    addPlate("tan_suo_bei_jing_tou_2.png", gx::GxSize(500.0f, 180.0f), gx::GxPoint(564.0f, 280.0f));
    // A shadowed heading: black first, its colour 2 points higher.
    panelLabel("本期高掉率物品：", 34.0f, gx::GxSize(300.0f, 50.0f), gx::GxPoint(570.0f, 328.0f))
        ->setColor(gx::gxColor3B{0, 0, 0});
    panelLabel("本期高掉率物品：", 34.0f, gx::GxSize(300.0f, 50.0f), gx::GxPoint(570.0f, 330.0f))
        ->setColor(gx::gxColor3B{252, 218, 151});
    drawButton(kOneTag, 224.0f, gx::GxPoint(430.0f, 76.0f));
    m_exploreOnceLabel =
        panelLabel("探索1次", 26.0f, gx::GxSize(150.0f, 35.0f), gx::GxPoint(380.0f, 76.0f), 10);
    m_currencyIconOne = panelSprite(currencyIcon(), gx::GxPoint(512.0f, 75.0f));
    drawButton(kTenTag, 234.0f, gx::GxPoint(705.0f, 76.0f));
    panelLabel("探索10次", 25.0f, gx::GxSize(150.0f, 35.0f), gx::GxPoint(656.0f, 76.0f), 10);
    panelSprite(currencyIcon(), gx::GxPoint(790.0f, 75.0f));
    // Both cost labels must be made here even though they have no text yet: writeCosts sets their
    // strings without a null check.
    m_costLabelOne = panelLabel("", 26.0f, gx::GxSize(60.0f, 35.0f), gx::GxPoint(461.0f, 76.0f), 10);
    m_costLabelOne->setColor(kCostColour);
    m_costLabelTen = panelLabel("", 26.0f, gx::GxSize(0.0f, 35.0f), gx::GxPoint(741.0f, 76.0f), 10);
    m_costLabelTen->setColor(kCostColour);
}

gx::GxPoint CLayerQuestItem::prizePosition(size_t index) const {
    // The three places are x = 470, 565 and 660 at one height, so the middle prize sits about
    // under the heading. The badge uses the same point, with no offset of its own.
    return gx::GxPoint(470.0f + 95.0f * static_cast<float>(index), 254.0f);
}

gx::GxPoint CLayerQuestItem::badgePosition(size_t index) const {
    return prizePosition(index);
}

void CLayerQuestItem::writeCosts() {
    // In full: a cost cut to 万 would read less than the draw takes.
    m_costLabelOne->setString(intToString(m_price).c_str());
    // The product is taken in 64 bits, since ten draws can cost more than an int holds.
    m_costLabelTen->setString(int64ToString(static_cast<int64_t>(m_price) * 10).c_str());
}

void CLayerQuestItem::onBack(gx::GxObject* sender, unsigned int controlEvent) {
    // The base handles the button before the tutorial hears of it. The trigger uses no member of
    // this window, so it does not depend on what the base's handling left of it.
    QuestDrawWindow::onBack(sender, controlEvent);
    GameGuideManager::getInstance()->trigger("select");
}
