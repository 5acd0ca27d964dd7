/*
 * Shows one shared panel describing an item above its icon. Press::begin works out the icon's
 * place and calls show, which attaches the layer, fills a container with the picture and the text
 * for the item's kind, moves that container within fixed bounds and reveals it after kRevealDelay.
 * Press::end leads to hide, which takes the content down and detaches the layer. The builders read
 * the item id and context that show has stored, so they must run after that. The instance lives on
 * between shows through its own reference, while the content is built anew.
 */
#include "Classes/ui/HoverFrame.h"

#include <optional>
#include <vector>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CEquip.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CItem.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/GeneralRecordSource.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/TroopTable.h"
#include "Classes/shell/GameScene.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxSequence.h"
#include "engine/input/GxTouch.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxScene.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

// Holds the reference that new gave, which is not autoreleased; it keeps the panel alive while it
// has no parent.
HoverFrame* s_instance = nullptr;

constexpr float kPanelWidth = 305.0f;
constexpr const char* kPanelPicture = "wu_jiang_xin_zhong_bei_1.png";
constexpr const char* kPlatePicture = "tan_suo_fang_wu_bei_1.png";

const gx::gxColor3B kTitleColour{252, 208, 35};
const gx::gxColor3B kWhite{255, 255, 255};
const gx::gxColor3B kNumberColour{0, 255, 42};
const gx::gxColor3B kValueColour{255, 255, 0};

const gx::GxSize kTitleBox(180.0f, 30.0f);
const gx::GxSize kStatNameBox(100.0f, 30.0f);
const gx::GxSize kStatValueBox(200.0f, 30.0f);

// The description's box height by its length in bytes; the panels of kinds 1 and 4 grow with it.
float descriptionHeight(size_t bytes) {
    // The limits count bytes, not characters. A Chinese character takes three in UTF-8, so 12 of
    // them (36 bytes) get 50 points and 13 (39 bytes) get 75.
    return bytes >= 73 ? 100.0f : bytes >= 37 ? 75.0f : 50.0f;
}

gx::GxLabelTTF* boxLabel(const std::string& text, float size, const gx::GxSize& box,
                         const gx::gxColor3B& colour,
                         gx::GxTextAlignment alignment = gx::kGxTextAlignmentLeft) {
    // Through a definition: the other creators keep only the box's width.
    gx::gxFontDefinition font;
    font.m_fontName = HoverFrame::kFont;
    font.m_fontSize = static_cast<int>(size);
    font.m_alignment = alignment;
    font.m_vertAlignment = gx::kGxVerticalTextAlignmentCenter;
    font.m_dimensions = box;
    gx::GxLabelTTF* label = gx::GxLabelTTF::createWithFontDefinition(text.c_str(), font);
    label->setColor(colour);
    return label;
}

std::string itemName(const CItem* item) {
    return item ? item->getName() : std::string();
}

std::string itemText(const CItem* item) {
    return item ? item->getText() : std::string();
}

// The general a fragment item makes, or null.
const CGeneral* fragmentGeneral(const CItem& fragment) {
    // A fragment's item value is the general's id written as text.
    return GeneralTable::getInstance()->find(stringToInt(fragment.getItemValue()));
}

// The star value of a general: the owned general's, else the table's.
int generalStar(const CGeneral& general) {
    // Holding the card is not enough: without an installed record source, or without a record of
    // this general in it, the table's rarity is used.
    if (BagManager::getInstance()->hasItem(general.getId())) {
        const GeneralRecordSource* records = GeneralRecordSource::installed();
        if (const std::optional<int> rarity = records ? records->findRarity(general.getId()) : std::nullopt) {
            return *rarity;
        }
    }
    return general.getRarity();
}

// The fragments a general of that star value needs for the next one; "--" past the last star and for a
// value the configured list does not reach.
std::string fragmentsNeeded(int star) {
    constexpr int kLastStarWithStep = 5;
    const std::vector<std::string> steps =
        splitString(GlobalConfig::getInstance()->getValue("fragsNeededToBreak"), ",");
    // The star is the index into the list, counted from 0: with "5,10,20", star 2 gives "20" and
    // star 3 gives "--". The negative test must come before the cast to size_t, which would turn
    // -1 into a huge index.
    if (star < 0 || star > kLastStarWithStep || static_cast<size_t>(star) >= steps.size()) {
        return "--";
    }
    return steps[static_cast<size_t>(star)];
}

}  // namespace

bool HoverFrame::Press::isOnFrame(gx::GxNode* icon, gx::GxSprite* frame, gx::GxTouch* touch) {
    // The frame's bounding box is in its parent's space, so the touch is converted to the icon's:
    // the frame must be a direct child of the icon.
    return frame->boundingBox().containsPoint(icon->convertTouchToNodeSpace(touch));
}

void HoverFrame::Press::begin(gx::GxNode* icon, gx::GxSprite* frame, float lift, int itemId, int context) {
    gx::GxNode* parent = icon->getParent();
    // A node's position is in its parent's space, so the parent converts it; an icon without a
    // parent is taken to be in world space already.
    const gx::GxPoint where = parent ? parent->convertToWorldSpace(icon->getPosition()) : icon->getPosition();
    // The distance from the icon's centre to the frame's top edge, plus the lift. A frame 100 high
    // at scale 1 on an icon at scale 0.7 with a lift of 5 gives 40.
    const float halfHeight =
        frame->getContentSize().height * icon->getScale() * frame->getScaleY() * 0.5f + lift;
    getInstance()->show(itemId, 1, where, halfHeight, context, nullptr);
    m_showing = true;
}

void HoverFrame::Press::end() {
    // This flag belongs to the press, not to the panel: a press that never began one cannot hide a
    // panel another press has opened, and a second end does nothing.
    if (m_showing) {
        m_showing = false;
        getInstance()->hide();
    }
}

HoverFrame* HoverFrame::getInstance() {
    if (!s_instance) {
        s_instance = new HoverFrame();
        s_instance->init();
    }
    return s_instance;
}

void HoverFrame::destroyInstance() {
    if (s_instance) {
        // Hiding comes first because it takes a showing panel off its parent; release then gives
        // up the reference held here. A later getInstance makes a new panel.
        s_instance->hide();
        s_instance->release();
        s_instance = nullptr;
    }
}

bool HoverFrame::init() {
    if (!GxLayer::init()) {
        return false;
    }
    m_showing = false;
    return true;
}

void HoverFrame::onExit() {
    GxLayer::onExit();
    // Its parent left the scene with the panel on it: the next show builds afresh.
    if (m_showing) {
        clear();
    }
}

int HoverFrame::kindOf(const CItem* item) {
    if (!item) {
        return kKindOther;
    }
    const int type = item->getType();
    // Equipment is recognised by a test over types, so it is settled before the switch on single
    // values.
    if (isEquipType(type)) {
        return kKindEquipment;
    }
    switch (type) {
        case kItemTypeStrategyCard:
            return kKindStrategy;
        case kItemTypeTroopCard:
            return kKindTroop;
        case kItemTypeFragment:
            // A fragment whose general is not in the table is shown as a plain item, which keeps
            // it away from buildFragmentContent.
            return fragmentGeneral(*item) ? kKindFragment : kKindOther;
        default:
            return kKindOther;
    }
}

// Only the default case, which strategy cards and plain items share, reads the description: one of
// 40 bytes needs a 75-point box, so its panel is 185 high.
gx::GxSize HoverFrame::panelSize(int kind, const std::string& description) {
    switch (kind) {
        case kKindEquipment:
        case kKindTroop:
            return gx::GxSize(kPanelWidth, 178.0f);
        case kKindFragment:
            return gx::GxSize(kPanelWidth, 160.0f);
        default:
            // The description's box over 110 points of title and margins.
            return gx::GxSize(kPanelWidth, 110.0f + descriptionHeight(description.size()));
    }
}

void HoverFrame::show(int itemId, int, const gx::GxPoint& iconWorldPosition, float halfHeight, int context,
                      gx::GxNode* parent) {
    // A panel already showing keeps its item, content and place, whatever the arguments; the call
    // then only conceals it again and restarts the delay. To show another item, hide must come
    // first.
    if (!m_showing) {
        attachTo(parent);
        // These fields are set before any building: the builders read the item id and context, and
        // placeAbove reads the half height.
        m_halfHeight = halfHeight;
        m_itemId = itemId;
        m_context = context;
        const CItem* item = ItemTable::getInstance()->find(itemId);
        m_kind = kindOf(item);

        // All content hangs from this one node, so the finished panel can be placed by moving it
        // alone. The layer's child list owns it; the member only points to it until clear.
        m_container = gx::GxNode::create();
        m_container->setPosition(gx::GxPoint(0.0f, 0.0f));
        addChild(m_container);
        const gx::GxSize panel = panelSize(m_kind, itemText(item));
        // This sprite is made only to measure the picture and is never added to the layer.
        const gx::GxSize picture = gx::GxSprite::create(kPanelPicture)->getContentSize();
        // The stretched middle leaves 14 points on each side: a picture 40 wide keeps a middle of
        // 12. The picture must be more than 28 points wide and high.
        m_background = gx::extension::GxScale9Sprite::create(
            kPanelPicture, gx::GxRect(0.0f, 0.0f, picture.width, picture.height),
            gx::GxRect(14.0f, 14.0f, picture.width - 28.0f, picture.height - 28.0f));
        m_background->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
        m_container->addChild(m_background);
        m_background->setContentSize(panel);

        buildPicture(item, panel.height);
        switch (m_kind) {
            case kKindEquipment:
                buildEquipmentContent(item, panel.height);
                break;
            case kKindStrategy:
                buildStrategyContent(item, panel.height);
                break;
            case kKindTroop:
                buildTroopContent(item, panel.height);
                break;
            case kKindFragment:
                buildFragmentContent(item, panel.height);
                break;
            default:
                buildPlainContent(item, panel.height);
                break;
        }
        // Placing can come last because the content's positions count from the panel's lower left
        // corner.
        placeAbove(iconWorldPosition, panel);
        m_showing = true;
    }
    // The panel counts as showing from here on though it is still invisible, so a hide during the
    // delay cancels it before it is ever seen.
    setVisible(false);
    stopAllActions();
    // The reveal is the layer's only action.
    runAction(gx::makeSequence(gx::GxDelayTime::create(kRevealDelay),
                               gx::GxCallFunc::create(this, gxSelector(&HoverFrame::reveal))));
}

void HoverFrame::hide() {
    if (!m_showing) {
        return;
    }
    // Clearing first resets m_showing, so the onExit that the removal may trigger does not clear a
    // second time.
    clear();
    removeFromParentAndCleanup(true);
}

void HoverFrame::reveal() {
    setVisible(true);
}

void HoverFrame::clear() {
    // Stopping the actions drops a pending reveal, which would otherwise make the emptied layer
    // visible.
    stopAllActions();
    removeAllChildrenWithCleanup(true);
    // The children may be gone after their removal, so the pointers to them must not outlive it.
    m_container = nullptr;
    m_background = nullptr;
    m_showing = false;
}

void HoverFrame::attachTo(gx::GxNode* parent) {
    // A panel taken down with its parent may still hang from it.
    removeFromParentAndCleanup(true);
    // A given parent wins. Otherwise a running GameScene takes the panel as a popup, with a
    // callback that hides it, and another scene takes it as a plain child at the same depth. With
    // no scene running it stays unattached.
    if (parent) {
        parent->addChild(this);
        return;
    }
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (auto* game = dynamic_cast<GameScene*>(scene)) {
        game->addPopup(this, GameScene::kPopupZOrder, [this] { hide(); });
    } else if (scene) {
        scene->addChild(this, GameScene::kPopupZOrder);
    }
}

void HoverFrame::buildPicture(const CItem* item, float height) {
    // The plate is only measured, and its size positions the icon from the panel's top left. A
    // plate of 100 by 100 in a panel 178 high puts the icon at (70, 116) and its frame at (69,
    // 115).
    const gx::GxSize plate = gx::GxSprite::create(kPlatePicture)->getContentSize();
    setContentSize(plate);
    const int type = item ? item->getType() : -1;
    const std::string image = item ? item->getImage() : std::string();

    gx::GxSprite* icon = gx::GxSprite::create((image + "_icon.png").c_str());
    icon->setPosition(gx::GxPoint(plate.width / 2 + 20.0f, height - 12.0f - plate.height / 2));
    icon->setScale(type == kItemTypeGeneralCard || type == kItemTypeFragment ? 0.52f : 0.7f);
    m_container->addChild(icon);

    int quality = item ? item->getRarity() : 0;
    // The frame shows the owned general's rarity only if the caller asked for it through the
    // context and the card is in the bag; otherwise the item's own rarity stands.
    if (type == kItemTypeGeneralCard && m_context == kContextOwnedStar &&
        BagManager::getInstance()->hasItem(m_itemId)) {
        quality = GeneralStateStore::getInstance()->getRarity(m_itemId);
    }
    gx::GxSprite* frame =
        gx::GxSprite::create(("wu_pin_bian_kuang_" + intToString(quality) + ".png").c_str());
    frame->setPosition(gx::GxPoint(plate.width / 2 + 19.0f, height - 13.0f - plate.height / 2));
    frame->setScale(0.7f);
    // Depth 2 keeps the frame above the icon.
    m_container->addChild(frame, 2);
}

void HoverFrame::buildEquipmentContent(const CItem* item, float height) {
    // In a panel 178 high the title sits at 142 and this line at 112, above the stat rows that
    // addStats counts from the bottom.
    const float line = height - 66.0f;
    addTitle(itemName(item), height - 36.0f);
    addLabel(boxLabel("拥有", 22.0f, kTitleBox, kWhite), gx::GxPoint(200.0f, line));
    // Each digit after the first moves the unit 11 points right: a count of 7 puts it at 265, a
    // count of 120 at 287.
    const std::string count = intToString(BagManager::getInstance()->getItemCount(m_itemId));
    addLabel(boxLabel(count, 22.0f, kTitleBox, kNumberColour), gx::GxPoint(249.0f, line));
    // The unit follows the count's last digit.
    addLabel(boxLabel("件", 22.0f, kTitleBox, kWhite),
             gx::GxPoint(265.0f + 11.0f * static_cast<float>(count.size() - 1), line));
    // Without equipment data the three rows stay and read "+0".
    const CEquip* equip = item ? item->asEquip() : nullptr;
    addStats(equip ? equip->getAtk() : 0, equip ? equip->getDef() : 0, equip ? equip->getHp() : 0, "+");
}

void HoverFrame::buildTroopContent(const CItem* item, float height) {
    addTitle(itemName(item), height - 36.0f);
    // The troop is found by the item's own id; without one the rows all read 0.
    const CTroop* troop = TroopTable::getInstance()->find(m_itemId);
    if (!troop) {
        addStats(0, 0, 0, "");
    } else if (m_context > kContextOwnedStar) {
        // A context above 1 is the general leading the troop.
        addStats(troop->getAtkWithGeneral(m_context), troop->getDefWithGeneral(m_context),
                 troop->getHpWithGeneral(m_context), "");
    } else {
        addStats(troop->getAtk(), troop->getDef(), troop->getHp(), "");
    }
}

void HoverFrame::buildStrategyContent(const CItem* item, float height) {
    const float line = height - 66.0f;
    addTitle(itemName(item), height - 36.0f);
    // The value is the second field; a shorter list has none, shown as 0.
    const std::vector<std::string> fields = splitString(item ? item->getItemValue() : std::string(), ",");
    // A list "3,120" gives 120. Being above 99, it moves the caption from 225 to 238, clear of the
    // third digit.
    const std::string value = fields.size() >= 2 ? fields[1] : "0";
    addLabel(boxLabel(value, 22.0f, kTitleBox, kNumberColour), gx::GxPoint(200.0f, line));
    addLabel(boxLabel("计策值", 22.0f, kTitleBox, kWhite),
             gx::GxPoint(stringToInt(value) > 99 ? 238.0f : 225.0f, line));
    addDescription(itemText(item));
}

void HoverFrame::buildPlainContent(const CItem* item, float height) {
    addTitle(itemName(item), height - 48.0f);
    addDescription(itemText(item));
}

void HoverFrame::buildFragmentContent(const CItem* item, float height) {
    // Neither pointer is tested here: kindOf chooses this kind only for an existing item whose
    // general is in the table.
    const CGeneral* general = fragmentGeneral(*item);
    const int owned = BagManager::getInstance()->getItemCount(m_itemId);
    // The general's star value selects the amount, so 12 owned of 20 reads "(12/20)", and
    // "(12/--)" when there is no next step.
    const std::string needed = fragmentsNeeded(generalStar(*general));

    addTitle(item->getName(), height - 50.0f);
    addLabel(boxLabel("(" + intToString(owned) + "/" + needed + ")", 20.0f, gx::GxSize(120.0f, 30.0f), kWhite,
                      gx::kGxTextAlignmentRight),
             gx::GxPoint(230.0f, height - 22.0f));

    // One line of three pieces, each starting where the one before it ends.
    const std::string name = general->getName();
    const struct {
        std::string text;
        gx::gxColor3B colour;
    } pieces[] = {{"集齐", kWhite},
                  {intToString(general->getFragsNeedToSummon()), kNumberColour},
                  {"个可以召唤武将" + name + ",", kWhite}};
    float x = 15.0f;
    for (const auto& piece : pieces) {
        // Created without a box, so the content size is the text's own width and can advance x: a
        // first piece 42 wide puts the second at 57. The left anchor makes x the start of the
        // piece.
        gx::GxLabelTTF* label = gx::GxLabelTTF::create(piece.text.c_str(), kFont, 21.0f);
        label->setColor(piece.colour);
        label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
        addLabel(label, gx::GxPoint(x, 57.0f));
        x += label->getContentSize().width;
    }
    gx::GxLabelTTF* use = gx::GxLabelTTF::create(("也可以用于" + name + "升星").c_str(), kFont, 21.0f);
    use->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    addLabel(use, gx::GxPoint(15.0f, 32.0f));
}

// The point is where the label's anchor goes: the centre by default, the left edge for labels that
// had their anchor changed before. The container must exist already.
void HoverFrame::addLabel(gx::GxLabelTTF* label, const gx::GxPoint& centre) {
    label->setPosition(centre);
    m_container->addChild(label);
}

void HoverFrame::addTitle(const std::string& text, float y) {
    // The box is 180 wide and centred on 200, so the left-aligned title starts at 110, to the
    // right of the picture.
    addLabel(boxLabel(text, 24.0f, kTitleBox, kTitleColour), gx::GxPoint(200.0f, y));
}

void HoverFrame::addDescription(const std::string& text) {
    // Must be the same height that panelSize used, or the text would not fit its panel. The half
    // is cut to a whole number: a box of 75 is centred at 57, one of 50 at 45.
    const float box = descriptionHeight(text.size());
    addLabel(boxLabel(text, 21.0f, gx::GxSize(280.0f, box), kWhite),
             gx::GxPoint(160.0f, 20.0f + static_cast<float>(static_cast<int>(box) / 2)));
}

void HoverFrame::addStats(int attack, int defence, int hitPoints, const std::string& sign) {
    const char* names[] = {"攻击", "防御", "生命"};
    const int values[] = {attack, defence, hitPoints};
    for (int i = 0; i < 3; ++i) {
        // The rows lie at 76, 51 and 26 from the panel's bottom. The name box starts at x 33 and
        // the value box at 83, so the values line up whatever the names' widths.
        const float y = 76.0f - 25.0f * static_cast<float>(i);
        addLabel(boxLabel(names[i], 21.0f, kStatNameBox, kWhite), gx::GxPoint(83.0f, y));
        addLabel(boxLabel(sign + intToString(values[i]), 21.0f, kStatValueBox, kValueColour),
                 gx::GxPoint(183.0f, y));
    }
}

// The world position is used directly as a layer coordinate, which holds while the layer's origin
// is the world's and nothing scales it.
void HoverFrame::placeAbove(const gx::GxPoint& iconWorldPosition, const gx::GxSize& panel) {
    float x = iconWorldPosition.x - panel.width / 2;
    float y = iconWorldPosition.y + m_halfHeight + 10.0f;
    // Staying inside the bounds matters more than staying clear of the icon. For an icon at (900,
    // 500) with a half height of 40, a 305 by 178 panel would start at (747.5, 550); it is moved
    // to (645, 452) and covers the icon.
    if (x < 10.0f) {
        x = 10.0f;
    } else if (x + panel.width > 950.0f) {
        x = 950.0f - panel.width;
    }
    if (y < 10.0f) {
        y = 10.0f;
    } else if (y + panel.height > 630.0f) {
        y = 630.0f - panel.height;
    }
    m_container->setPosition(gx::GxPoint(x, y));
}
