/*
 * Builds one stage's row in a single pass at creation: plate, title strip, name, stars, two
 * captions and two groups of reward icons. The loot lists are copied from the stage table first,
 * and both icon groups are then laid out by the same helper from those copies. An unknown stage
 * keeps the lists empty, so the frame is still drawn and only the stars and icons are left out.
 */
#include "Classes/quests/ActivitiesCell.h"

#include <string>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/quests/EventDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "Classes/ui/StarLevelNode.h"
#include "engine/base/GxLog.h"
#include "engine/sprites/GxSprite.h"

namespace {

const gx::GxSize kFrameSize(693.0f, 225.0f);
constexpr float kTitleY = 185.0f;
constexpr float kCaptionY = 130.0f;
constexpr float kIconY = 56.0f;
constexpr float kIconStep = 98.0f;
constexpr float kFirstClearX = 77.0f;
constexpr float kEveryClearX = 428.0f;
constexpr gx::gxColor3B kNameColour{255, 0, 0};

}  // namespace

ActivitiesCell* ActivitiesCell::create(const std::vector<int>& battleIds, unsigned int index) {
    auto* cell = new ActivitiesCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(battleIds, index));
}

bool ActivitiesCell::init(const std::vector<int>& battleIds, unsigned int index) {
    // The bound is tested before anything else, because battleIds[index] is read below without a
    // further check.
    if (index >= battleIds.size() || !GxLayer::init()) {
        return false;
    }
    m_battleIds = battleIds;
    const int stageId = m_battleIds[index];
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(stageId);
    if (stage) {
        m_firstClearLoot = stage->getFinishLoot();
        m_everyClearLoot = stage->getLoot2();
    } else {
        gx::GxLog("difficulty rewards: stage %d is not in the stage table", stageId);
    }

    gx::GxNode* plate = EventDialog::addRowPlate(this, "xuan_guan_bei_jing.png", kFrameSize);
    // The strip is centred on the plate's real width; without a plate the wanted size stands in,
    // giving 693 / 2 = 346.5.
    const float middle = (plate ? plate->getContentSize().width : kFrameSize.width) / 2.0f;
    CommonUtils::addStretched(this, "huo_dong_da_chang_tiao.png", gx::GxPoint(15.0f, 15.0f),
                              gx::GxSize(634.0f, 55.0f), gx::GxPoint(middle, kTitleY));
    for (const float x : {77.0f, 616.0f}) {
        gx::GxSprite* ornament =
            gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame("huo_dong_da_tu_an.png"));
        ornament->setPosition(gx::GxPoint(x, kTitleY));
        addChild(ornament);
    }
    // A stage that is not in the table shows its id as the title, so the row can still be told
    // apart.
    DialogParts::addText(this, stage ? stage->getName() : intToString(stageId), 28.0f,
                         gx::GxSize(300.0f, 30.0f), gx::kGxTextAlignmentCenter, kNameColour,
                         gx::GxPoint(251.5f, 187.5f), 0, EventDialog::kFontName);
    if (stage) {
        auto* stars = CommonControls::StarLevelNode::create(stage->getBattlePower(), 28);
        if (stars) {
            stars->setPosition(gx::GxPoint(359.5f, 187.5f));
            addChild(stars);
        }
    }
    // The x is the centre of the caption's strip, and the text box sits 30 points left of it: for
    // the first caption the strip is at 163 and the text at 133.
    for (const auto& [caption, x] : {std::pair{"首次通关可得", 163.0f}, std::pair{"每次通关可得", 513.0f}}) {
        CommonUtils::addStretched(this, "you_xiang_bei_hong.png", gx::GxPoint(30.0f, 3.0f),
                                  gx::GxSize(263.0f, 45.0f), gx::GxPoint(x, kCaptionY));
        DialogParts::addShadowed(this, caption, 28.0f, gx::GxSize(180.0f, 40.0f), gx::kGxTextAlignmentLeft,
                                 DialogParts::kWhite, gx::GxPoint(x - 30.0f, kCaptionY + 1.0f), 2.0f, 0,
                                 EventDialog::kFontName);
    }
    addLoot(m_firstClearLoot, kFirstClearX, m_firstClearIcons);
    addLoot(m_everyClearLoot, kEveryClearX, m_everyClearIcons);
    return true;
}

// Places the icons in a row from firstX, 98 points apart: with firstX 77 the third one (k = 2)
// stands at 77 + 196 = 273. An item whose icon can't be made leaves its place empty and adds
// nothing to icons, so positions in icons may differ from those in loot.
void ActivitiesCell::addLoot(const std::vector<ItemCount>& loot, float firstX,
                             std::vector<gx::GxNode*>& icons) {
    for (size_t k = 0; k < loot.size(); ++k) {
        const gx::GxPoint at(firstX + kIconStep * static_cast<float>(k), kIconY);
        if (gx::GxNode* icon = EventDialog::addItemIcon(this, loot[k].itemId, loot[k].count, at)) {
            icons.push_back(icon);
        }
    }
}
