/*
 * Builds an item's icon from a framed picture and a count label, and turns touches on the frame
 * into a tooltip, notices to a touch target and a click. init picks the frame's quality and builds
 * the children; onEnter registers for touches if the avatar is touchable at that moment, and
 * onExit undoes it. A press runs from touchBegan to touchEnded or touchCancelled, which share
 * m_press. Both callbacks are let go in onExit, so an avatar put back on stage needs them set
 * again.
 */
#include "Classes/ui/CItemAvatar.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CItem.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/ItemTable.h"
#include "Classes/ui/BaseItemAvatar.h"
#include "Classes/ui/HoverFrame.h"
#include "Classes/ui/OutlinedLabel.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxRotateBy.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxShow.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxBool.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"

namespace {

const gx::gxColor3B kWhite{255, 255, 255};

}  // namespace

CItemAvatar* CItemAvatar::create(int itemId, int count, bool touchable, bool useOwnedStar,
                                 int touchPriority) {
    auto* avatar = new CItemAvatar();
    return gx::gxAutoreleaseIfInit(avatar,
                                   avatar->init(itemId, count, touchable, useOwnedStar, touchPriority));
}

std::string CItemAvatar::unshownItemsText(size_t unshown) {
    return "另有" + std::to_string(unshown) + "件物品";
}

bool CItemAvatar::init(int itemId, int count, bool touchable, bool useOwnedStar, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_itemId = itemId;
    // Stored here as well because setCount keeps just counts above 1: an avatar created with -1
    // shows no number and getCount() answers -1.
    m_count = count;
    m_touchable = touchable;
    m_useOwnedStar = useOwnedStar;
    m_touchPriority = touchPriority;
    m_tooltipContext = 0;

    const CItem* item = ItemTable::getInstance()->find(itemId);
    int quality = BaseItemAvatar::qualityOf(item);
    // The general's own rarity replaces the item's quality when the item is a general card, the
    // caller asked for it and the bag holds it. The tooltip context changes in the same branch, so
    // the frame and the tooltip agree on which star they show.
    if (item && item->getType() == kItemTypeGeneralCard && useOwnedStar &&
        BagManager::getInstance()->hasItem(itemId)) {
        quality = GeneralStateStore::getInstance()->getRarity(itemId);
        m_tooltipContext = HoverFrame::kContextOwnedStar;
    }
    // The returned frame is also the touch area: the press and the click are both tested against
    // it.
    m_frame = BaseItemAvatar::addPicture(this, item, quality);

    m_countLabel = OutlinedLabel::create("", kWhite);
    m_countLabel->setAnchorPoint(gx::GxPoint(1.0f, 0.5f));
    m_countLabel->setPosition(gx::GxPoint(40.0f, -28.0f));
    addChild(m_countLabel, 12);
    setAnchorPoint(gx::GxPoint(0.5f, 0.5f));
    // Has to follow the creation of the label, which setCount writes to.
    setCount(count);
    return true;
}

// The icon is the second picture.
std::uint8_t CItemAvatar::getOpacity() const {
    return gx::gxOpacityOfChild(const_cast<CItemAvatar*>(this), 1);
}

void CItemAvatar::setOpacity(std::uint8_t opacity) {
    gx::gxSetOpacityBelow(this, opacity);
}

void CItemAvatar::setCount(int count) {
    if (count > 1) {
        m_countLabel->setString(formatWan(count).c_str());
        m_count = count;
    } else {
        // m_count stays as it was: after setCount(5) and setCount(0) no number is shown, but
        // getCount() still answers 5.
        m_countLabel->setString("");
    }
}

void CItemAvatar::onEnter() {
    GxLayer::onEnter();
    if (m_touchable) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority,
                                                                                    false);
        // Remembered apart from m_touchable, which disableTouch may clear while the avatar is on
        // stage; onExit must still remove the delegate then.
        m_registered = true;
    }
}

void CItemAvatar::onExit() {
    // A tooltip of ours leaves with us.
    m_press.end();
    gx::gxReleaseNull(m_clickAction);
    gx::gxReleaseNull(m_touchTarget);
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

bool CItemAvatar::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    // A touch off the frame is declined, so it opens no tooltip and the touch target hears nothing
    // of it.
    if (!HoverFrame::Press::isOnFrame(this, m_frame, touch)) {
        return false;
    }
    tellTouchTarget(false);
    m_press.begin(this, m_frame, 0.0f, m_itemId, m_tooltipContext);
    return true;
}

void CItemAvatar::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void CItemAvatar::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    // The tooltip and the touch target are dealt with before the click, since the click may take
    // the avatar down and onExit releases both callbacks.
    m_press.end();
    tellTouchTarget(true);
    if (m_clickAction && HoverFrame::Press::isOnFrame(this, m_frame, touch)) {
        // Held: the click may take the avatar down.
        gx::GxRetainRef action(m_clickAction);
        m_clickAction->execute();
    }
}

void CItemAvatar::touchCancelled(gx::GxTouch*, gx::GxEvent*) {
    m_press.end();
    tellTouchTarget(true);
}

void CItemAvatar::setTouchPriority(int priority) {
    m_touchPriority = priority;
}

void CItemAvatar::setItemRecord(int context) {
    m_tooltipContext = context;
}

void CItemAvatar::setTouchTarget(gx::GxCallFuncO* target) {
    gx::gxAssignRetained(m_touchTarget, target);
}

void CItemAvatar::setClickAction(gx::GxCallFunc* action) {
    gx::gxAssignRetained(m_clickAction, action);
}

void CItemAvatar::disableTouch() {
    m_touchable = false;
}

void CItemAvatar::tellTouchTarget(bool released) {
    if (!m_touchTarget) {
        return;
    }
    // Held while it runs: the callback may lead to onExit or setTouchTarget, which let go of the
    // member's reference.
    gx::GxRetainRef target(m_touchTarget);
    m_touchTarget->setObject(gx::GxBool::create(released));
    m_touchTarget->execute();
}

void CItemAvatar::playAppearLight() {
    gx::GxSprite* light = gx::GxSprite::create("wu_jiang_chu_guang.png");
    light->setScale(0.15f);
    addChild(light, 100);
    // Grows from 0.15 to 0.35 in the first 0.16 s, then to 0.6 while fading out, and is removed at
    // 0.32 s. z 100 keeps it above the count label at 12.
    light->runAction(
        gx::makeSequence(gx::GxScaleTo::create(0.16f, 0.35f),
                         gx::makeSpawn(gx::GxScaleTo::create(0.16f, 0.6f), gx::GxFadeOut::create(0.16f)),
                         gx::GxRemoveSelf::create(true)));
}

void CItemAvatar::addRotatingFlash() {
    gx::GxSprite* flash = gx::GxSprite::create("wu_jiang_flash.png");
    flash->setScale(0.32f);
    flash->setColor(gx::gxColor3B{255, 255, 0});
    // The negative z draws the flash behind children at 0 and above.
    addChild(flash, -1);
    // One round is a full turn in 5 s, so each repetition starts at the angle where the last one
    // ended.
    flash->runAction(gx::GxRepeatForever::create(gx::GxRotateBy::create(5.0f, 360.0f)));
}

void CItemAvatar::playStarPop() {
    gx::GxSprite* star = gx::GxSprite::create("xing_12.png");
    star->setScale(1.45f);
    star->setPosition(gx::GxPoint(-25.0f, 30.0f));
    star->setVisible(false);
    addChild(star, 1000);
    // Hidden for 0.12 s, then seen at 1.45, shrunk to 0.75 by 0.24 s and settled at 1.0 by 0.36 s.
    star->runAction(gx::makeSequence(gx::GxDelayTime::create(0.12f), gx::GxShow::create(),
                                     gx::GxScaleTo::create(0.12f, 0.75f),
                                     gx::GxScaleTo::create(0.12f, 1.0f)));
}
