/*
 * Draws one general's column and turns a tap on it into the caller's action. The cell starts
 * empty; the first setGeneral builds the parts and later calls reuse them, so one cell can pass
 * from general to general. The caller chooses the state, while the bar's numbers and the red dot
 * are read from the general's record, the general table and the bag at the time of the call and
 * stay until the next one. The touch methods share m_touchStart and m_moved, reset when a touch
 * begins and judged when it ends. onExit drops the action, so a cell that enters again needs
 * setOnClick before taps work.
 */
#include "Classes/cards/HandbookGeneralCell.h"

#include <cmath>
#include <cstdio>

#include "Classes/base/TextUtils.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/LegionCard.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/progress/GxProgressTimer.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr const char* kCardPicture = "wu_jiang_yi_lan_chang_1.png";
constexpr const char* kGlowPicture = "wu_jiang_yi_lan_fa_guang.png";
constexpr const char* kPlatePicture = "jun_tan_bian_bei_jing_2.png";
constexpr const char* kGemPicture = "wu_jiang_xin_bao_shi_1.png";
constexpr const char* kBarBackPicture = "wu_jiang_yi_lan_kuang.png";
constexpr const char* kBarFillPicture = "wu_jiang_yi_lan_kuang_1.png";
constexpr const char* kRedDotPicture = "zhu_jie_mian_hong_dian.png";
constexpr const char* kProgressFont = "STHeitiJ-Medium";

// The card, portrait, glow, plate, gem and bar positions are in m_content's space; the name and
// nation positions are in the plate's.
const gx::GxPoint kCardPosition(7.0f, 7.0f);
const gx::GxPoint kPortraitPosition(84.0f, 267.0f);
const gx::GxPoint kGlowCorner(40.0f, 40.0f);
const gx::GxSize kGlowSize(173.0f, 442.0f);
const gx::GxPoint kGlowPosition(-2.0f, -2.0f);
constexpr int kGlowZ = -1;
const gx::GxPoint kPlatePosition(84.0f, 84.0f);
constexpr float kNameSize = 24.0f;
const gx::GxSize kNameBox(160.0f, 30.0f);
// The shadow sits 2 points below the name (19 against 21), so a dark edge shows under the white
// text.
const gx::GxPoint kNameShadowPosition(90.0f, 19.0f);
const gx::GxPoint kNamePosition(90.0f, 21.0f);
const gx::GxPoint kNationPosition(23.0f, 20.0f);
constexpr float kNationScale = 0.85f;
const gx::GxPoint kGemPosition(32.5f, 38.0f);
constexpr float kGemScale = 0.9f;
constexpr float kProgressSize = 25.0f;
const gx::GxPoint kProgressPosition(103.5f, 39.0f);
constexpr int kProgressZ = 3;
const gx::GxPoint kBarBackPosition(52.5f, 25.0f);
const gx::GxPoint kBarFillPosition(54.5f, 28.0f);
constexpr float kRedDotInset = 25.0f;
constexpr int kRedDotZ = 10;
constexpr float kPressedScale = 0.98f;

// Asks only for a guide manager that already exists, so a touch on a cell does not create one;
// none means no tutorial step.
bool tutorialStepShown() {
    const GameGuideManager* guide = GameGuideManager::getExistingInstance();
    return guide && guide->isGuideLayerShown();
}

// The name and its shadow share this fixed, centred box, so they line up whatever the length of
// the name.
gx::GxLabelTTF* nameLabel(const std::string& name, const gx::GxPoint& position, gx::gxColor3B colour) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(name.c_str(), CommonUtils::kDialogFont, kNameSize,
                                                   kNameBox, gx::kGxTextAlignmentCenter);
    label->setColor(colour);
    label->setPosition(position);
    return label;
}

gx::GxSprite* addSprite(gx::GxNode* parent, const std::string& picture, const gx::GxPoint& position) {
    gx::GxSprite* sprite = gx::GxSprite::create(picture.c_str());
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

HandbookGeneralCell* HandbookGeneralCell::create(int index, int touchPriority, gx::GxCallFuncO* onClick) {
    auto* cell = new HandbookGeneralCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(index, touchPriority, onClick));
}

bool HandbookGeneralCell::init(int index, int touchPriority, gx::GxCallFuncO* onClick) {
    if (!GxLayer::init()) {
        return false;
    }
    m_index = index;
    // Only stored here; onEnter registers with it.
    m_touchPriority = CommonUtils::priorityBefore(touchPriority, 1);
    m_onClick = onClick;
    setContentSize(gx::GxSize(kWidth, kHeight));
    m_content = gx::GxNode::create();
    addChild(m_content);
    return true;
}

void HandbookGeneralCell::buildParts() {
    // The card, glow, label and bar all lie in the content; only what a general changes is set later.
    m_card = gx::GxSprite::create(kCardPicture);
    m_card->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
    m_card->setPosition(kCardPosition);
    m_content->addChild(m_card);

    // The portrait is made from m_generalId and m_state, so setGeneral stores both before it calls
    // buildParts. It may come back null, and later uses test for that.
    m_portrait = LegionCard::create(m_generalId, 0, 0, m_state != kOwned);
    if (m_portrait) {
        m_portrait->setPosition(kPortraitPosition);
        m_content->addChild(m_portrait);
    }

    gx::GxSprite* plate = addSprite(m_content, kPlatePicture, kPlatePosition);
    // Added before the white label at the same z, so it is drawn underneath.
    m_nameShadow = nameLabel("", kNameShadowPosition, gx::gxColor3B{0, 0, 0});
    plate->addChild(m_nameShadow);
    m_name = nameLabel("", kNamePosition, gx::gxColor3B{255, 255, 255});
    plate->addChild(m_name);
    m_nation = gx::GxSprite::create();
    m_nation->setPosition(kNationPosition);
    plate->addChild(m_nation);
    m_nation->setScale(kNationScale);
    addSprite(m_content, kGemPicture, kGemPosition)->setScale(kGemScale);

    m_progressLabel = gx::GxLabelTTF::create("", kProgressFont, kProgressSize);
    m_progressLabel->setPosition(kProgressPosition);
    m_content->addChild(m_progressLabel, kProgressZ);
    // The back bar does not change after this, so its pointer is not kept; only the fill bar gets
    // a percentage later.
    CommonUtils::addLeftToRightBar(m_content, kBarBackPicture, kBarBackPosition, 0);
    m_progressFill = CommonUtils::addLeftToRightBar(m_content, kBarFillPicture, kBarFillPosition, 0);

    const gx::GxSize card = m_card->getContentSize();
    m_redDot = gx::GxSprite::create(kRedDotPicture);
    m_redDot->setPosition(gx::GxPoint(card.width - kRedDotInset, card.height - kRedDotInset));
    // Child of the cell itself and not of m_content, above it at z 10.
    addChild(m_redDot, kRedDotZ);
}

void HandbookGeneralCell::setGeneral(int generalId, int state) {
    m_generalId = generalId;
    m_state = state;
    // m_card doubles as the sign that the parts exist; buildParts sets it first.
    if (!m_card) {
        buildParts();
    } else if (m_portrait) {
        m_portrait->setGeneral(generalId, state != kOwned);
    }
    // The glow is made the first time it is needed, then only shown or hidden: a cell reused from
    // a summonable general for an owned one keeps it invisible.
    if (state == kSummonable && !m_glow) {
        m_glow = CommonUtils::addStretched(m_content, kGlowPicture, kGlowCorner, kGlowSize, kGlowPosition);
        if (m_glow) {
            m_glow->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
            m_content->reorderChild(m_glow, kGlowZ);
        }
    }
    if (m_glow) {
        m_glow->setVisible(state == kSummonable);
    }

    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    const char* name = general ? general->getName().c_str() : "";
    m_nameShadow->setString(name);
    m_name->setString(name);
    const int nation = general ? general->getType3() : 0;
    // m_nationShown starts at -1, so the first general normally sets the picture; after that a
    // column reused within one nation skips the frame lookup. An unknown general counts as nation
    // 0.
    if (nation != m_nationShown) {
        m_nationShown = nation;
        char picture[32];
        // Fits for any int: 15 fixed characters, at most 11 for the number and the ending zero
        // make 27 of 32.
        std::snprintf(picture, sizeof picture, "color_type_%d.png", nation);
        m_nation->setDisplayFrame(gx::GxSpriteFrameCache::spriteFrameOrTextureByName(picture));
    }

    float fill = 0.0f;
    m_progressLabel->setString(progressText(generalId, state, fill).c_str());
    if (m_progressFill) {
        m_progressFill->setPercentage(fill);
    }
    updateRedDot();
}

std::string HandbookGeneralCell::progressText(int generalId, int state, float& fill) {
    // The full bar is the default, kept by the two early returns: a general who can be summoned,
    // and an owned one whose rarity cannot be raised.
    fill = 100.0f;
    if (state == kSummonable) {
        return "可召唤";
    }
    if (state == kOwned) {
        const GeneralInfo* info = GeneralInfoManager::getInstance()->getInfo(generalId);
        const int count = info ? info->fragmentCount : 0;
        // A missing record reads as 0 fragments with no next rarity and gives "0/--"; a record
        // with 12 fragments and 30 needed gives "12/30".
        const int needed = info ? info->fragmentsToBreak : -1;
        if (needed == -1) {
            return intToString(count) + "/--";
        }
        fill = CommonUtils::fillPercentage(count, needed);
        return intToString(count) + "/" + intToString(needed);
    }
    // A general not owned has no record to ask, so his fragments are counted in the bag by the
    // fragment item's id. An unknown general gives "0/0".
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    const int held = general ? BagManager::getInstance()->getItemCount(general->getFragId()) : 0;
    const int needed = general ? general->getFragsNeedToSummon() : 0;
    fill = CommonUtils::fillPercentage(held, needed);
    return intToString(held) + "/" + intToString(needed);
}

void HandbookGeneralCell::updateRedDot() {
    // The dot does not exist until the first setGeneral, and a call before that does nothing.
    if (!m_redDot) {
        return;
    }
    // A general who is not owned has no record, which hides the dot whatever the bag holds.
    const GeneralInfo* info = GeneralInfoManager::getInstance()->getInfo(m_generalId);
    m_redDot->setVisible(info && GeneralInfoManager::hasFillableSlot(*info));
}

void HandbookGeneralCell::setOnClick(gx::GxCallFuncO* onClick) {
    m_onClick = onClick;
}

gx::GxCallFuncO* HandbookGeneralCell::getOnClick() const {
    return static_cast<gx::GxCallFuncO*>(m_onClick.get());
}

void HandbookGeneralCell::onEnter() {
    GxLayer::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, false);
    m_registered = true;
}

void HandbookGeneralCell::onExit() {
    // Releases the action, and whatever it holds, as soon as the cell leaves instead of when the
    // cell is destroyed.
    m_onClick = nullptr;
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

bool HandbookGeneralCell::cardContains(gx::GxTouch* touch) {
    // boundingBox is in the space of the card's parent, so the touch is converted to that space
    // too.
    return m_card && m_card->getParent() &&
           m_card->boundingBox().containsPoint(m_card->getParent()->convertTouchToNodeSpace(touch));
}

bool HandbookGeneralCell::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    // Every touch is accepted, on the card or not; touchEnded decides whether it was a tap.
    m_touchStart = touch->getLocation();
    m_moved = false;
    if (cardContains(touch)) {
        setScale(kPressedScale);
    }
    return true;
}

void HandbookGeneralCell::touchMoved(gx::GxTouch* touch, gx::GxEvent*) {
    // While the tutorial points at a cell, a shaky finger must not lose the tap it asks for.
    const float limit =
        tutorialStepShown() && m_card ? std::trunc(m_card->getContentSize().width) : kDragLimit;
    // Only sideways movement counts, and the limit itself is still a tap: from x 100, 105 passes
    // and 106 does not. Once set, m_moved stays until the next touch, so sliding back does not
    // restore the tap.
    if (std::fabs(touch->getLocation().x - m_touchStart.x) > limit) {
        m_moved = true;
    }
}

void HandbookGeneralCell::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    // The action may reload the list, and this cell with it.
    const gx::GxRetainRef self(this);
    if (!m_moved && cardContains(touch)) {
        if (auto* action = static_cast<gx::GxCallFuncO*>(m_onClick.get())) {
            // The action may lead to onExit or setOnClick, which drop the cell's own hold on it
            // while it is still running.
            const gx::GxRetainRef held(action);
            action->execute();
        }
    }
    // Runs for drags and releases off the card as well, so the cell does not stay at the pressed
    // size.
    setScale(1.0f);
}

void HandbookGeneralCell::touchCancelled(gx::GxTouch*, gx::GxEvent*) {
    setScale(1.0f);
}
