/*
 * Builds and runs one equipment slot: its pictures, state marker, press tooltip and selection
 * mark. The state is a snapshot, worked out from the general's record and, for crafting, from the
 * exchange table and the bag; it changes only when refreshState runs. refreshState covers the
 * state and marker while setEquip covers the pictures, so a change of equipment needs both.
 * Touches and the unselect notice reach the slot only between the end of the enter transition and
 * onExit. Slots share one selection through that notice: the slot released on posts it, registered
 * slots clear themselves, then the poster marks itself.
 */
#include "Classes/cards/GeneralRequirementEquip.h"

#include <string>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CItem.h"
#include "Classes/data/ExchangeTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/ui/BaseItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/HoverFrame.h"
#include "Classes/ui/SKAnimationSprite.h"
#include "engine/GxDirector.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"

namespace {

// The marker of each state but the fitted one.
const char* const kStateMarkers[] = {nullptr, "wu_jiang_xin_wu_zhuang_bei_zi.png",
                                     "wu_jiang_xin_ke_zhuang_bei_zi.png", "wu_jiang_xin_ke_he_cheng_zi.png"};

// The slot's entry in the general's equipment list, or null.
const GeneralEquipInfo* slotEntry(int generalId, int slotIndex) {
    // The answer points into the record's own list, so callers use it at once and ask again next
    // time instead of keeping it: a record can be rebuilt in place.
    const GeneralInfo* info = GeneralInfoManager::getInstance()->getInfo(generalId);
    if (!info || slotIndex < 0 || static_cast<size_t>(slotIndex) >= info->equips.size()) {
        return nullptr;
    }
    return &info->equips[static_cast<size_t>(slotIndex)];
}

// Whether the bag holds every material the item's recipe needs.
bool canCraft(const CItem* item) {
    // Each material is checked on its own: with 3 needed and 2 in the bag the answer is false at
    // once. No item or no recipe also gives false, while a recipe with an empty list passes.
    const ExchangeRecord* recipe =
        item ? ExchangeTable::getInstance()->findByExchangeId(item->getExchangeId()) : nullptr;
    if (!recipe) {
        return false;
    }
    for (const ItemCount& material : recipe->getMaterials()) {
        if (BagManager::getInstance()->getItemCount(material.itemId) < material.count) {
            return false;
        }
    }
    return true;
}

// The empty name given for a null item is what setGreyCopies tests to leave the grey icon blank.
std::string iconName(const CItem* item) {
    return item ? item->getImage() + "_icon.png" : std::string();
}

gx::GxSprite* greyCopy(const std::string& name) {
    gx::GxSprite* sprite = gx::GxSprite::create(name.c_str());
    sprite->setSaturationShift(-99.9f);
    sprite->setColorShiftEnabled(true);
    return sprite;
}

}  // namespace

GeneralRequirementEquip* GeneralRequirementEquip::create(const int& generalId, const int& slotIndex,
                                                         SelectCallback callback) {
    auto* slot = new GeneralRequirementEquip();
    return gx::gxAutoreleaseIfInit(slot, slot->initWithSlot(generalId, slotIndex, std::move(callback)));
}

bool GeneralRequirementEquip::initWithSlot(int generalId, int slotIndex, SelectCallback callback) {
    if (!GxLayer::init()) {
        return false;
    }
    m_generalId = generalId;
    m_slotIndex = slotIndex;
    m_selectCallback = std::move(callback);
    m_stateMarker = gx::GxSprite::create();
    // The z values set the layering: icon 39, frame 40, their grey copies 49 and 50, this marker
    // 100, selection mark 200. The grey copies cover the coloured pair, so showing or hiding them
    // is enough to switch the look.
    addChild(m_stateMarker, 100);

    const GeneralEquipInfo* entry = slotEntry(generalId, slotIndex);
    m_equipId = entry ? entry->itemId : 0;
    const CItem* item = ItemTable::getInstance()->find(m_equipId);
    m_icon = item ? gx::GxSprite::create(iconName(item).c_str()) : gx::GxSprite::create();
    addChild(m_icon, 39);
    m_frame = gx::GxSprite::create(BaseItemAvatar::frameName(item, BaseItemAvatar::qualityOf(item)).c_str());
    addChild(m_frame, 40);
    setGreyCopies(iconName(item).c_str(),
                  BaseItemAvatar::frameName(item, BaseItemAvatar::qualityOf(item)).c_str());

    // Has to follow the marker and setGreyCopies: it uses the marker and both grey copies without
    // a null check.
    refreshState();
    m_selectionMark = gx::GxSprite::create("ji_ce_pei_zhi_xuan_zhong_1.png");
    m_selectionMark->setVisible(false);
    addChild(m_selectionMark, 200);
    return true;
}

void GeneralRequirementEquip::setGreyCopies(const char* iconName, const char* frameName) {
    // The copies are made and removed as a pair, so one test covers both.
    if (m_greyIcon) {
        m_greyIcon->removeFromParentAndCleanup(true);
        m_greyFrame->removeFromParentAndCleanup(true);
    }
    // An unknown equipment has no icon to grey.
    m_greyIcon = *iconName ? greyCopy(iconName) : gx::GxSprite::create();
    m_greyFrame = greyCopy(frameName);
    addChild(m_greyIcon, 49);
    addChild(m_greyFrame, 50);
    m_greyIcon->setVisible(m_state != kStateFitted);
    m_greyFrame->setVisible(m_state != kStateFitted);
}

void GeneralRequirementEquip::refreshState() {
    const GeneralEquipInfo* entry = slotEntry(m_generalId, m_slotIndex);
    m_equipId = entry ? entry->itemId : 0;
    // The first match wins: a fitted slot stays fitted even with spare pieces in the bag, and a
    // piece in hand beats crafting. With ownedCount 0 the slot is craftable only if the entry is
    // exchangeable and canCraft agrees.
    if (entry && entry->equipped) {
        m_state = kStateFitted;
    } else if (entry && entry->ownedCount >= 1) {
        m_state = kStateReady;
    } else if (entry && entry->exchangeable && canCraft(ItemTable::getInstance()->find(m_equipId))) {
        m_state = kStateCraftable;
    } else {
        m_state = kStateMissing;
    }
    if (m_state == kStateFitted) {
        m_stateMarker->setVisible(false);
    } else {
        // The state is the index into kStateMarkers; entry 0 is null, so the fitted state must not
        // get here.
        m_stateMarker->setDisplayFrame(CommonUtils::getSpriteFrame(kStateMarkers[m_state]));
        m_stateMarker->setVisible(true);
    }
    m_greyIcon->setVisible(m_state != kStateFitted);
    m_greyFrame->setVisible(m_state != kStateFitted);
}

void GeneralRequirementEquip::setEquip(const int& equipmentId) {
    m_equipId = equipmentId;
    const CItem* item = ItemTable::getInstance()->find(equipmentId);
    const std::string icon = iconName(item);
    const std::string frame = BaseItemAvatar::frameName(item, BaseItemAvatar::qualityOf(item));
    // Without an item there is no icon picture to switch to, so the icon hides; the frame is still
    // redrawn.
    m_icon->setVisible(item != nullptr);
    if (item) {
        m_icon->setDisplayFrame(CommonUtils::getSpriteFrame(icon.c_str()));
    }
    m_frame->setDisplayFrame(CommonUtils::getSpriteFrame(frame.c_str()));
    setGreyCopies(icon.c_str(), frame.c_str());
}

void GeneralRequirementEquip::onEnterTransitionDidFinish() {
    GxLayer::onEnterTransitionDidFinish();
    // The priority is read here, so setTouchPriority has to be called earlier to count.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, false);
    m_registered = true;
    gx::GxNotificationCenter::sharedNotificationCenter()->addObserver(
        this, gxSelector(&GeneralRequirementEquip::onUnselected), kUnselectedNotification, nullptr);
}

void GeneralRequirementEquip::onExit() {
    m_press.end();
    // A layer can leave before its enter transition has finished; the flag keeps it from removing
    // a touch delegate that was not added.
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    GxLayer::onExit();
}

bool GeneralRequirementEquip::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    // Refusing a touch off the frame means its later moves and end are not delivered here.
    if (!HoverFrame::Press::isOnFrame(this, m_frame, touch)) {
        return false;
    }
    m_press.begin(this, m_frame, 5.0f, m_equipId, m_generalId);
    return true;
}

void GeneralRequirementEquip::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void GeneralRequirementEquip::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    m_press.end();
    if (!m_selectCallback || !HoverFrame::Press::isOnFrame(this, m_frame, touch)) {
        return;
    }
    // Held: the screen told of the selection may take the slot down.
    gx::GxRetainRef self(this);
    // The copy keeps the function alive while it runs, even if the member changes during the call.
    const SelectCallback callback = m_selectCallback;
    callback(m_slotIndex);
    // The notice also reaches this slot and clears its own mark and flag, so both are set after
    // it; the other order would leave nothing selected.
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(kUnselectedNotification);
    m_selectionMark->setVisible(true);
    m_selected = true;
}

void GeneralRequirementEquip::touchCancelled(gx::GxTouch*, gx::GxEvent*) {
    m_press.end();
}

void GeneralRequirementEquip::setTouchPriority(int priority) {
    m_touchPriority = priority;
}

void GeneralRequirementEquip::onUnselected(gx::GxObject*) {
    m_selectionMark->setVisible(false);
    m_selected = false;
}

void GeneralRequirementEquip::playRefreshAnimate() {
    m_selectionMark->setVisible(false);
    gx::GxNode* parent = getParent();
    // The effect is a sibling of the slot, so it needs a parent; without one the mark comes back
    // at once.
    SKAnimationSprite* effect = parent ? SKAnimationSprite::create(kRefreshSkeleton, kRefreshAtlas) : nullptr;
    if (!effect) {
        showSelectionAfterRefresh();
        return;
    }
    effect->setPosition(getPosition());
    parent->addChild(effect, 100);
    // The effect holds the slot only while it plays; a slot that has left the scene meanwhile is not
    // touched.
    gx::GxRetainRef slot(this);
    // Registered before the animation starts, so its end cannot be missed.
    effect->addAnimationEventCallback(
        SKAnimationSprite::kEventEnd,
        [slot](NewSKBaseSprite* ended) {
            auto* self = static_cast<GeneralRequirementEquip*>(slot.get());
            if (self->isRunning()) {
                self->showSelectionAfterRefresh();
            }
            // Never inside its own callback: the sprite goes on a later frame.
            ended->setVisible(false);
            gx::GxRetainRef held(ended);
            gx::GxDirector::sharedDirector()->performAfterDelay(
                [held] { static_cast<gx::GxNode*>(held.get())->removeFromParentAndCleanup(true); }, 0.0f);
        },
        false);
    if (!effect->playAnimationNumber(0, false)) {
        // No such animation: no end will come.
        effect->removeFromParentAndCleanup(true);
        showSelectionAfterRefresh();
    }
}

// m_selected is read when the effect ends, not when it starts: if another slot was selected
// meanwhile, this mark stays hidden.
void GeneralRequirementEquip::showSelectionAfterRefresh() {
    if (m_selected) {
        m_selectionMark->setVisible(true);
    }
}
