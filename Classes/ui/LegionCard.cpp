/*
 * Builds a general's card out of sprites and refills the same nodes when another general is shown.
 * Creation makes the portrait and then hands over to setGeneral, which takes the border, stars and
 * troop badge from the general table, the bag and the installed records. Nodes are made when first
 * needed, stay children of the card and are later shown, hidden or given another picture. Because
 * of that reuse, setGeneral writes visibility and grey state afresh instead of relying on what the
 * last general left.
 */
#include "Classes/ui/LegionCard.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/GeneralRecordSource.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/ui/GeneralCardBorder.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

// The plain border of greyed cards.
constexpr int kGreyedBorderStar = 1;

// Both settings are written in either case, so a sprite greyed for one general gets its colours
// back for the next.
void greyIf(gx::GxNode* node, bool greyed) {
    node->setSaturationShift(greyed ? -99.9f : 0.0f);
    node->setColorShiftEnabled(greyed);
}

// The stars the card shows: the owned general's from his information, else the general table's; never
// more than the top rarity, whatever a record says, as each is a node of its own.
int starCount(int generalId, const CGeneral* general) {
    // An id the table lacks starts from 0 stars. For a card in the bag the recorded rarity wins;
    // with no records installed, or no entry for the id, the table's value stands.
    int rarity = general ? general->getRarity() : 0;
    if (BagManager::getInstance()->hasItem(generalId)) {
        const GeneralRecordSource* records = GeneralRecordSource::installed();
        if (const std::optional<int> recorded = records ? records->findRarity(generalId) : std::nullopt) {
            rarity = *recorded;
        }
    }
    return std::clamp(rarity, 0, GeneralStateStore::kTopRarity);
}

}  // namespace

LegionCard* LegionCard::create(const int& generalId, const int&, int, bool greyed) {
    auto* card = new LegionCard();
    return gx::gxAutoreleaseIfInit(card, card->initWithGeneral(generalId, greyed));
}

bool LegionCard::initWithGeneral(int generalId, bool greyed) {
    if (!GxNode::init()) {
        return false;
    }
    // The portrait must exist before setGeneral runs, which gives it its picture.
    m_portrait = gx::GxSprite::create();
    addChild(m_portrait);
    setContentSize(gx::GxSize(kWidth, kHeight));
    setGeneral(generalId, greyed);
    return true;
}

void LegionCard::setGeneral(int generalId, bool greyed) {
    static_assert(kMostStars == GeneralStateStore::kTopRarity);
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    char name[32];
    std::snprintf(name, sizeof name, "%d_choose.png", generalId);
    m_portrait->setDisplayFrame(gx::GxSpriteFrameCache::spriteFrameOrTextureByName(name));
    greyIf(m_portrait, greyed);

    const int borderStar = greyed ? kGreyedBorderStar : GeneralCardBorder::starOf(generalId);
    gx::extension::GxScale9Sprite* border = nullptr;
    if (borderStar >= 0 && borderStar <= kMostStars) {
        // A reference into the array, so the border made below lands in its slot. A greyed card
        // and a card of star 1 share slot 1.
        gx::extension::GxScale9Sprite*& kept = m_borders[static_cast<size_t>(borderStar)];
        if (!kept) {
            kept = GeneralCardBorder::create(borderStar, gx::GxSize(kWidth, kHeight));
            addChild(kept, 2);
        }
        border = kept;
    } else {
        // A star value no table should hold: its border is made for the once.
        border = GeneralCardBorder::create(borderStar, gx::GxSize(kWidth, kHeight));
        addChild(border, 2);
    }
    // The former border is null on the first call and may be the same one on later calls. One kept
    // in m_borders is only hidden for later use; one outside it would never be shown again, so it
    // leaves the card before m_border stops pointing to it.
    if (m_border && m_border != border) {
        if (std::find(m_borders.begin(), m_borders.end(), m_border) == m_borders.end()) {
            m_border->removeFromParent();
        } else {
            m_border->setVisible(false);
        }
    }
    m_border = border;
    m_border->setVisible(true);

    const int stars = starCount(generalId, general);
    for (int i = 0; i < kMostStars; ++i) {
        gx::GxSprite*& star = m_stars[static_cast<size_t>(i)];
        if (!star && i < stars) {
            // Made when first needed; the troop badge lies clear of the stars' column, so a star made after
            // it draws the same.
            star = gx::GxSprite::create("jun_tan_bian_xing_xing.png");
            // Stars stand 21.5 apart: the first at y -134.5, the sixth at 5 * 21.5 - 134.5 = -27.
            star->setPosition(gx::GxPoint(55.5f, static_cast<float>(i) * 21.5f - 134.5f));
            addChild(star, 10);
        }
        if (star) {
            star->setVisible(i < stars);
            greyIf(star, greyed);
        }
    }
    const int troopType = general ? general->getType2() : 0;
    if (!m_troop) {
        m_troop = gx::GxSprite::create();
        m_troop->setPosition(gx::GxPoint(-25.5f, -117.5f));
        addChild(m_troop, 10);
    }
    // m_troopType starts at -1, so type 0, which an id missing from the table gets, still loads
    // its picture on the first call.
    if (troopType != m_troopType) {
        m_troopType = troopType;
        std::snprintf(name, sizeof name, "troop_type_%d.png", troopType);
        m_troop->setDisplayFrame(gx::GxSpriteFrameCache::spriteFrameOrTextureByName(name));
    }
    // Kept outside the type check, as the grey state can change while the troop type stays the
    // same.
    greyIf(m_troop, greyed);
}

// Needs the border setGeneral has chosen: with one 137 wide, the mark's x is -68.5 + 27 = -41.5.
void LegionCard::addLeaderMark() {
    gx::GxSprite* mark = gx::GxSprite::create("jun_tan_bian_zhu_jiang_zi.png");
    mark->setPosition(gx::GxPoint(-m_border->getContentSize().width / 2 + 27.0f, 132.0f));
    addChild(mark, 10);
}
