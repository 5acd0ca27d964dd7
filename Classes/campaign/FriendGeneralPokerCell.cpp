/*
 * Builds a card cell from a cached player profile and turns a completed tap on it into
 * notifications. The cell both sends and observes the unselect notice, so a group of cells keeps
 * one choice without knowing of each other: the tapped cell clears the listening cards, its own
 * among them, and then selects its own. It observes from onEnter to onExit, so a cell outside the
 * scene does not hear the notice and its card keeps the state it had.
 */
#include "Classes/campaign/FriendGeneralPokerCell.h"

#include "Classes/shell/GameConstants.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/ui/CPokerView.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/base/GxInteger.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"

namespace {

// Half the card's height, and 13 more.
constexpr float kNameAboveCentre = 89.5f;
constexpr float kNameSize = 16.0f;
constexpr const char* kNameFont = "Arial-BoldMT";

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

}  // namespace

FriendGeneralPokerCell* FriendGeneralPokerCell::create(gx::GxInteger* friendId, int touchPriority) {
    auto* cell = new FriendGeneralPokerCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(friendId, touchPriority));
}

bool FriendGeneralPokerCell::init(gx::GxInteger* friendId, int touchPriority) {
    if (!GxLayer::init() || !friendId || friendId->getValue() < 1) {
        return false;
    }
    const OtherPlayerInfo* profile = COtherPlayer::getInstance()->findPlayer(friendId->getValue());
    if (!profile) {
        return false;
    }
    m_friendId = friendId->getValue();
    m_cardView = CPokerView::create(profile->getAvatarId(), 0);
    if (!m_cardView) {
        return false;
    }
    DialogParts::makeModal(this, CommonUtils::priorityBefore(touchPriority, 1));
    ignoreAnchorPointForPosition(false);
    // The position names the card's middle, which isOnCard relies on when it lays its rectangle
    // around getPosition().
    setAnchorPoint(gx::GxPoint(0.5f, 0.5f));
    setContentSize(CARD_SIZE);
    const gx::GxPoint centre(CARD_SIZE.width / 2.0f, CARD_SIZE.height / 2.0f);
    m_cardView->setPosition(centre);
    addChild(m_cardView);
    // Half the card is 76.5 points, so the name sits at y 76.5 + 89.5 = 166, which is 13 above the
    // top edge of a card 153 high. That point is outside the rectangle isOnCard tests, so a touch
    // there does not choose the card.
    const gx::GxPoint namePosition(centre.x, centre.y + kNameAboveCentre);
    if (gx::GxSprite* plate = gx::GxSprite::create("ji_ci_ren_wu_bei_1.png")) {
        plate->setPosition(namePosition);
        addChild(plate);
    }
    DialogParts::addText(this, profile->getName(), kNameSize, gx::GxSize(), gx::kGxTextAlignmentCenter,
                         DialogParts::kWhite, namePosition, 0, kNameFont);
    return true;
}

void FriendGeneralPokerCell::onEnter() {
    GxLayer::onEnter();
    notifications()->addObserver(this, gx::gxSelector(&FriendGeneralPokerCell::onUnselect), kUnselectNotice,
                                 nullptr);
}

void FriendGeneralPokerCell::onExit() {
    notifications()->removeAllObservers(this);
    GxLayer::onExit();
}

bool FriendGeneralPokerCell::isOnCard(gx::GxTouch* touch) {
    if (!getParent()) {
        return false;
    }
    const gx::GxPoint point = getParent()->convertTouchToNodeSpace(touch);
    const gx::GxPoint at = getPosition();
    return gx::GxRect(at.x - CARD_SIZE.width / 2.0f, at.y - CARD_SIZE.height / 2.0f, CARD_SIZE.width,
                      CARD_SIZE.height)
        .containsPoint(point);
}

bool FriendGeneralPokerCell::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    return isVisible() && isOnCard(touch);
}

void FriendGeneralPokerCell::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    if (!isOnCard(touch)) {
        return;
    }
    // The notice goes out before select(), because this cell observes it too and would otherwise
    // undo its own choice.
    notifications()->postNotification(kUnselectNotice);
    m_cardView->select();
    notifications()->postNotification(kSelectNotice, gx::GxInteger::create(m_friendId));
}

void FriendGeneralPokerCell::onUnselect(gx::GxObject*) {
    m_cardView->unselect();
}
