/*
 * Draws one event of the list and keeps the highlight on the selected one. A tap does not change
 * the row directly: it posts the event's id, and each row on stage, the tapped one included, hears
 * it, stores the id in the shared selection and shows or hides its own highlight. The selection
 * belongs to no single row, so it outlasts rows that are destroyed and made again. The touch
 * handling is a free function that tells a tap from a scrolling drag through a flag owned by its
 * caller.
 */
#include "Classes/quests/GameEventCell.h"

#include <cmath>
#include <utility>

#include "Classes/data/EventConfigRecord.h"
#include "Classes/data/EventConfigTable.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxInteger.h"
#include "engine/input/GxTouch.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

// Shared by all rows and written only in onEventSelected; it starts at 0.
int s_selectedEventId = 0;

constexpr const char* kDefaultIcon = "110008_icon.png";
constexpr float kPressedScale = 0.98f;
const gx::GxSize kNamePlate(133.0f, 30.0f);
constexpr std::uint8_t kNamePlateOpacity = 153;
const gx::gxColor3B kNameColour{248, 249, 3};
constexpr float kHighlightMargin = 12.0f;

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

}  // namespace

// The handlers keep the flag's address, so it must live as long as the row does; a member of the
// row itself serves. An empty tapped is allowed.
void armEventRowTouches(CommonUtils::ButtonNode* row, bool* moved, std::function<void()> tapped) {
    row->setTouchBeganHandler([](CommonUtils::ButtonNode* node, gx::GxTouch* touch, gx::GxEvent*) {
        // Refusing the touch here means that the row neither shrinks nor counts it as a tap.
        if (!node->isTouchEnabled() || !node->isTouchInside(touch)) {
            return false;
        }
        node->setScale(kPressedScale);
        return true;
    });
    row->setTouchMovedHandler([moved](CommonUtils::ButtonNode*, gx::GxTouch* touch, gx::GxEvent*) {
        const float rise = touch->getLocationInView().y - touch->getStartLocationInView().y;
        // Only vertical travel counts, up or down, and once set the flag stays for the rest of the
        // touch, even if the finger comes back. While the guide layer is shown a drag is not
        // recorded, so a shaky touch still counts as the tap the guide waits for.
        if (std::fabs(rise) > GameEventCell::kDragDistance &&
            !GameGuideManager::getInstance()->isGuideLayerShown()) {
            *moved = true;
        }
    });
    const auto ended = [moved, tapped = std::move(tapped)](CommonUtils::ButtonNode* node, gx::GxTouch*,
                                                           gx::GxEvent*) {
        node->setScale(1.0f);
        // The flag is read and then cleared before anything else runs, so the next touch starts as
        // a tap again.
        const bool dragged = *moved;
        *moved = false;
        if (!dragged) {
            // The guide hears of the tap before the row's own action runs.
            GameGuideManager::getInstance()->trigger("select");
            if (tapped) {
                tapped();
            }
        }
    };
    row->setTouchEndedHandler(ended);
    // A cancelled touch restores the size and the flag but never counts as a tap.
    row->setTouchCancelledHandler([moved](CommonUtils::ButtonNode* node, gx::GxTouch*, gx::GxEvent*) {
        node->setScale(1.0f);
        *moved = false;
    });
}

GameEventCell* GameEventCell::create(int eventId, int touchPriority) {
    auto* cell = new GameEventCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(eventId, touchPriority));
}

bool GameEventCell::init(int eventId, int touchPriority) {
    if (!initWithTouchSize(gx::GxSize(kWidth, kHeight))) {
        return false;
    }
    m_eventId = eventId;
    setTouchPriority(touchPriority);
    // Armed only after the id is stored, and the id is read at the tap, not copied into the
    // handler.
    armEventRowTouches(this, &m_moved, [this] {
        notifications()->postNotification(kSelected, gx::GxInteger::create(m_eventId));
    });
    buildLayout();
    return true;
}

int GameEventCell::getSelectedEventId() {
    return s_selectedEventId;
}

void GameEventCell::buildLayout() {
    const EventConfigRecord* event = EventConfigTable::getInstance()->findEvent(m_eventId);
    // An event missing from the table and one whose icon is "0" both get the default picture.
    const std::string icon = !event || event->getIcon() == "0" ? kDefaultIcon : event->getIcon();
    m_icon = gx::GxSprite::create();
    m_icon->setDisplayFrame(CommonUtils::getSpriteFrame(icon.c_str()));
    addChild(m_icon, 1);
    addChild(gx::GxSprite::create("jing_cai_huo_dong_kuang.png"), 8);

    gx::GxNode* name = gx::GxNode::create();
    name->setPosition(gx::GxPoint(0.0f, -43.0f));
    addChild(name, 9);
    auto* plate = gx::extension::GxScale9Sprite::create("ji_ce_pei_zhi_huang_qu_1.png");
    const gx::GxSize original = plate->getContentSize();
    // The plate is scaled to 133 x 30 from its picture's own size: a picture 266 wide gets 0.5. A
    // size of 0 keeps the scale at 1 and avoids a division by zero.
    plate->setScaleX(original.width > 0 ? kNamePlate.width / original.width : 1.0f);
    plate->setScaleY(original.height > 0 ? kNamePlate.height / original.height : 1.0f);
    plate->setOpacity(kNamePlateOpacity);
    name->addChild(plate, 0);
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(event ? event->getName().c_str() : "", "Arial-BoldMT", 20);
    label->setColor(kNameColour);
    label->enableShadow(gx::GxSize(0.0f, 0.0f), 0.9f, 2.0f, true);
    name->addChild(label, 10);

    auto* highlight = gx::extension::GxScale9Sprite::create("ji_ce_pei_zhi_xuan_zhong_1.png");
    // The frame is larger than the row by the margin in each direction, so it shows around the
    // row's edge.
    highlight->setPreferredSize(gx::GxSize(kWidth + kHighlightMargin, kHeight + kHighlightMargin));
    highlight->setVisible(m_eventId == s_selectedEventId);
    m_highlight = highlight;
    addChild(highlight, 9);
}

// A row listens only while on stage. It may have missed selections made before that, so the
// highlight is set again from the shared id.
void GameEventCell::onEnter() {
    ButtonNode::onEnter();
    notifications()->addObserver(this, gxSelector(&GameEventCell::onEventSelected), kSelected, nullptr);
    m_highlight->setVisible(m_eventId == s_selectedEventId);
}

void GameEventCell::onExit() {
    // Pairs with the registration in onEnter; without it, a row that returns to the stage would be
    // registered twice.
    notifications()->removeAllObservers(this);
    ButtonNode::onExit();
}

void GameEventCell::onEventSelected(gx::GxObject* eventId) {
    // A notification without an integer object, null included, leaves the selection and the
    // highlight unchanged.
    auto* id = dynamic_cast<gx::GxInteger*>(eventId);
    if (!id) {
        return;
    }
    // Each listening row stores the same id, so the order in which they are called does not
    // matter.
    s_selectedEventId = id->getValue();
    m_highlight->setVisible(m_eventId == s_selectedEventId);
}
