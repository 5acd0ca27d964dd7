/*
 * Shows one chapter as a card that can be pressed, dragged past and unlocked. setIndex turns a
 * list index into a chapter and draws it open or closed; it can be called again, either to reuse
 * the card for another chapter or to refresh its lock. The touch handlers tell a tap from a
 * sideways drag, and a tap on an open card announces its index. playUnlock holds the global touch
 * lock during its animation, and the lock is given back when that ends or when the card leaves the
 * stage, whichever comes first.
 */
#include "Classes/campaign/BattleMapSelectCell.h"

#include <cmath>
#include <string>

#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleMapSelectView.h"
#include "Classes/campaign/BattleSelectCell.h"
#include "Classes/data/BattlefieldTable.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/actions/GxTargetedAction.h"
#include "engine/base/GxInteger.h"
#include "engine/input/GxTouch.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr const char* kOpenGround = "xuan_ju_ben_bei_jing_1.png";
constexpr const char* kClosedGround = "xuan_ju_ben_bei_jing_2.png";
constexpr float kPressedScale = 0.98f;
const gx::GxPoint kTitlePosition(-50.0f, 0.0f);

const gx::GxSize kCardSize(BattleMapSelectCell::kWidth, BattleMapSelectCell::kHeight);

gx::GxSprite* pictureOf(const std::string& name) {
    return gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name.c_str()));
}

gx::extension::GxScale9Sprite* groundOf(bool locked) {
    gx::extension::GxScale9Sprite* ground =
        gx::extension::GxScale9Sprite::create(locked ? kClosedGround : kOpenGround);
    // The ground can be null, so both callers test the result before adding it.
    if (ground) {
        ground->setPreferredSize(kCardSize);
    }
    return ground;
}

void setGrey(gx::GxNode* node, bool grey) {
    node->setSaturationShift(grey ? -99.9f : 0.0f);
    node->setColorShiftEnabled(grey);
}

const BattlefieldRecord* chapterRecord(int chapterId) {
    return BattlefieldTable::getInstance()->find(chapterId);
}

}  // namespace

BattleMapSelectCell* BattleMapSelectCell::create(gx::GxObject* index, int touchPriority) {
    auto* cell = new BattleMapSelectCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(index, touchPriority));
}

bool BattleMapSelectCell::init(gx::GxObject* index, int touchPriority) {
    auto* place = dynamic_cast<gx::GxInteger*>(index);
    if (!place || !initWithTouchSize(kCardSize)) {
        return false;
    }
    setTouchPriority(touchPriority);
    setTouchBeganHandler([this](ButtonNode*, gx::GxTouch* touch, gx::GxEvent*) { return began(touch); });
    setTouchMovedHandler([this](ButtonNode*, gx::GxTouch* touch, gx::GxEvent*) { moved(touch); });
    setTouchEndedHandler([this](ButtonNode*, gx::GxTouch*, gx::GxEvent*) { ended(); });
    // A cancelled touch restores the card's size without choosing anything.
    setTouchCancelledHandler([this](ButtonNode*, gx::GxTouch*, gx::GxEvent*) {
        setScale(1.0f);
        m_moved = false;
    });
    setIndex(place->getValue());
    return true;
}

void BattleMapSelectCell::onExit() {
    // Stopping the actions also stops the one that would call finishUnlock, so the lock has to be
    // given back here; otherwise touches would stay locked after the card is gone.
    stopAllActions();
    releaseUnlockLock();
    ButtonNode::onExit();
}

void BattleMapSelectCell::setIndex(int index) {
    m_chapterId = BattleMapSelectView::chapterAt(index);
    const BattlefieldRecord* chapter = chapterRecord(m_chapterId);
    // The pictures depend on the index alone and are kept when it is unchanged. What follows this
    // block runs on every call, because a chapter may have opened in the meantime.
    if (index != m_index) {
        m_index = index;
        // Walks over the addresses of the two members, so that the reset to null reaches the
        // members themselves.
        for (gx::GxSprite** old : {&m_picture, &m_title}) {
            if (*old) {
                (*old)->removeFromParent();
                *old = nullptr;
            }
        }
        m_picture = pictureOf(chapter ? chapter->getEnemyPic() + "_campaign.png" : "");
        addChild(m_picture);
        m_title = pictureOf(chapter ? chapter->getTitle() + "_campaign_title.png" : "");
        m_title->setPosition(kTitlePosition);
        addChild(m_title, 1);
    }
    PVEManager* progress = PVEManager::getInstance();
    // A chapter the table lacks counts as locked, so a tap on it announces nothing.
    m_locked = !chapter || !progress->isCampaignOpen(m_chapterId);
    GameGuideManager* guide = GameGuideManager::getInstance();
    // The last test matters because setIndex can run again while the guide is under way: without
    // it the group would start over.
    if (!m_locked && m_chapterId == kSecondChapter && !guide->isGuideDone(kSecondChapterGuide) &&
        guide->getGuideGroup() != kSecondChapterGuide) {
        guide->startGroup(kSecondChapterGuide);
    }
    if (m_background) {
        m_background->removeFromParent();
    }
    // Made anew each time, since open and closed use different pictures; -1 puts it behind the
    // picture at 0 and the title at 1.
    m_background = groundOf(m_locked);
    if (m_background) {
        addChild(m_background, -1);
    }
    setGrey(m_picture, m_locked);
    m_title->setVisible(!m_locked);
}

bool BattleMapSelectCell::began(gx::GxTouch* touch) {
    if (!isTouchInside(touch)) {
        return false;
    }
    setScale(kPressedScale);
    m_startX = touch->getLocation().x;
    m_moved = false;
    return true;
}

void BattleMapSelectCell::moved(gx::GxTouch* touch) {
    // During a tutorial step the list stands still, so a drag still chooses the card.
    const GameGuideManager* guide = GameGuideManager::getExistingInstance();
    // Only the sideways distance counts, and exactly kDragPoints is still a tap. Once set, the
    // flag stays for the rest of the touch, even if the finger returns to its start.
    if (std::fabs(touch->getLocation().x - m_startX) > kDragPoints &&
        !(guide && guide->isGuideLayerShown())) {
        m_moved = true;
    }
}

void BattleMapSelectCell::ended() {
    setScale(1.0f);
    if (!m_moved) {
        if (!m_locked) {
            // The message carries the list index, not the chapter id. A locked card skips it, yet
            // the tap still reaches the tutorial below.
            gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(
                BattleMapSelectView::kChosen, gx::GxInteger::create(m_index));
        }
        GameGuideManager::getInstance()->trigger("select");
    }
    m_moved = false;
}

void BattleMapSelectCell::playUnlock() {
    // A second call during the animation does nothing, which keeps one lock matched by one unlock.
    if (m_unlockLock) {
        return;
    }
    m_unlockLock = true;
    CommonUtils::lockTouches();
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(BattleSelectCell::kUnselect,
                                                                           nullptr);
    const BattlefieldRecord* chapter = chapterRecord(m_chapterId);
    // The grey copy and the closed ground lie at 2, above the title at 1. They repeat the closed
    // look over the card, and fading them uncovers what is drawn below.
    gx::GxSprite* greyPicture = pictureOf(chapter ? chapter->getEnemyPic() + "_campaign.png" : "");
    setGrey(greyPicture, true);
    addChild(greyPicture, 2);
    gx::extension::GxScale9Sprite* closedGround = groundOf(true);
    if (closedGround) {
        addChild(closedGround, 2);
    }
    m_title->setVisible(true);
    m_title->setOpacity(0);
    const auto fadeOut = [](gx::GxNode* overlay) {
        return overlay ? gx::GxTargetedAction::create(overlay, gx::GxFadeOut::create(kOverlayFadeSeconds))
                       : nullptr;
    };
    // The sequence runs on the card and drives its children through targeted actions, so
    // stopAllActions on the card ends the whole of it. The overlays fade together, then the title
    // appears, and last the lock is released.
    runAction(
        gx::makeSequence(gx::makeSpawn(fadeOut(greyPicture), fadeOut(closedGround), nullptr),
                         gx::GxTargetedAction::create(m_title, gx::GxFadeIn::create(kTitleFadeSeconds)),
                         gx::GxCallFunc::create(this, gx::gxSelector(&BattleMapSelectCell::finishUnlock))));
}

void BattleMapSelectCell::finishUnlock() {
    releaseUnlockLock();
}

void BattleMapSelectCell::releaseUnlockLock() {
    // Makes the release harmless to repeat: when the animation has already finished, the call from
    // onExit finds the flag down and leaves the global lock alone.
    if (!m_unlockLock) {
        return;
    }
    m_unlockLock = false;
    CommonUtils::unlockTouches();
}
