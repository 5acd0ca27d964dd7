/*
 * Builds the panel for making one item by exchange: the item on top, a cell for up to three of its
 * materials, and the button that asks for the exchange. init draws everything in one pass: it
 * looks up the recipe, sets the anchor and step of the cells, and addMaterial then moves that
 * shared anchor along, so the cells must be added from left to right. The owned counts are read
 * from the bag during init and are not updated afterwards. Presses leave through onExchange to
 * GeneralInfoManager and through onMaterialTouched to ScreenDoors.
 */
#include "Classes/cards/CDExchangeLayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/cards/TrainDialogParts.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CItem.h"
#include "Classes/data/ExchangeRecord.h"
#include "Classes/data/ExchangeTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/ScreenDoors.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxSelectors.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = TrainDialogParts;

constexpr float kMaterialScale = 0.71f;
constexpr float kCountSize = 22.0f;
constexpr float kCountY = -50.0f;
constexpr float kOwnedX = -11.5f;
// The size of the invisible button over a material, set in the cell's scale and not in the icon's
// 0.71.
const gx::GxSize kMaterialTouchSize(64.0f, 64.0f);
constexpr gx::gxColor3B kShort{255, 0, 0};
constexpr gx::gxColor3B kEnough{0, 255, 0};

}  // namespace

const ExchangeRecord* CDExchangeLayer::recipeOf(int itemId) {
    // Recipes are keyed by the item's exchange id, not by its item id, so the item record has to
    // be found first; an unknown item gives null before the exchange table is asked.
    const CItem* item = ItemTable::getInstance()->find(itemId);
    return item ? ExchangeTable::getInstance()->findByExchangeId(item->getExchangeId()) : nullptr;
}

gx::GxPoint CDExchangeLayer::firstMaterialAt(size_t count) {
    // Two cells stand at x -60 and 60, three at -88, 0 and 88, so either row is centred on the
    // layer. This x and materialStep have to change together to keep it so.
    return count == 2 ? gx::GxPoint(-60.0f, -27.0f) : gx::GxPoint(-88.0f, -27.0f);
}

float CDExchangeLayer::materialStep(size_t count) {
    return count == 2 ? 120.0f : 88.0f;
}

gx::GxNode* CDExchangeLayer::addMaterialIcon(gx::GxNode* parent, int itemId, const gx::GxPoint& position) {
    // The cell is returned even when no icon could be made, so the caller can hang labels and a
    // button on it without a check. The scale is set on the icon alone, which leaves those later
    // children at full size.
    gx::GxNode* cell = gx::GxNode::create();
    cell->setPosition(position);
    parent->addChild(cell);
    if (CItemAvatar* icon = CItemAvatar::create(itemId, -1, true, false, CItemAvatar::kDefaultPriority)) {
        icon->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
        icon->setScale(kMaterialScale);
        cell->addChild(icon);
    }
    return cell;
}

CDExchangeLayer* CDExchangeLayer::create(int itemId, int touchPriority) {
    auto* layer = new CDExchangeLayer();
    return gx::gxAutoreleaseIfInit(layer, layer->init(itemId, touchPriority));
}

bool CDExchangeLayer::init(int itemId, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    const CItem* item = ItemTable::getInstance()->find(itemId);
    if (!item) {
        gx::GxLog("CDExchangeLayer: item %d is in no table", itemId);
        return false;
    }
    m_itemId = itemId;
    // Stored before the cells are built, because addMaterial derives the priority of the material
    // buttons from it.
    m_touchPriority = touchPriority;

    gx::GxSprite* background = gx::GxSprite::create("wu_jiang_xin_xi_dao_ju_3.png");
    background->setPosition(gx::GxPoint(5.0f, 30.0f));
    addChild(background);
    CommonUtils::addStretched(this, "xuan_guan_bei_jing_3.png", gx::GxPoint(100.0f, 8.0f),
                              gx::GxSize(231.0f, 38.0f), gx::GxPoint(0.0f, 160.0f));
    gx::GxLabelTTF* name = gx::GxLabelTTF::create(item->getName().c_str(), Parts::kCaptionFont, 22.0f);
    name->setPosition(gx::GxPoint(0.0f, 161.0f));
    addChild(name);
    if (CItemAvatar* icon = CItemAvatar::create(itemId, -1, true, false, CItemAvatar::kDefaultPriority)) {
        icon->setPosition(gx::GxPoint(0.0f, 90.0f));
        addChild(icon);
    }

    const ExchangeRecord* recipe = recipeOf(itemId);
    // A missing recipe becomes an empty list, so the code below needs no further null check: no
    // plate, no cells, no mark and no glow, while the button is still added.
    const std::vector<ItemCount> materials = recipe ? recipe->getMaterials() : std::vector<ItemCount>();
    if (!materials.empty()) {
        m_materialAnchor = firstMaterialAt(materials.size());
        m_materialStep = materialStep(materials.size());
        gx::GxSprite* plate = gx::GxSprite::create(materials.size() == 2 ? "wu_jiang_xin_xi_dao_ju_2.png"
                                                                         : "wu_jiang_xin_xi_dao_ju_1.png");
        plate->setPosition(gx::GxPoint(0.0f, 24.0f));
        addChild(plate);
    }
    const BagManager* bag = BagManager::getInstance();
    // Capped at the three cells the label arrays have room for: a recipe of five gives shown = 3
    // and the mark "+2".
    const size_t shown = std::min(materials.size(), static_cast<size_t>(kMaterialCells));
    for (size_t cell = 0; cell < shown; ++cell) {
        const ItemCount& material = materials[cell];
        addMaterial(bag->getItemCount(material.itemId), material.count, material.itemId,
                    static_cast<int>(cell));
    }
    if (materials.size() > shown) {
        // The materials past the plate's three are told by their number.
        const std::string more = "+" + intToString(static_cast<int>(materials.size() - shown));
        gx::GxLabelTTF* mark = gx::GxLabelTTF::create(more.c_str(), Parts::kValueFont, kCountSize);
        mark->setColor(Parts::kCaptionColour);
        // addMaterial has left the anchor one step past the last cell, so half a step back is just
        // beside that cell: with three cells the anchor ends at -88 + 3 * 88 = 176 and the mark
        // stands at 176 - 44 = 132.
        mark->setPosition(gx::GxPoint(m_materialAnchor.x - m_materialStep / 2.0f, m_materialAnchor.y));
        addChild(mark);
    }

    m_button =
        Parts::addButton(this, "合成", Parts::kButtonFaceColour, touchPriority + Parts::kButtonPriorityOffset,
                         this, gx::gxSelector(&CDExchangeLayer::onExchange));
    if (!m_button) {
        return false;
    }
    // Tests the full list, not just the cells shown. The check for an empty list keeps an item
    // without a recipe from glowing, whatever the bag would answer for no materials.
    if (!materials.empty() && bag->getMaxExchangeTimes(materials) >= 1) {
        m_glow = Parts::addGlow(m_button);
    }
    return true;
}

void CDExchangeLayer::addMaterial(int owned, int needed, int itemId, int cell) {
    // Takes the anchor as this cell's place, then moves it on for the next: with two materials it
    // goes from -60 to 60 and ends at 180.
    gx::GxNode* node = addMaterialIcon(this, itemId, m_materialAnchor);
    m_materialAnchor.x += m_materialStep;

    gx::GxLabelTTF* ownedLabel =
        gx::GxLabelTTF::create(intToString(owned).c_str(), Parts::kValueFont, kCountSize);
    ownedLabel->setPosition(gx::GxPoint(kOwnedX, kCountY));
    // Having exactly the count needed is enough: 5 owned of 5 is green, 4 of 5 is red.
    ownedLabel->setColor(owned < needed ? kShort : kEnough);
    node->addChild(ownedLabel);
    m_ownedLabels[cell] = ownedLabel;

    gx::GxLabelTTF* neededLabel =
        gx::GxLabelTTF::create(("/" + intToString(needed)).c_str(), Parts::kValueFont, kCountSize);
    neededLabel->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    // Starts half the owned label's width to the right of kOwnedX, so the two read as one figure
    // however many digits there are: an owned label 40 wide puts this one at 20 - 11.5 = 8.5.
    neededLabel->setPosition(gx::GxPoint(ownedLabel->getContentSize().width * 0.5f + kOwnedX, kCountY));
    neededLabel->setColor(Parts::kCaptionColour);
    node->addChild(neededLabel);
    m_neededLabels[cell] = neededLabel;

    // Over the icon, which does not swallow: a press shows the tooltip, a release inside opens this.
    using gx::extension::GxScale9Sprite;
    GxScale9Sprite* up = GxScale9Sprite::create("wu_jiang_xin_an_huang_up.png");
    GxScale9Sprite* down = GxScale9Sprite::create("wu_jiang_xin_an_huang_down.png");
    // Without both pictures the cell keeps its icon and counts but has no button, so a tap on it
    // opens nothing.
    if (!up || !down) {
        return;
    }
    // Opacity 0 hides both faces, so the icon underneath stays visible while the button still has
    // its touch area.
    up->setOpacity(0);
    down->setOpacity(0);
    auto* button = gx::extension::GxControlButton::create(up);
    button->setBackgroundSpriteForState(down, gx::extension::GxControlStateHighlighted);
    button->setZoomOnTouchDown(false);
    button->setPreferredSize(kMaterialTouchSize);
    button->setTouchPriority(m_touchPriority + Parts::kButtonPriorityOffset);
    button->addTargetWithActionForControlEvents(this, gx::gxSelector(&CDExchangeLayer::onMaterialTouched),
                                                gx::extension::GxControlEventTouchUpInside);
    // The tag carries the material's item id to onMaterialTouched, which reads nothing else from
    // its sender.
    button->setTag(itemId);
    button->setPosition(gx::GxPoint(0.0f, 0.0f));
    node->addChild(button);
}

void CDExchangeLayer::onExchange(gx::GxObject*, unsigned int) {
    // Taken before the rules: a refusal gives one back, which must be this one.
    CommonUtils::lockTouches();
    GeneralInfoManager::getInstance()->requestExchange(m_itemId);
}

void CDExchangeLayer::onMaterialTouched(gx::GxObject* sender, unsigned int) {
    const auto* node = dynamic_cast<gx::GxNode*>(sender);
    if (!node) {
        return;
    }
    ScreenDoors::openItemSources(node->getTag());
}
