/*
 * Draws a battle card as stacked sprites whose picture names are put together from table records.
 * Creation finds the record, then sets portrait, border, suit and number in that order, which is
 * also their drawing order as they share one z. Each of these goes through show, which makes a
 * sprite once and afterwards only swaps its frame. The selection and gold frames exist hidden from
 * the start and are merely switched on and off.
 */
#include "Classes/ui/CPokerView.h"

#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CItem.h"
#include "Classes/data/CPeople.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/TroopTable.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxObject.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr int kHearts = 21;
constexpr int kDiamonds = 22;
// The face sprites lie at 0, the troop icon at 9 and both frames at 10, so a shown gold frame
// covers the icon too.
constexpr int kFrameZ = 10;
constexpr int kTroopIconZ = 9;
constexpr float kTroopIconWidth = 34.0f;

}  // namespace

CPokerView* CPokerView::create(int cardId, int number) {
    auto* view = new CPokerView();
    return gx::gxAutoreleaseIfInit(view, view->initWithCard(cardId, number));
}

bool CPokerView::initWithCard(int cardId, int number) {
    if (!GxLayer::init()) {
        return false;
    }
    m_cardId = cardId;
    m_number = number;
    // The troop table wins when an id is in both tables. The record may stay null, which the later
    // steps check.
    m_record = TroopTable::getInstance()->find(cardId);
    if (!m_record) {
        m_record = GeneralTable::getInstance()->find(cardId);
    }
    const CItem* item = ItemTable::getInstance()->find(cardId);
    setPortrait(item ? item->getImage() : "");
    setBorder();
    if (number != 0 && m_record) {
        setSuit(m_record->getType3());
    }
    setNumberFace(number);

    m_selectionFrame = gx::GxSprite::create("xin_zhan_dou_xuan_zhong_kuan.png");
    m_selectionFrame->setVisible(false);
    addChild(m_selectionFrame, kFrameZ);
    m_goldFrame = gx::GxSprite::create("xin_zhan_dou_wu_jiang_ka_huang_1.png");
    m_goldFrame->setVisible(false);
    addChild(m_goldFrame, kFrameZ);
    setContentSize(m_goldFrame->getContentSize());

    if (m_record) {
        m_troopIcon =
            gx::GxSprite::create(("troop_type_" + intToString(m_record->getType2()) + ".png").c_str());
        const float width = m_troopIcon->getContentSize().width;
        // Brings any picture to 34 points wide: one of 68 is scaled by 0.5. A width of zero keeps
        // the scale at 1 and avoids the division.
        m_troopIcon->setScale(width > 0.0f ? kTroopIconWidth / width : 1.0f);
        m_troopIcon->setPosition(gx::GxPoint(-44.0f, 64.0f));
        addChild(m_troopIcon, kTroopIconZ);
    }
    m_selected = false;
    return true;
}

// The slot is a reference to the member pointer, so the first call fills the member itself.
void CPokerView::show(gx::GxSprite*& slot, const std::string& frame, const gx::GxPoint& position) {
    if (!slot) {
        slot = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(frame.c_str()));
        addChild(slot, 0);
    } else {
        slot->setDisplayFrame(CommonUtils::getSpriteFrame(frame.c_str()));
    }
    slot->setPosition(position);
}

void CPokerView::select() {
    m_selectionFrame->setVisible(true);
    m_selected = true;
}

void CPokerView::unselect() {
    m_selectionFrame->setVisible(false);
    m_selected = false;
}

void CPokerView::showGoldFrame() {
    m_goldFrame->setVisible(true);
}

void CPokerView::hideGoldFrame() {
    m_goldFrame->setVisible(false);
}

// Does not add a suit: a card made with 0 and numbered later needs its own setSuit call.
void CPokerView::setNumberFace(int number) {
    m_number = number;
    if (number == 0) {
        if (m_numberFace) {
            m_numberFace->setVisible(false);
        }
        return;
    }
    // The colour follows the record, not the suit last given to setSuit. Type 21 with number 12
    // shows "xin_zhan_dou_ka_hong_12.png"; without a record the face is black.
    const int suit = m_record ? m_record->getType3() : 0;
    const char* colour =
        suit == kHearts || suit == kDiamonds ? "xin_zhan_dou_ka_hong_" : "xin_zhan_dou_ka_hei_";
    show(m_numberFace, colour + intToString(number) + ".png", gx::GxPoint(26.0f, -52.0f));
    // An earlier 0 may have hidden the sprite, and show leaves visibility alone.
    m_numberFace->setVisible(true);
}

void CPokerView::setSuit(int suit) {
    show(m_suit, "xin_zhan_dou_hua_se_" + intToString(suit) + ".png", gx::GxPoint(-5.0f, -60.0f));
}

void CPokerView::setBorder() {
    show(m_border, "general_card_border_battle_1.png", gx::GxPoint(0.0f, 0.0f));
}

void CPokerView::setPortrait(const std::string& image) {
    show(m_portrait, image + "_battle.png", gx::GxPoint(0.0f, 0.0f));
}
