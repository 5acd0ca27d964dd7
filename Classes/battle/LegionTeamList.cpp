/*
 * Shows one legion's generals as a row of icons in a horizontal table on a plate. init builds the
 * plate and an empty table; onEnter reads the ids, reloads the table and starts listening, so a
 * row that enters the screen again shows the ids as they are then. The table asks back through the
 * data source methods, which read m_generalIds.
 */
#include "Classes/battle/LegionTeamList.h"

#include "Classes/data/CFormationConfig.h"
#include "Classes/data/LegionFormation.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

// How far ahead of the popup's priority the table listens; the row itself is just 1 ahead.
constexpr int kTableBefore = 100;

}  // namespace

LegionTeamList* LegionTeamList::create(int legionIndex, int touchPriority) {
    auto* strip = new LegionTeamList();
    return gx::gxAutoreleaseIfInit(strip, strip->init(legionIndex, touchPriority));
}

bool LegionTeamList::init(int legionIndex, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_legionIndex = legionIndex;
    m_touchPriority = touchPriority;

    gx::extension::GxScale9Sprite* background =
        gx::extension::GxScale9Sprite::create("tan_suo_bei_jing_tou_2.png");
    const gx::GxSize picture = background->getOriginalSize();
    // Keeps a 30 point rim unstretched on each side: a 100 x 80 picture would leave a 40 x 20
    // middle to stretch.
    background->setCapInsets(gx::GxRect(30.0f, 30.0f, picture.width - 60.0f, picture.height - 60.0f));
    background->setPreferredSize(gx::GxSize(530.0f, 118.0f));
    background->setPosition(gx::GxPoint(265.0f, 89.0f));
    addChild(background);

    m_tableView = gx::extension::GxTableView::create(this, gx::GxSize(512.0f, 94.0f),
                                                     gx::extension::kGxScrollViewDirectionHorizontal);
    // In the plate's space: the 512 x 94 view fits inside the 530 x 118 plate. Five cells of 92
    // take 460 points and fit without scrolling; a sixth makes 552 and does not.
    m_tableView->setPosition(gx::GxPoint(10.0f, 12.0f));
    background->addChild(m_tableView);
    return true;
}

void LegionTeamList::onEnter() {
    GxLayer::onEnter();
    CFormationConfig::getInstance()->getArmyGeneralIds(m_legionIndex, m_generalIds);
    // Pads a short list and never cuts a long one: two ids become five entries, the last three 0.
    if (m_generalIds.size() < LegionFormation::kPositions) {
        m_generalIds.resize(LegionFormation::kPositions, 0);
    }
    // The table was made while the list was still empty, so it has to be reloaded once the ids are
    // there.
    m_tableView->reloadData();
    m_tableView->setTouchPriority(CommonUtils::priorityBefore(m_touchPriority, kTableBefore));
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
        this, CommonUtils::priorityBefore(m_touchPriority, 1), false);
}

void LegionTeamList::onExit() {
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    GxLayer::onExit();
}

bool LegionTeamList::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // The row claims the touch but does nothing with it; scrolling is left to the table's own
    // handler.
    return true;
}

gx::GxSize LegionTeamList::cellSizeForTable(gx::extension::GxTableView*) {
    return gx::GxSize(kCellSide, kCellSide);
}

gx::extension::GxTableViewCell* LegionTeamList::tableCellAtIndex(gx::extension::GxTableView*,
                                                                 unsigned int idx) {
    auto* cell = new gx::extension::GxTableViewCell();
    cell->autorelease();
    const gx::GxPoint middle(kCellSide / 2, kCellSide / 2);
    // An index past the list counts as 0 and gets the empty frame, like a position without a
    // general.
    const int general = idx < m_generalIds.size() ? m_generalIds[idx] : 0;
    gx::GxNode* content = general != 0 ? static_cast<gx::GxNode*>(CItemAvatar::create(
                                             general, -1, false, true, CItemAvatar::kDefaultPriority))
                                       : gx::GxSprite::create("ji_ce_pei_zhi_wu_ping_kuang.png");
    if (content) {
        content->setPosition(middle);
        cell->addChild(content);
    }
    // The mark depends on the position alone, so the first cell has it even when empty; z 1 puts
    // it over the icon.
    if (idx == 0) {
        gx::GxSprite* leader = gx::GxSprite::create("jun_tan_bian_zhu_jiang_zi.png");
        leader->setPosition(gx::GxPoint(29.0f, 64.0f));
        cell->addChild(leader, 1);
    }
    return cell;
}

unsigned int LegionTeamList::numberOfCellsInTableView(gx::extension::GxTableView*) {
    return static_cast<unsigned int>(m_generalIds.size());
}
