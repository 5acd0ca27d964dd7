/*
 * Draws one stage card, keeps it in step with the stage's progress in PVEManager, and plays the
 * unveiling or the stamp once the window's transition is over. setStage sets the resting look;
 * onEnterTransitionDidFinish then uses up the newly opened or newly completed flag and starts the
 * matching animation. Cards know nothing of each other: choosing one posts kUnselect, which the
 * others answer by dropping their highlight, and then kPanelUpdate for the window. An unveiling
 * turns touches off for the whole game, so each way out of it leads to restoreTouches.
 */
#include "Classes/campaign/BattleSelectCell.h"

#include <initializer_list>
#include <vector>

#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleGeneralIcon.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/BattlefieldTable.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/data/SystemOpenTable.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/FrameAnimationSprite.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxNewOrbitCamera.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr float kFrameInset = 12.0f;
constexpr float kFrameDelay = 0.04f;
const gx::GxSize kBackgroundSize(225.0f, 270.0f);
// Pairs of a feature id in SystemOpenTable and its tutorial group. The order is the priority: the
// first feature reached whose group is not done wins.
constexpr int kFeatureGroups[][2] = {{1, 1900}, {3, 1800}, {2, 1700}};
// The items of this type decide between the tutorial's two later groups.
constexpr int kGuideItemType = 19;

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

gx::GxFiniteTimeAction* sequence(std::initializer_list<gx::GxFiniteTimeAction*> steps) {
    gx::GxArray* list = gx::GxArray::create();
    for (gx::GxFiniteTimeAction* step : steps) {
        list->addObject(step);
    }
    return gx::GxSequence::create(list);
}

gx::GxSprite* pictureOf(const char* name) {
    return gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name));
}

// The group the unveiling hands the tutorial next, or 0 for none: the early groups in order, then, once
// group 2000 is done, the features the account's level has reached.
int nextGuideGroup() {
    GameGuideManager* guide = GameGuideManager::getInstance();
    if (!guide->isGuideDone(500)) {
        return 0;
    }
    // Tried in this order, not by number. Each of them must be done before the groups further down
    // are considered.
    for (const int group : {1250, 1300, 1040}) {
        if (!guide->isGuideDone(group)) {
            return group;
        }
    }
    if (!guide->isGuideDone(2000)) {
        return 0;
    }
    std::vector<int> items;
    if (!guide->isGuideDone(1600) &&
        BagManager::getInstance()->collectItemsOfType(kGuideItemType, items) >= 2) {
        return 1600;
    }
    const int level = DB_User::getInstance()->getLevel();
    // With all three features reached and group 1900 done, the answer is 1800; with 1800 done too,
    // it is 1700. A feature without a record is passed over.
    for (const auto& [feature, group] : kFeatureGroups) {
        const SystemOpenRecord* record = SystemOpenTable::getInstance()->find(feature);
        if (record && level >= record->getOpenLevel() && !guide->isGuideDone(group)) {
            return group;
        }
    }
    return 0;
}

}  // namespace

gx::GxSprite* makeFrameAnimation(const std::string& name, int count, unsigned int loops,
                                 const std::string& separator) {
    return createFrameAnimationSprite(name, count, loops, nullptr, separator, kFrameDelay);
}

int BattleSelectCell::stageIdAt(int chapterId, int index, int mode) {
    const BattlefieldRecord* chapter = BattlefieldTable::getInstance()->find(chapterId);
    // The negative index is refused here because the cast to size_t below would make it a huge
    // number. For a list of 11 and 12, index 1 gives 12 and index 2 gives -1.
    if (!chapter || (mode != 0 && mode != 1) || index < 0) {
        return -1;
    }
    const std::vector<int>& stages = mode == 0 ? chapter->getBattleList() : chapter->getEliteBattleList();
    return static_cast<size_t>(index) < stages.size() ? stages[index] : -1;
}

BattleSelectCell* BattleSelectCell::create(gx::GxObject* args, int touchPriority) {
    auto* cell = new BattleSelectCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(args, touchPriority));
}

BattleSelectCell::~BattleSelectCell() {
    restoreTouches();
}

bool BattleSelectCell::init(gx::GxObject* args, int touchPriority) {
    auto* list = dynamic_cast<gx::GxArray*>(args);
    if (!list || !initWithTouchSize(gx::GxSize(kWidth, kHeight))) {
        return false;
    }
    // A missing argument reads as -1, which is no valid index or mode for stageIdAt and no entry
    // kind that starts a tutorial.
    const auto valueAt = [list](unsigned int index) {
        gx::GxInteger* value = CommonUtils::argumentAt<gx::GxInteger>(list, index);
        return value ? value->getValue() : -1;
    };
    m_chapterId = valueAt(0);
    const int index = valueAt(1);
    const int mode = valueAt(2);
    m_entryKind = valueAt(3);
    setTouchPriority(touchPriority);
    installTouches([this] { choose(); });

    // Layers from back to front: the background at -1, the stage's face with the stamina picture
    // and cost caption at 0, and the cover, stamp and highlight at 1 in the order they are added.
    // The highlight is 12 points larger than the background in both directions.
    m_background = PopupPanel::insetFrame("xuan_guan_bei_jing.png", kFrameInset, kBackgroundSize);
    addChild(m_background, -1);
    m_cover = pictureOf("xuan_guan_da_hua_wen.png");
    addChild(m_cover, 1);
    m_stamp = pictureOf("xuan_guan_wen_zi.png");
    m_stamp->setAnchorPoint(gx::GxPoint(0.0f, 1.0f));
    m_stamp->setPosition(gx::GxPoint(-114.5f, 135.0f));
    m_stamp->setOpacity(0);
    addChild(m_stamp, 1);
    m_highlight =
        PopupPanel::insetFrame("ji_ce_pei_zhi_xuan_zhong_1.png", kFrameInset,
                               gx::GxSize(kBackgroundSize.width + 12.0f, kBackgroundSize.height + 12.0f));
    m_highlight->setOpacity(0);
    addChild(m_highlight, 1);
    m_stamina = pictureOf("zhu_jie_mian_bao_zi.png");
    m_stamina->setPosition(gx::GxPoint(68.0f, -108.0f));
    addChild(m_stamina);
    m_costCaption = StageCard::addCostCaption(this);
    // Comes last because setStage uses the highlight, cover and stamp without checking them.
    setStage(index, mode, false);
    return true;
}

void BattleSelectCell::setStage(int index, int mode, bool selected) {
    m_mode = mode;
    const int stageId = stageIdAt(m_chapterId, index, mode);
    // The test for a missing face makes the first call build one even when the stage id is -1, the
    // value m_stageId starts with.
    if (stageId != m_stageId || !m_face) {
        m_stageId = stageId;
        m_index = index;
        buildFace(stageId);
    }
    m_index = index;
    m_selected = selected;
    // Ends the endless pulse or a fade still running, which would otherwise go on changing the
    // highlight after its opacity is set here.
    m_highlight->stopAllActions();
    m_highlight->setOpacity(selected ? 255 : 0);
    m_state = PVEManager::getInstance()->findStageState(stageId);
    // A stage without progress stays covered and cannot be chosen.
    m_covered = !m_state || !m_state->open || m_state->newlyOpened;
    // Follows buildFace, since a new face starts visible and has to be hidden again under a cover.
    showCover(m_covered);
    // A fresh win leaves the stamp hidden for now; playStamp brings it in after the transition.
    m_stamp->setOpacity(m_state && m_state->completed && !m_state->newlyCompleted ? 255 : 0);
}

// All that depends on the stage hangs under one node, so removing that node clears the old stage
// while the background, cover, stamp and highlight stay. m_nameLabel and m_icon point into the
// face and are therefore replaced with it. A stage missing from the table still gets a face, with
// enemy id 0 and strength 0.
void BattleSelectCell::buildFace(int stageId) {
    if (m_face) {
        m_face->removeFromParent();
    }
    m_face = gx::GxNode::create();
    addChild(m_face);
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(stageId);
    if (!stage) {
        gx::GxLog("BattleSelectCell: stage %d is not in the stage table; a blank card", stageId);
    }
    const int enemyId = stage ? stage->getFinalEnemyId() : 0;
    const EnemyRecord* enemy = EnemyTable::getInstance()->find(enemyId);
    if (stage && !enemy) {
        gx::GxLog("BattleSelectCell: stage %d's final enemy is not in the enemy table", stageId);
    }
    m_nameLabel = StageCard::addFace(m_face, stage, enemy).stageName;
    m_icon = BattleGeneralIcon::create(enemyId, stage ? stage->getBattlePower() : 0, m_mode);
    m_icon->setPosition(gx::GxPoint(0.0f, 25.0f));
    m_face->addChild(m_icon);
}

void BattleSelectCell::onEnter() {
    ButtonNode::onEnter();
    notifications()->addObserver(this, gxSelector(&BattleSelectCell::onUnselect), kUnselect, nullptr);
}

void BattleSelectCell::onEnterTransitionDidFinish() {
    ButtonNode::onEnterTransitionDidFinish();
    // The state is looked up again because the progress may have changed since setStage.
    m_state = PVEManager::getInstance()->findStageState(m_stageId);
    if (!m_state) {
        return;
    }
    if (m_state->newlyOpened) {
        // Cleared in the shared progress before the animation starts, so entering again does not
        // play it a second time.
        m_state->newlyOpened = false;
        m_highlight->setOpacity(0);
        runAction(sequence({gx::GxDelayTime::create(kUnveilDelay),
                            gx::GxCallFunc::create(this, gxSelector(&BattleSelectCell::unveil))}));
    }
    if (m_state->newlyCompleted) {
        m_state->newlyCompleted = false;
        m_highlight->setOpacity(255);
        m_highlight->runAction(
            sequence({gx::GxFadeTo::create(0.48f, 0),
                      gx::GxCallFunc::create(this, gxSelector(&BattleSelectCell::playStamp))}));
    }
}

// Stopping the card's actions also cancels an unveiling still waiting out its delay. One already
// running can no longer reach endUnveiling, so the touches are given back here.
void BattleSelectCell::onExit() {
    notifications()->removeAllObservers(this);
    // An unveiling cut short gives its touches back.
    stopAllActions();
    restoreTouches();
    ButtonNode::onExit();
}

void BattleSelectCell::onUnselect(gx::GxObject* keeper) {
    auto* stage = dynamic_cast<gx::GxInteger*>(keeper);
    // The card that posted the notification hears it too and is spared by its own stage id. A post
    // without an object spares no card.
    if (stage && stage->getValue() == m_stageId) {
        return;
    }
    m_selected = false;
    m_highlight->stopAllActions();
    m_highlight->runAction(gx::GxFadeTo::create(0.4f, 0));
}

void BattleSelectCell::choose() {
    if (m_covered || m_selected) {
        return;
    }
    // The other cards are deselected before the window hears of the new choice. The panel is
    // addressed by list index, the cards by stage id.
    notifications()->postNotification(kUnselect, gx::GxInteger::create(m_stageId));
    m_selected = true;
    notifications()->postNotification(kPanelUpdate, gx::GxInteger::create(m_index));
    pulseHighlight();
}

void BattleSelectCell::pulseHighlight() {
    // A fade-out left from an earlier deselection would work against the fade-in.
    m_highlight->stopAllActions();
    m_highlight->runAction(gx::GxFadeIn::create(0.16f));
    // Runs beside the fade-in instead of after it; one beat takes 0.8 s and lasts until
    // stopAllActions.
    m_highlight->runAction(gx::GxRepeatForever::create(static_cast<gx::GxActionInterval*>(
        sequence({gx::GxScaleTo::create(0.4f, 0.99f), gx::GxScaleTo::create(0.4f, 1.01f)}))));
}

void BattleSelectCell::unveil() {
    // Cleared now because choose, later in the sequence, refuses a covered card.
    m_covered = false;
    m_highlight->setOpacity(0);
    // The flag pairs one lock with one release: restoreTouches gives back only what was taken
    // here.
    if (!m_unveiling) {
        m_unveiling = true;
        CommonUtils::lockTouches();
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false);
    }
    // Deselects all listening cards, this one included, so that choose below is not refused as a
    // repeat.
    notifications()->postNotification(kUnselect, nullptr);
    // The light is added to the card's parent, so it does not turn with the card, and its order of
    // one below the largest int puts it over its siblings. Its 30 frames of 0.04 s take up to 1.2
    // s, longer than the 0.8 s of the turn.
    if (gx::GxSprite* light = makeFrameAnimation("treasurelight", 30, 1, "_")) {
        light->setScale(2.0f);
        light->setPosition(getPosition());
        if (getParent()) {
            getParent()->addChild(light, 2147483646);
        }
    }
    // The cover goes between the two camera moves, 0.64 s in, so the card changes its face in
    // mid-turn. At 0.8 s it chooses itself by a direct call, which works although touch dispatch
    // is still off, and only then are the touches returned.
    runAction(sequence({gx::GxDelayTime::create(0.48f), gx::GxNewOrbitCamera::create(0.16f, 0, -90, 0, 0),
                        gx::GxCallFunc::create(this, gxSelector(&BattleSelectCell::hideCover)),
                        gx::GxNewOrbitCamera::create(0.16f, -90, -90, 0, 0),
                        gx::GxCallFunc::create(this, gxSelector(&BattleSelectCell::choose)),
                        gx::GxCallFunc::create(this, gxSelector(&BattleSelectCell::endUnveiling))}));
}

void BattleSelectCell::hideCover() {
    showCover(false);
}

void BattleSelectCell::showCover(bool shown) {
    m_cover->setVisible(shown);
    // The stamp and highlight are left out: their opacity alone decides whether they show.
    gx::GxNode* const under[] = {m_background, m_stamina, m_costCaption, m_face};
    for (gx::GxNode* node : under) {
        if (node) {
            node->setVisible(!shown);
        }
    }
}

void BattleSelectCell::endUnveiling() {
    // Touches come back before a tutorial group starts, so the group does not begin under this
    // card's lock.
    restoreTouches();
    if (m_entryKind != 0) {
        return;
    }
    if (const int group = nextGuideGroup()) {
        GameGuideManager::getInstance()->startGroup(group);
    }
}

// Called from endUnveiling, onExit and the destructor. The flag makes all calls after the first do
// nothing, so the lock is not released twice.
void BattleSelectCell::restoreTouches() {
    if (!m_unveiling) {
        return;
    }
    m_unveiling = false;
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
    CommonUtils::unlockTouches();
}

void BattleSelectCell::playStamp() {
    const float width = m_stamp->getContentSize().width;
    // The scales below divide by the width; a picture without one is simply shown.
    if (width <= 0.0f) {
        m_stamp->setOpacity(255);
        return;
    }
    // The targets are widths in points, divided by the picture's own width. A stamp 100 points
    // wide starts at 0.997, shrinks to 0.53, grows to 0.65 and settles at its natural size after
    // 0.36 s, fully opaque from 0.2 s on.
    m_stamp->setScale(99.7f / width);
    m_stamp->setOpacity(0);
    m_stamp->runAction(gx::GxSpawn::createWithTwoActions(
        sequence({gx::GxScaleTo::create(0.2f, 53.0f / width), gx::GxScaleTo::create(0.08f, 65.0f / width),
                  gx::GxScaleTo::create(0.08f, 1.0f)}),
        gx::GxFadeTo::create(0.2f, 255)));
}
