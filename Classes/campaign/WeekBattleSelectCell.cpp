/*
 * Builds one stage card of the week battle's row and refills it when the table reuses it for
 * another stage. init makes the parts that last as long as the card (background, highlight, lock
 * cover, stamina icon) and ends with setStage, which hangs what depends on the stage under a
 * single face node and replaces that node when the stage changes. Selection and lock state are set
 * again on each setStage call, even when the face is kept. A tap runs notifyChosen, which marks
 * the card and posts its list index for the view to act on.
 */
#include "Classes/campaign/WeekBattleSelectCell.h"

#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/StagePanel.h"
#include "Classes/campaign/WeekBattleGeneralIcon.h"
#include "Classes/campaign/WeekBattleSelectView.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

const gx::GxSize kBackgroundSize(225.0f, 270.0f);

}  // namespace

WeekBattleSelectCell* WeekBattleSelectCell::create(gx::GxObject* args, int touchPriority) {
    auto* cell = new WeekBattleSelectCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(args, touchPriority));
}

bool WeekBattleSelectCell::init(gx::GxObject* args, int touchPriority) {
    auto* list = dynamic_cast<gx::GxArray*>(args);
    if (!list || !initWithTouchSize(gx::GxSize(StageCard::kWidth, StageCard::kHeight))) {
        return false;
    }
    // A missing list index reads -1, for which stageIdAt gives -1, so the card comes up blank
    // instead of failing.
    const auto valueAt = [list](unsigned int index) {
        gx::GxInteger* value = CommonUtils::argumentAt<gx::GxInteger>(list, index);
        return value ? value->getValue() : -1;
    };
    m_mapId = valueAt(0);
    const int index = valueAt(1);
    m_touchPriority = touchPriority;
    setTouchPriority(touchPriority);
    installTouches([this] { notifyChosen(); });

    m_background = PopupPanel::insetFrame("xuan_guan_bei_jing.png", StagePanel::kFrameInset, kBackgroundSize);
    addChild(m_background, -1);
    // 12 points larger than the background both ways: 237 by 282 around 225 by 270, so its border
    // shows outside the card.
    m_highlight =
        PopupPanel::insetFrame("ji_ce_pei_zhi_xuan_zhong_1.png", StagePanel::kFrameInset,
                               gx::GxSize(kBackgroundSize.width + 12.0f, kBackgroundSize.height + 12.0f));
    addChild(m_highlight, 1);
    m_lockCover =
        PopupPanel::insetFrame("xuan_guan_bei_jing_1.png", StagePanel::kFrameInset, kBackgroundSize);
    addChild(m_lockCover, 1);
    gx::GxSprite* stamina =
        gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame("zhu_jie_mian_bao_zi.png"));
    stamina->setPosition(gx::GxPoint(70.0f, -110.0f));
    addChild(stamina);
    StageCard::addCostCaption(this);
    // Has to follow the creation of the highlight and the lock cover, because setStage sets the
    // visibility of both.
    setStage(index, false, false);
    return true;
}

void WeekBattleSelectCell::setStage(int index, bool selected, bool force) {
    const int stageId = WeekBattleSelectView::stageIdAt(m_mapId, index);
    m_index = index;
    // The test for a null face matters on the first call: with no stage at the index both ids are
    // -1, and without it no face would be built.
    if (stageId != m_stageId || force || !m_face) {
        m_stageId = stageId;
        // The old portrait leaves with its face, so m_portrait is assigned again below, to null
        // when there is no stage.
        if (m_face) {
            m_face->removeFromParent();
        }
        m_face = gx::GxNode::create();
        addChild(m_face);
        const BattleStageRecord* stage = BattleStageTable::getInstance()->find(stageId);
        if (!stage && stageId != -1) {
            gx::GxLog("WeekBattleSelectCell: stage %d is not in the stage table; a blank card", stageId);
        }
        const int enemyId = stage ? stage->getFinalEnemyId() : 0;
        const EnemyRecord* enemy = EnemyTable::getInstance()->find(enemyId);
        if (stage && !enemy) {
            gx::GxLog("WeekBattleSelectCell: stage %d's final enemy is not in the enemy table", stageId);
        }
        const StageCard::Face face = StageCard::addFace(m_face, stage, enemy);
        m_stageName = face.stageName;
        m_enemyName = face.enemyName;
        m_cost = face.cost;
        // Without a stage there is nothing to portray.
        m_portrait = stage ? WeekBattleGeneralIcon::create(enemyId, stage->getBattlePower()) : nullptr;
        if (m_portrait) {
            m_portrait->setPosition(gx::GxPoint(0.0f, 25.0f));
            m_face->addChild(m_portrait);
        }
    }
    setSelected(selected);
    // Read on each call, outside the rebuild, so a kept face still loses its cover once its stage
    // has opened.
    m_locked = !PVEManager::getInstance()->isStageOpen(stageId);
    m_lockCover->setVisible(m_locked);
}

void WeekBattleSelectCell::setSelected(bool selected) {
    m_selected = selected;
    m_highlight->setVisible(selected);
}

void WeekBattleSelectCell::notifyChosen() {
    if (m_locked || m_selected) {
        return;
    }
    // Marked before posting, so a second tap on this card stops at the check above. The view then
    // unmarks the card chosen before.
    setSelected(true);
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(WeekBattleSelectView::kStageChosen,
                                                                           gx::GxInteger::create(m_index));
}
