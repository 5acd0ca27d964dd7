/*
 * Builds a popup for one item id: icon, name and owned count on a panel, and below them either the
 * list of stages or one line of the item's own text. The factory tests the argument's type, init
 * settles the id and the touch priority, and only then does build read both to fill the panel.
 * Everything but the dimmer is a child of the panel, so those positions are in panel coordinates.
 * build returns before it makes a list for an unknown item and for one marked as dropping nowhere,
 * and m_list stays null then.
 */
#include "Classes/campaign/CLayerGetItemBattleGuide.h"

#include <string>

#include "Classes/campaign/CLayerGetItemBattleList.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CEquip.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/base/GxInteger.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"

namespace {

// Black at alpha 204 of 255, which is 80 percent opaque.
constexpr gx::gxColor4B kDim{0, 0, 0, 204};
constexpr const char* kPanel = "wu_jiang_xin_xiao_bei.png";
const gx::GxPoint kPanelPosition(478.5f, 300.0f);
constexpr float kTextSize = 25.0f;
constexpr float kInfoSize = 24.0f;
constexpr gx::gxColor3B kNameColour{157, 24, 29};
constexpr gx::gxColor3B kCaptionColour{163, 123, 70};
constexpr gx::gxColor3B kCountColour{118, 161, 4};
constexpr gx::gxColor3B kInfoColour{169, 98, 2};
const gx::GxPoint kIconPosition(78.0f, 310.0f);
constexpr float kIconScale = 0.957f;
const gx::GxSize kCloseSize(63.0f, 62.1f);
constexpr float kCloseBelowTop = 28.5f;
const gx::GxPoint kListPosition(48.0f, 35.0f);

void addLeftText(gx::GxNode* panel, const std::string& text, float width, const gx::gxColor3B& colour,
                 const gx::GxPoint& position) {
    DialogParts::addText(panel, text, kTextSize, gx::GxSize(width, 40.0f), gx::kGxTextAlignmentLeft, colour,
                         position);
}

}  // namespace

// The type is tested before anything is allocated. A dynamic_cast of null gives null, so a null
// argument is refused here as well.
gx::GxLayer* CLayerGetItemBattleGuide::create(gx::GxObject* args, int) {
    if (!dynamic_cast<gx::GxInteger*>(args)) {
        return nullptr;
    }
    auto* guide = new CLayerGetItemBattleGuide();
    return gx::gxAutoreleaseIfInit(guide, guide->init(args));
}

// Tests the argument again because init is public and can be called without create.
bool CLayerGetItemBattleGuide::init(gx::GxObject* arg) {
    auto* id = dynamic_cast<gx::GxInteger*>(arg);
    if (!id || !GxLayer::init()) {
        return false;
    }
    // Both members must be set before build, which looks the item up by the id and hands the
    // priority on to the list.
    m_itemId = id->getValue();
    m_touchPriority = kTouchPriority;
    DialogParts::makeModal(this, m_touchPriority);
    CAudio::getInstance()->playEffect("popup_window");
    build();
    return true;
}

// Equipment without an equipment record falls back to the plain item's text. An empty result
// differs from kNoStages: "" leads build to an empty list, "0" to the info text.
std::string CLayerGetItemBattleGuide::sourceTextOf(const CItem* item) {
    if (!item) {
        return "";
    }
    const CEquip* equip = isEquipType(item->getType()) ? item->asEquip() : nullptr;
    return equip ? equip->getFromBattleText() : item->getFromBattle();
}

void CLayerGetItemBattleGuide::build() {
    // At z -2 the dimmer lies behind the panel, which is added at the default order.
    addChild(gx::GxLayerColor::create(kDim, 960.0f, 640.0f), -2);
    m_panel = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(kPanel));
    m_panel->setPosition(kPanelPosition);
    addChild(m_panel);
    const gx::GxSize panelSize = m_panel->getContentSize();

    const CItem* item = ItemTable::getInstance()->find(m_itemId);
    DialogParts::addText(m_panel, item ? item->getName() : "", kTextSize, gx::GxSize(200.0f, 40.0f),
                         gx::kGxTextAlignmentCenter, kNameColour, gx::GxPoint(185.0f, 385.0f));
    addLeftText(m_panel, "拥有:", 70.0f, kCaptionColour, gx::GxPoint(176.0f, 322.0f));
    // The count is asked for by id, so it is shown even when the item table has no record.
    addLeftText(m_panel, std::to_string(BagManager::getInstance()->getItemCount(m_itemId)), 120.0f,
                kCountColour, gx::GxPoint(271.0f, 322.0f));
    addLeftText(m_panel, "获得途径:", 120.0f, kCaptionColour, gx::GxPoint(201.0f, 290.0f));
    if (CItemAvatar* icon = CItemAvatar::create(m_itemId, -1, true, false, kIconPriority)) {
        icon->setScale(kIconScale);
        icon->setPosition(kIconPosition);
        m_panel->addChild(icon);
    }
    // Placed from the panel's measured size: on its right edge, 28.5 below its top, whatever the
    // size of the picture.
    DialogParts::addButton(m_panel, "xin_zhan_dou_guan_bi_an.png", "xin_zhan_dou_guan_bi_an_down.png",
                           kCloseSize, gx::GxPoint(panelSize.width, panelSize.height - kCloseBelowTop),
                           kCloseButtonPriority, this, gx::gxSelector(&CLayerGetItemBattleGuide::onClose));
    if (!item) {
        // Nothing is known of the item: the bare popup, which closes as any other.
        return;
    }
    // A strategy card's own texts are not read here: its list always shows.
    const bool strategy = item->getType() == kItemTypeStrategyCard;
    // The whole text must equal "0". A text such as "3#12" goes on to the list, and so does an
    // empty one.
    if (!strategy && sourceTextOf(item) == kNoStages) {
        DialogParts::addText(m_panel, item->getInfo(), kInfoSize, gx::GxSize(265.0f, 40.0f),
                             gx::kGxTextAlignmentCenter, kInfoColour, gx::GxPoint(185.0f, 165.0f));
        return;
    }
    if (m_list) {
        m_list->removeFromParent();
    }
    // The list works out its own touch priorities as steps before the one passed here, so it must
    // get the popup's.
    m_list = CLayerGetItemBattleList::create(m_touchPriority, m_itemId);
    if (m_list) {
        m_list->setPosition(kListPosition);
        m_panel->addChild(m_list);
    }
}

bool CLayerGetItemBattleGuide::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

// m_touchPriority starts from the same constant, so the priorities the list derives from it keep
// matching the layer's.
void CLayerGetItemBattleGuide::setTouchPriority(int) {
    GxLayer::setTouchPriority(kTouchPriority);
}

void CLayerGetItemBattleGuide::onClose(gx::GxObject*, unsigned int) {
    close();
}

void CLayerGetItemBattleGuide::close() {
    CommonUtils::closeWindowIfTop(this);
}
