/*
 * Builds and fills one row of a sweep's results. The fixed parts are made once in init, with empty
 * texts; setRecord then writes the numbers and builds the item icons anew, so it may be called
 * again on the same row. When the row animates, the pop of the strip and those of the things on it
 * are gathered as steps of a single sequence, which the row itself runs.
 */
#include "Classes/campaign/BattleSweepCell.h"

#include <algorithm>
#include <string>

#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxShow.h"
#include "engine/actions/GxSpawn.h"
#include "engine/actions/GxTargetedAction.h"
#include "engine/base/GxArray.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxRGBAProtocol.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr const char* kFont = "Arial-BoldMT";
constexpr float kFontSize = 24.0f;
constexpr float kNoItemsSize = 25.0f;
constexpr float kStripInset = 12.0f;
constexpr float kItemStripWidth = 480.0f;
const gx::GxSize kItemStripSize(kItemStripWidth, 90.0f);
// The strip's inside, within its rule, from the row's middle.
constexpr float kInnerHalf = kItemStripWidth / 2 - kStripInset;
constexpr float kMoreSize = 20.0f;
constexpr gx::gxColor3B kExpColour{245, 224, 186};
constexpr gx::gxColor3B kMoneyColour{244, 194, 109};
// One entrance takes two legs of kPop and one kPause: 0.08 + 0.08 + 0.04 = 0.2 s, the header's
// kItemStep. That constant is written out separately, so a change here has to be carried there.
constexpr float kPop = 0.08f;
constexpr float kPause = 0.04f;
const gx::GxPoint kItemsPosition(0.0f, -50.0f);

gx::GxLabelTTF* addLabel(gx::GxNode* parent, const std::string& text, float size, const gx::GxPoint& position,
                         bool leftAnchored) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), kFont, size);
    if (leftAnchored) {
        label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    }
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// An entrance: the holder shows and springs from its larger start while what it holds (an avatar, the
// line) fades up from half, then a short pause before the next.
gx::GxFiniteTimeAction* popOf(gx::GxNode* holder, gx::GxNode* faded) {
    // Hidden here, at building, and shown by the first step of its own pop, so an entry waits
    // unseen while those before it play. The returned action must be run, or the holder stays
    // hidden.
    holder->setVisible(false);
    holder->setScale(1.5f);
    // faded is null for an item without an avatar; the cast of null is null, so no opacity is set
    // and no fade is made.
    auto* colours = dynamic_cast<gx::GxRGBAProtocol*>(faded);
    if (colours) {
        colours->setOpacity(127);
    }
    gx::GxFiniteTimeAction* spring = gx::GxTargetedAction::create(
        holder, gx::makeSequence(gx::GxScaleTo::create(kPop, 0.8f), gx::GxScaleTo::create(kPop, 1.0f)));
    gx::GxFiniteTimeAction* fade =
        colours ? gx::GxTargetedAction::create(faded, gx::GxFadeIn::create(kPop)) : nullptr;
    return gx::makeSequence(gx::GxTargetedAction::create(holder, gx::GxShow::create()),
                            gx::makeSpawn(spring, fade), gx::GxDelayTime::create(kPause));
}

gx::GxNode* addHolder(gx::GxNode* parent, float x) {
    gx::GxNode* holder = gx::GxNode::create();
    holder->setPosition(gx::GxPoint(x, 0.0f));
    parent->addChild(holder);
    return holder;
}

}  // namespace

BattleSweepCell* BattleSweepCell::create(int touchPriority) {
    auto* cell = new BattleSweepCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(touchPriority));
}

bool BattleSweepCell::init(int touchPriority) {
    if (!GxNode::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    gx::extension::GxScale9Sprite* title =
        PopupPanel::insetFrame("xuan_guan_bei_jing_3.png", kStripInset, gx::GxSize(480.0f, 35.0f));
    title->setPosition(gx::GxPoint(0.0f, 65.0f));
    addChild(title);
    m_number = addLabel(this, "", kFontSize, gx::GxPoint(0.0f, 65.0f), false);
    addLabel(this, "EXP：", kFontSize, gx::GxPoint(-180.0f, 20.0f), true);
    m_exp = addLabel(this, "", kFontSize, gx::GxPoint(-115.0f, 20.0f), true);
    m_exp->setColor(kExpColour);
    gx::GxSprite* coin =
        gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame("zhan_dou_shen_li_jin_bi.png"));
    coin->setPosition(gx::GxPoint(40.0f, 20.0f));
    addChild(coin);
    m_money = addLabel(this, "", kFontSize, gx::GxPoint(90.0f, 20.0f), true);
    m_money->setColor(kMoneyColour);
    m_strip = PopupPanel::insetFrame("xuan_guan_bei_jing_4.png", kStripInset, kItemStripSize);
    m_strip->setPosition(kItemsPosition);
    addChild(m_strip);
    // A sibling of the strip, not its child: the strip's scale and opacity during its pop leave
    // the icons alone, and setRecord can remove all children here without losing the strip.
    m_items = gx::GxNode::create();
    m_items->setPosition(kItemsPosition);
    addChild(m_items);
    return true;
}

size_t BattleSweepCell::shownEntries(size_t itemCount) {
    return std::min(itemCount, kStripPlaces);
}

void BattleSweepCell::setRecord(const SweepBattle& battle, bool animate) {
    // A sequence still running from an earlier record targets holders that are removed below, and
    // may have left the strip half sprung; hence the stop here and the strip's reset to full size
    // and opacity.
    stopAllActions();
    m_number->setString(("第" + std::to_string(battle.number) + "战").c_str());
    m_exp->setString(std::to_string(battle.exp).c_str());
    m_money->setString(std::to_string(battle.money).c_str());
    m_items->removeAllChildren();
    m_more = nullptr;
    m_strip->setScale(1.0f);
    m_strip->setOpacity(255);
    if (battle.items.empty()) {
        addLabel(m_items, kNoItems, kNoItemsSize, gx::GxPoint(5.0f, 0.0f), false);
    }
    const size_t count = battle.items.size();
    const bool crowded = count > kStripPlaces;
    // The line takes one of the four places: 4 items give 4 icons, 5 give 3 icons and a line for
    // the other 2.
    const size_t icons = crowded ? kStripPlaces - 1 : count;
    // Centred when every item has its icon; with the line after them, from the strip's inner left edge.
    const float firstX =
        crowded ? kItemSpacing / 2 - kInnerHalf : (1.0f - static_cast<float>(count)) * kItemSpacing / 2;
    gx::GxArray* steps = gx::GxArray::create();
    auto item = battle.items.begin();
    // Four items run from -150 to 150; a crowded row starts at 50 - 228 = -178, with icons at
    // -178, -78 and 22. The iterator moves in step with k, and icons never exceeds the map's size.
    for (size_t k = 0; k < icons; ++k, ++item) {
        gx::GxNode* holder = addHolder(m_items, firstX + kItemSpacing * static_cast<float>(k));
        CItemAvatar* avatar = CItemAvatar::create(item->first, item->second, true, false, m_touchPriority);
        if (avatar) {
            holder->addChild(avatar);
        }
        if (animate) {
            steps->addObject(popOf(holder, avatar));
        }
    }
    if (crowded) {
        // The places after the icons, up to the strip's inner right edge.
        const float left = firstX + kItemSpacing * (static_cast<float>(icons) - 0.5f);
        // In a crowded row left is -178 + 250 = 72, so the line is centred at 150 in a box 156
        // wide that ends at 228.
        gx::GxNode* holder = addHolder(m_items, (left + kInnerHalf) / 2);
        m_more =
            gx::GxLabelTTF::create(CItemAvatar::unshownItemsText(count - icons).c_str(), kFont, kMoreSize,
                                   gx::GxSize(kInnerHalf - left, 0.0f), gx::kGxTextAlignmentCenter);
        holder->addChild(m_more);
        if (animate) {
            steps->addObject(popOf(holder, m_more));
        }
    }
    if (!animate) {
        return;
    }
    m_strip->setScale(1.3f);
    m_strip->setOpacity(127);
    // Put in at index 0 once the entries are gathered, so the strip pops before them; in a row
    // without items it is the sole step.
    steps->insertObject(gx::GxTargetedAction::create(m_strip, gx::makeSpawn(gx::GxScaleTo::create(kPop, 1.0f),
                                                                            gx::GxFadeIn::create(kPop))),
                        0);
    runAction(gx::GxSequence::create(steps));
}
