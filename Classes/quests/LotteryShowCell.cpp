/*
 * Shows one draw result as an item avatar that flies out of the chest under a white cover.
 * initWithInfo prepares it small, tilted and covered; flyTo then moves it, fades the cover and
 * finally calls showName and playRevealEffects. The cell keeps plain pointers to its result and to
 * the show, and both are used long after creation. It also asks the show whether dealing is paused
 * before it accepts a touch.
 */
#include "Classes/quests/LotteryShowCell.h"

#include "Classes/data/CItem.h"
#include "Classes/data/ItemTable.h"
#include "Classes/quests/LotteryShow.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxRotateTo.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/actions/GxTargetedAction.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr float kCoverFade = 0.16f;
constexpr float kStartRotation = 45.0f;
constexpr float kStartScale = 0.5f;
// Two whole turns, so the cell lands upright.
constexpr float kEndRotation = 720.0f;
const gx::GxPoint kNamePosition(0.0f, -60.0f);
constexpr float kNamePlateScaleX = 0.17f;
constexpr float kNamePlateScaleY = 0.3f;
constexpr float kNameSize = 20.0f;
constexpr int kCoverZ = 10000;

}  // namespace

LotteryShowCell* LotteryShowCell::create(const _ItemInfo* info, LotteryShow* owner) {
    auto* cell = new LotteryShowCell();
    return gx::gxAutoreleaseIfInit(cell, cell->initWithInfo(info, owner));
}

bool LotteryShowCell::initWithInfo(const _ItemInfo* info, LotteryShow* owner) {
    // Not touchable as an avatar: the cell registers itself, swallowing, before the show.
    if (!info || !CItemAvatar::init(info->itemId, info->count, false, false, kDefaultPriority)) {
        return false;
    }
    // Stored without a copy: the result must stay in place until showName and playRevealEffects
    // have read it. LotteryShow ensures this by keeping the results in its own vector.
    m_info = info;
    m_owner = owner;
    m_newCard = info->showCard;
    gx::GxSprite* icon = getFrame();
    // The cover matches the icon as drawn: a content width of 100 at scale 0.5 needs a cover 50
    // wide. Without an icon the cover has no size.
    const gx::GxSize size = icon ? gx::GxSize(icon->getContentSize().width * icon->getScaleX(),
                                              icon->getContentSize().height * icon->getScaleY())
                                 : gx::GxSize();
    m_cover = gx::GxLayerColor::create(gx::gxColor4B{255, 255, 255, 255}, size.width, size.height);
    m_cover->setAnchorPoint(gx::GxPoint(0.5f, 0.5f));
    // Makes the layer obey its anchor, so the cover is centred on the cell's origin instead of
    // starting there with its corner.
    m_cover->ignoreAnchorPointForPosition(false);
    addChild(m_cover, kCoverZ);
    setRotation(kStartRotation);
    setScale(kStartScale);
    return true;
}

void LotteryShowCell::onEnter() {
    CItemAvatar::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
    m_touchRegistered = true;
}

void LotteryShowCell::onExit() {
    if (m_touchRegistered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_touchRegistered = false;
    }
    CItemAvatar::onExit();
}

bool LotteryShowCell::touchBegan(gx::GxTouch* touch, gx::GxEvent* event) {
    // Refusing the touch lets it travel on to the show, whose touchBegan resumes the dealing. A
    // cell that claimed it would swallow the tap the pause is waiting for.
    if (m_owner && m_owner->isPausedForCard()) {
        return false;
    }
    return CItemAvatar::touchBegan(touch, event);
}

// Scaling, moving and turning run together; the rest follows in order. With the show's 0.2 s
// flight and the 0.16 s fade, the name appears after 0.36 s, when the next cell may already be in
// the air.
void LotteryShowCell::flyTo(const gx::GxPoint& target, float duration) {
    runAction(gx::makeSequence(
        gx::makeSpawn(gx::GxScaleTo::create(duration, 1.0f), gx::GxMoveTo::create(duration, target),
                      gx::GxRotateTo::create(duration, kEndRotation)),
        gx::GxTargetedAction::create(m_cover, gx::GxFadeOut::create(kCoverFade)),
        gx::GxCallFunc::create(this, gx::gxSelector(&LotteryShowCell::showName)),
        gx::GxCallFunc::create(this, gx::gxSelector(&LotteryShowCell::playRevealEffects))));
}

void LotteryShowCell::showName() {
    gx::GxNode* plate = gx::GxNode::create();
    plate->setPosition(kNamePosition);
    gx::GxSprite* ground = gx::GxSprite::create("wu_jiang_hei_kuang.png");
    // The ground is scaled by itself, not the plate, so the name beside it keeps its proportions.
    ground->setScaleX(kNamePlateScaleX);
    ground->setScaleY(kNamePlateScaleY);
    plate->addChild(ground);
    gx::GxLabelTTF* name = gx::GxLabelTTF::create(m_info->name.c_str(), "Arial", kNameSize);
    name->setAnchorPoint(gx::GxPoint(0.5f, 0.5f));
    plate->addChild(name);
    addChild(plate);
}

void LotteryShowCell::playRevealEffects() {
    if (m_info->firstTime) {
        playStarPop();
        playAppearLight();
    }
    const CItem* item = ItemTable::getInstance()->find(m_info->itemId);
    // An item the table lacks counts as type 0. The flash depends on the type alone, so a card
    // drawn before gets it too, while the star and the light need firstTime.
    const int type = item ? item->getType() : 0;
    if (type == kItemTypeTroopCard || type == kItemTypeGeneralCard) {
        addRotatingFlash();
    }
}
