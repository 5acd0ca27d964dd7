/*
 * Shows one equipment slot of a general: the piece's name, icon, stats and owned count, over one
 * button. init checks the slot and its item, works out one of four states (worn, put on, compose,
 * obtain) and takes the button's title, colour and handler from it. Putting on goes to
 * GeneralInfoManager, while composing and obtaining both run the callback passed to create, which
 * the layer retains until it is destroyed. The state is settled once in init, so later changes to
 * the bag or the slot do not alter the page.
 */
#include "Classes/cards/CDEquipLayer.h"

#include <string>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/cards/TrainDialogParts.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CEquip.h"
#include "Classes/data/ExchangeTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxSelectors.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = TrainDialogParts;

constexpr float kGreySaturation = -99.9f;
constexpr float kRowStep = 30.0f;
constexpr gx::gxColor3B kWhite{255, 255, 255};

struct ButtonLook {
    const char* title;
    gx::gxColor3B face;
};

// Indexed by m_state, so the entries have to stay in the order of the state values.
constexpr ButtonLook kLooks[] = {
    {"已穿戴", kWhite},
    {"穿戴", Parts::kButtonFaceColour},
    {"合成", Parts::kButtonFaceColour},
    {"获取", Parts::kButtonFaceColour},
};

// A label of anchor (0, 0.5) at the position.
gx::GxLabelTTF* addRowLabel(gx::GxNode* row, const std::string& text, const char* font,
                            const gx::gxColor3B& colour, float x) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), font, Parts::kFontSize);
    label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    label->setColor(colour);
    label->setPosition(gx::GxPoint(x, 0.0f));
    row->addChild(label);
    return label;
}

// The count that decides whether a piece can be put on: of what its recipe makes when it names one, else
// of the piece itself.
int decidingCount(const CEquip& equip) {
    // An exchange id of 0 means no recipe, and an id the exchange table lacks is treated the same
    // way. If piece 500 has a recipe that makes item 700, the bag's count of 700 decides;
    // otherwise the count of 500 does.
    const ExchangeRecord* recipe = equip.getExchangeId() != 0
                                       ? ExchangeTable::getInstance()->findByExchangeId(equip.getExchangeId())
                                       : nullptr;
    return BagManager::getInstance()->getItemCount(recipe ? recipe->getItemObtained() : equip.getId());
}

}  // namespace

CDEquipLayer* CDEquipLayer::create(int generalId, int slot, int touchPriority, gx::GxCallFunc* onNext) {
    auto* layer = new CDEquipLayer();
    return gx::gxAutoreleaseIfInit(layer, layer->init(generalId, slot, touchPriority, onNext));
}

CDEquipLayer::~CDEquipLayer() {
    // Gives back the reference taken in init, also when init failed after taking it.
    gx::gxReleaseNull(m_onNext);
}

bool CDEquipLayer::init(int generalId, int slot, int touchPriority, gx::GxCallFunc* onNext) {
    if (!GxLayer::init()) {
        return false;
    }
    const GeneralInfo* info = GeneralInfoManager::getInstance()->getInfo(generalId);
    // The sign is tested before the cast to size_t. With four slots, 0 to 3 pass, and -1 or 4 is
    // logged and refused.
    if (!info || slot < 0 || static_cast<size_t>(slot) >= info->equips.size()) {
        gx::GxLog("CDEquipLayer: general %d has no equipment slot %d", generalId, slot);
        return false;
    }
    const GeneralEquipInfo& entry = info->equips[slot];
    const CItem* item = ItemTable::getInstance()->find(entry.itemId);
    // An unknown item and an item that is no equipment both end as null here, so one check covers
    // the two.
    const CEquip* equip = item ? item->asEquip() : nullptr;
    if (!equip) {
        gx::GxLog("CDEquipLayer: slot %d of general %d asks for item %d, which is no equipment", slot,
                  generalId, entry.itemId);
        return false;
    }
    m_generalId = generalId;
    m_slot = slot;
    m_touchPriority = touchPriority;
    // Retained because the button may call it long after init returns. It may be null, in which
    // case onNext does nothing.
    gx::gxAssignRetained(m_onNext, onNext);

    gx::GxLabelTTF* name =
        gx::GxLabelTTF::create(equip->getName().c_str(), Parts::kCaptionFont, Parts::kFontSize);
    name->setPosition(gx::GxPoint(-70.0f, 140.0f));
    addChild(name);
    // A missing icon is tolerated, unlike a missing button, which makes init fail.
    if (CItemAvatar* icon =
            CItemAvatar::create(entry.itemId, -1, true, false, CItemAvatar::kDefaultPriority)) {
        icon->setPosition(gx::GxPoint(-70.0f, 70.0f));
        addChild(icon);
    }
    addStatRows(equip->getAtk(), equip->getDef(), equip->getHp());

    gx::GxNode* owned = gx::GxNode::create();
    owned->setPosition(gx::GxPoint(-120.0f, -105.0f));
    addChild(owned);
    gx::GxLabelTTF* caption = addRowLabel(owned, "拥有: ", Parts::kCaptionFont, Parts::kCaptionColour, 0.0f);
    // Starts where the caption ends; the space at the end of the caption is the gap.
    addRowLabel(owned, intToString(entry.ownedCount), Parts::kValueFont, Parts::kNextColour,
                caption->getContentSize().width);

    // The order of the tests counts. A worn piece reads as worn even with spares in the bag, and a
    // piece that can be put on is not offered for composing. An unworn piece with a count of 0
    // becomes compose if it is exchangeable, else obtain.
    if (entry.equipped) {
        m_state = kStateWorn;
    } else if (decidingCount(*equip) > 0) {
        m_state = kStatePutOn;
    } else {
        m_state = entry.exchangeable ? kStateCompose : kStateObtain;
    }
    const ButtonLook& look = kLooks[m_state];
    // Compose and obtain differ in title alone and share onNext. A worn piece has no handler, and
    // its button gets no target either.
    const gx::GxControlSelector action = m_state == kStateWorn    ? nullptr
                                         : m_state == kStatePutOn ? gx::gxSelector(&CDEquipLayer::onPutOn)
                                                                  : gx::gxSelector(&CDEquipLayer::onNext);
    m_button = Parts::addButton(this, look.title, look.face, touchPriority + Parts::kButtonPriorityOffset,
                                action ? this : nullptr, action);
    if (!m_button) {
        return false;
    }
    if (m_state == kStateWorn) {
        // Both states are greyed, or the button would regain its colour while held down. A state
        // without a background is skipped.
        for (const int state :
             {gx::extension::GxControlStateNormal, gx::extension::GxControlStateHighlighted}) {
            if (gx::extension::GxScale9Sprite* background = m_button->getBackgroundSpriteForState(state)) {
                background->setSaturationShift(kGreySaturation);
                background->setColorShiftEnabled(true);
            }
        }
    } else if (m_state == kStatePutOn) {
        m_glow = Parts::addGlow(m_button);
    }
    return true;
}

// Sends the slot and not an item id. The button and its state stay as they are here.
void CDEquipLayer::onPutOn(gx::GxObject*, unsigned int) {
    GameGuideManager::getInstance()->trigger("select");
    GeneralInfoManager::getInstance()->requestEquip(m_generalId, m_slot);
}

void CDEquipLayer::onNext(gx::GxObject*, unsigned int) {
    if (m_onNext) {
        // Held: the action may take the dialog down.
        gx::GxRetainRef action(m_onNext);
        m_onNext->execute();
    }
}

// Rows are stacked from y = 100 downwards, and y moves only after a row is added, so a stat of 0
// or less leaves no gap. Attack 50, defence 0 and life 200 give attack at 100 and life at 70.
void CDEquipLayer::addStatRows(int attack, int defence, int hitPoints) {
    float y = 100.0f;
    for (const auto& [caption, value] :
         {std::pair{"攻击:", attack}, std::pair{"防御:", defence}, std::pair{"生命:", hitPoints}}) {
        if (value <= 0) {
            continue;
        }
        gx::GxNode* row = gx::GxNode::create();
        row->setPosition(gx::GxPoint(-10.0f, y));
        addChild(row);
        gx::GxLabelTTF* label =
            addRowLabel(row, caption, CommonUtils::kDialogFont, Parts::kCaptionColour, 0.0f);
        // Measured from the caption's width, so the value keeps 10 points of space whatever the
        // caption's length.
        addRowLabel(row, intToString(value), Parts::kValueFont, kWhite,
                    label->getContentSize().width + 10.0f);
        y -= kRowStep;
    }
}
