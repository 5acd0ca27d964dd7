/*
 * Shows what the chosen cards are worth in a frame with a hand picture, a sum and a multiplier. A
 * hand type arrives by notification, showHand gathers the cards through the m_handCards function,
 * adds up their values and looks up the skill record that decides picture, font and multiplier.
 * The button notifications only toggle the frame, so its contents stay those of the last hand
 * shown. Leaving the stage removes the frame, and from then on the handlers and showHand do
 * nothing.
 */
#include "Classes/battle/CLayerBattleATK.h"

#include <cmath>
#include <cstdint>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/PokerSkillTable.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr const char* kFramePicture = "xin_zhan_dou_chu_pai_xin_kuang.png";
constexpr const char* kTitlePicture = "xin_zhan_dou_chu_pai_wen_zi.png";
constexpr const char* kSumFont = "dota_san_pai.fnt";
// The multiplier's font by level 1 to 3.
constexpr const char* kMultiplierFonts[] = {"dota_xiao_pai.fnt", "dota_zhong_pai.fnt", "dota_da_pai.fnt"};
constexpr int kTopLevel = 3;
constexpr float kNumbersX = 87.0f;
constexpr float kMultiplierX = 187.0f;
constexpr float kNumbersY = 25.0f;
constexpr float kIconBelowTop = 27.0f;
constexpr float kTitleX = 10.0f;
// Two multipliers closer than this are the same to the player.
constexpr float kSameMultiplier = 0.01f;

// Returns null when the font cannot be loaded. The retain is matched by the release in the
// destructor. The anchor at the left middle makes a label's x its left edge, which showHand relies
// on when it sets the multiplier after the sum.
gx::GxLabelBMFont* retainedLabel(const char* font) {
    gx::GxLabelBMFont* label = gx::GxLabelBMFont::create("", font);
    if (label) {
        label->retain();
        label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    }
    return label;
}

}  // namespace

CLayerBattleATK* CLayerBattleATK::create() {
    auto* panel = new CLayerBattleATK();
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CLayerBattleATK::~CLayerBattleATK() {
    // After a failed init some of these are still null, for example the icon when a label could
    // not be made.
    for (gx::GxNode* held : {static_cast<gx::GxNode*>(m_handIcon), static_cast<gx::GxNode*>(m_sumLabel),
                             static_cast<gx::GxNode*>(m_multiplierLabel)}) {
        if (held) {
            held->release();
        }
    }
}

bool CLayerBattleATK::init() {
    if (!GxLayer::init()) {
        return false;
    }
    m_sumLabel = retainedLabel(kSumFont);
    // Starts with the font of level 3, at index 2; showHand replaces it with the one for the
    // hand's level.
    m_multiplierLabel = retainedLabel(kMultiplierFonts[kTopLevel - 1]);
    if (!m_sumLabel || !m_multiplierLabel) {
        return false;
    }
    m_background = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(kFramePicture));
    m_background->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
    m_background->setPosition(gx::GxPoint(0.0f, 0.0f));
    m_background->setVisible(false);
    addChild(m_background);
    // The title and the icon are placed from the frame's size, so the frame picture has to be
    // loaded before them.
    const gx::GxSize frame = m_background->getContentSize();

    gx::GxSprite* title = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(kTitlePicture));
    title->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    title->setPosition(gx::GxPoint(kTitleX, frame.height / 2));
    m_background->addChild(title);

    m_handIcon = gx::GxSprite::create();
    m_handIcon->retain();
    m_handIcon->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    m_handIcon->setPosition(gx::GxPoint(kNumbersX, frame.height - kIconBelowTop));
    m_background->addChild(m_handIcon);

    m_sumLabel->setPosition(gx::GxPoint(kNumbersX, kNumbersY));
    m_background->addChild(m_sumLabel);
    m_multiplierLabel->setPosition(gx::GxPoint(kMultiplierX, kNumbersY));
    m_background->addChild(m_multiplierLabel);
    m_multiplierText.clear();
    m_mixedTypes = false;
    return true;
}

void CLayerBattleATK::onEnter() {
    GxLayer::onEnter();
    gx::GxNotificationCenter* centre = gx::GxNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, gx::gxSelector(&CLayerBattleATK::onHandTypeChange), NOTICE_POKER_ATK_CHANGE,
                        nullptr);
    centre->addObserver(this, gx::gxSelector(&CLayerBattleATK::onButtonLit), NOTICE_ATTACK_BUTTON_LIGHT,
                        nullptr);
    centre->addObserver(this, gx::gxSelector(&CLayerBattleATK::onButtonDimmed), NOTICE_ATTACK_BUTTON_DIM,
                        nullptr);
}

void CLayerBattleATK::onExit() {
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    // This drops the frame with its children. The icon and the labels survive through their own
    // references, so their getters stay valid, but the frame has none and its pointer must be
    // cleared.
    removeAllChildrenWithCleanup(true);
    m_background = nullptr;
    GxLayer::onExit();
}

void CLayerBattleATK::onHandTypeChange(gx::GxObject* object) {
    // A notification without an integer object is ignored, and the panel keeps what it shows.
    if (auto* handType = dynamic_cast<gx::GxInteger*>(object)) {
        showHand(handType->getValue());
    }
}

void CLayerBattleATK::onButtonLit(gx::GxObject*) {
    if (m_background) {
        m_background->setVisible(true);
    }
}

void CLayerBattleATK::onButtonDimmed(gx::GxObject*) {
    if (m_background) {
        m_background->setVisible(false);
    }
}

void CLayerBattleATK::showHand(int handType) {
    // An unset function is not called; the hand type is then shown with no cards and a sum of 0.
    showHand(handType, m_handCards ? m_handCards() : std::vector<CPoker*>());
}

void CLayerBattleATK::showHand(int handType, const std::vector<CPoker*>& cards) {
    if (!m_background) {
        return;
    }
    m_mixedTypes = false;
    int64_t sum = 0;
    bool first = true;
    int firstSuit = 0;
    for (const CPoker* card : cards) {
        // A skipped card adds nothing to the sum and has no say in whether the suits are mixed.
        if (!card || !card->hasRecord()) {
            continue;
        }
        sum += card->getValue();
        // The first counted card sets the suit that the others are compared with. With one card or
        // none the hand therefore counts as unmixed.
        if (first) {
            firstSuit = card->getSuit();
            first = false;
        } else if (card->getSuit() != firstSuit) {
            m_mixedTypes = true;
        }
    }

    const PokerSkillRecord* skill = PokerSkillTable::getInstance()->find(handType);
    // The level picks a font below, so it must be in range before it is used. On this early return
    // the picture name and multiplier text keep their former values, while m_mixedTypes already
    // describes the new cards.
    if (!skill || skill->level < 0 || skill->level > kTopLevel) {
        m_background->setVisible(false);
        return;
    }
    // With multiply 2.0 and multiplyColor 2.5, hand type 7 in a single suit gives
    // "xin_zhan_dou_7_s.png" and 2.5; in mixed suits it gives "xin_zhan_dou_7.png" and 2.0.
    const bool colourBonus =
        !m_mixedTypes && std::fabs(skill->multiply - skill->multiplyColor) >= kSameMultiplier;
    m_handPicture = "xin_zhan_dou_" + intToString(handType) + (colourBonus ? "_s.png" : ".png");
    m_multiplierText = oneDecimalToString(colourBonus ? skill->multiplyColor : skill->multiply);
    m_background->setVisible(true);
    // Level 0 shows the picture without numbers, though getMultiplierText still returns the
    // multiplier worked out above.
    if (skill->level == 0) {
        m_sumLabel->setString("");
        m_multiplierLabel->setString("");
    } else {
        // The sum must be set before the multiplier is placed, because its new width decides where
        // the multiplier starts: a width of 60 puts it at 87 + 60 = 147.
        m_sumLabel->setString((int64ToString(sum) + "x").c_str());
        m_multiplierLabel->setFntFile(kMultiplierFonts[skill->level - 1]);
        // Right after the sum, whatever its width.
        m_multiplierLabel->setPosition(
            gx::GxPoint(m_sumLabel->getPositionX() + m_sumLabel->getContentSize().width, kNumbersY));
        m_multiplierLabel->setString(m_multiplierText.c_str());
    }
    m_handIcon->setDisplayFrame(CommonUtils::getSpriteFrame(m_handPicture.c_str()));
}
