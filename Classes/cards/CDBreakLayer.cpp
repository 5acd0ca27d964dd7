/*
 * Lays out the page for raising a general's star rating and asks the server for the raise when the
 * button is pressed. init fetches the general's record and splits on rarity: below six it shows
 * the values now and next with the fragment cost, from six on just the current values. The star
 * row has to exist before either branch, since both fill it through addStars. Labels and glow are
 * set once in init, while onBreak reads the record again at the press.
 */
#include "Classes/cards/CDBreakLayer.h"

#include <string>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/cards/TrainDialogParts.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CItem.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/WindowManager.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxSelectors.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"

namespace {

using Parts = TrainDialogParts;

constexpr int kTopRarity = 6;
constexpr float kCaptionX = -124.0f;
constexpr float kAttackY = 70.0f;
constexpr float kDefenceY = 40.0f;
constexpr float kLifeY = 10.0f;
constexpr float kCostY = -100.0f;
constexpr float kStarStep = 29.0f;
constexpr float kPulseSeconds = 0.8f;
constexpr float kPulseScale = 1.5f;

}  // namespace

CDBreakLayer* CDBreakLayer::create(int generalId, int touchPriority) {
    auto* layer = new CDBreakLayer();
    return gx::gxAutoreleaseIfInit(layer, layer->init(generalId, touchPriority));
}

bool CDBreakLayer::init(int generalId, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    // Kept as a pointer, not a copy: onBreak reads it long after init, so the record has to
    // outlive the layer.
    m_info = GeneralInfoManager::getInstance()->getInfo(generalId);
    if (!m_info) {
        gx::GxLog("CDBreakLayer: general %d has no record to raise", generalId);
        return false;
    }
    m_generalId = generalId;
    m_touchPriority = touchPriority;
    // A fragment the item table lacks leaves the name empty, and the page still opens.
    const CItem* fragment = ItemTable::getInstance()->find(m_info->fragmentId);
    m_fragmentName = fragment ? fragment->getName() : std::string();

    // The value rows use the same three heights, which keeps each caption level with its number.
    for (const auto& [text, y] :
         {std::pair{"攻击:", kAttackY}, std::pair{"防御:", kDefenceY}, std::pair{"生命:", kLifeY}}) {
        Parts::addLabel(this, text, Parts::kCaptionFont, Parts::kFontSize, Parts::kCaptionColour,
                        gx::GxPoint(kCaptionX, y));
    }
    m_starRow = gx::GxNode::create();
    m_starRow->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    m_starRow->setPosition(gx::GxPoint(-30.0f, 145.5f));
    addChild(m_starRow);
    // A rarity above six also takes the top branch, so addRaisableRows never has to light more
    // than six stars.
    const bool top = m_info->rarity >= kTopRarity;
    Parts::addLabel(this, top ? "稀有度" : "提升至", Parts::kCaptionFont, Parts::kFontSize,
                    Parts::kCaptionColour, gx::GxPoint(-120.0f, 130.0f));
    if (top) {
        addTopRows();
    } else {
        addRaisableRows();
    }

    // Added in both branches. At the top rarity it can still be pressed, and onBreak answers with
    // a toast.
    m_button =
        Parts::addButton(this, "提升", Parts::kButtonFaceColour, touchPriority + Parts::kButtonPriorityOffset,
                         this, gx::gxSelector(&CDBreakLayer::onBreak));
    if (!m_button) {
        return false;
    }
    m_glow = Parts::addGlow(m_button);
    if (m_glow) {
        const int needed = m_info->fragmentsToBreak;
        // The test for needed >= 0 matters because any bag count, even 0, is at least -1, and the
        // glow would show with nothing to gain. With 20 needed, 20 in the bag glow and 19 do not.
        // The count comes from the bag here, whereas onBreak compares the record's own
        // fragmentCount.
        m_glow->setVisible(!top && needed >= 0 &&
                           BagManager::getInstance()->getItemCount(m_info->fragmentId) >= needed);
    }
    return true;
}

void CDBreakLayer::onBreak(gx::GxObject*, unsigned int) {
    // No count (-1) means no rarity above: nothing to ask the server for.
    if (m_info->fragmentsToBreak < 0) {
        WindowManager::getInstance()->showToast("已达稀有度上限");
        return;
    }
    // An exact count is enough: 20 of 20 goes on to the request, 19 of 20 stops with the toast.
    if (m_info->fragmentCount < m_info->fragmentsToBreak) {
        WindowManager::getInstance()->showToast(m_fragmentName + "数量不足");
        return;
    }
    GeneralInfoManager::getInstance()->requestRarityUp(m_generalId);
}

// Places below lit get the bright star, the rest the empty one. addStars(4, 3) lights places 0 to
// 3, leaves 4 and 5 empty and makes place 3 pulse at x = 87. A pulsing of -1 matches no place.
void CDBreakLayer::addStars(int lit, int pulsing) {
    for (int place = 0; place < kStarPlaces; ++place) {
        gx::GxSprite* star = gx::GxSprite::create(place < lit ? "wu_jiang_xin_xing_xing.png"
                                                              : "wu_jiang_xin_xing_xing_di.png");
        star->setPosition(gx::GxPoint(kStarStep * static_cast<float>(place), 0.0f));
        if (place == pulsing) {
            // One beat lasts 1.6 seconds, up to 1.5 times the size and back. GxScaleTo goes to an
            // absolute scale, so without the second step the star would grow once and stay large.
            star->runAction(gx::GxRepeatForever::create(
                gx::GxSequence::createWithTwoActions(gx::GxScaleTo::create(kPulseSeconds, kPulseScale),
                                                     gx::GxScaleTo::create(kPulseSeconds, 1.0f))));
        }
        m_starRow->addChild(star);
    }
}

// A general of rarity 3 gets addStars(4, 3). The highest rarity that comes here is 5, which lights
// all six places and pulses the last.
void CDBreakLayer::addRaisableRows() {
    const GeneralInfo& info = *m_info;
    // The star to gain is lit already, and pulses.
    addStars(info.rarity + 1, info.rarity);
    Parts::addNowNextRow(this, info.attack, info.nextRarityAttack, gx::GxPoint(-54.0f, kAttackY), 10.0f,
                         6.0f);
    Parts::addNowNextRow(this, info.defence, info.nextRarityDefence, gx::GxPoint(-54.0f, kDefenceY), 10.0f,
                         6.0f);
    Parts::addNowNextRow(this, info.hitPoints, info.nextRarityHitPoints, gx::GxPoint(-54.0f, kLifeY), 10.0f,
                         4.0f);

    Parts::addLabel(this, "消耗：", Parts::kCaptionFont, Parts::kFontSize, Parts::kCaptionColour,
                    gx::GxPoint(-120.0f, kCostY));
    gx::GxLabelTTF* count =
        Parts::addLabel(this, intToString(info.fragmentsToBreak).c_str(), Parts::kValueFont, Parts::kFontSize,
                        Parts::kCostColour, gx::GxPoint(-50.0f, kCostY));
    // Placed by the measured width of the count, so longer numbers push the name right: a count 24
    // points wide puts it at -50 + 24 + 10 = -16.
    Parts::addLabel(this, m_fragmentName.c_str(), Parts::kCaptionFont, Parts::kFontSize,
                    Parts::kCaptionColour,
                    gx::GxPoint(count->getPositionX() + count->getContentSize().width + 10.0f, kCostY));
}

void CDBreakLayer::addTopRows() {
    const GeneralInfo& info = *m_info;
    addStars(kStarPlaces, -1);
    for (const auto& [value, y] : {std::pair{info.attack, kAttackY}, std::pair{info.defence, kDefenceY},
                                   std::pair{info.hitPoints, kLifeY}}) {
        Parts::addLabel(this, intToString(value).c_str(), Parts::kValueFont, Parts::kFontSize,
                        Parts::kCappedColour, gx::GxPoint(-50.0f, y));
    }
    // Stands at the height where a raisable general's cost would be.
    Parts::addLabel(this, "已达稀有度上限", Parts::kCaptionFont, Parts::kFontSize, Parts::kCaptionColour,
                    gx::GxPoint(-120.0f, kCostY));
}
