#include "Classes/ui/LegionCard.h"

#include <algorithm>
#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/ui/GeneralCardBorder.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

// The plain border of greyed cards.
constexpr int kGreyedBorderStar = 1;

void greyIf(gx::GxNode* node, bool greyed) {
    if (greyed) {
        node->setSaturationShift(-99.9f);
        node->setColorShiftEnabled(true);
    }
}

// The stars the card shows: the owned general's from his information, else the general table's; never
// more than the top rarity, whatever a record says, as each is a node of its own.
int starCount(int generalId, const CGeneral* general) {
    int rarity = general ? general->getRarity() : 0;
    if (BagManager::getInstance()->hasItem(generalId)) {
        if (const GeneralInfo* info = GeneralInfoManager::getInstance()->getInfo(generalId)) {
            rarity = info->rarity;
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
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    gx::GxSprite* portrait = gx::GxSprite::create((intToString(generalId) + "_choose.png").c_str());
    greyIf(portrait, greyed);
    addChild(portrait);

    const int borderStar = greyed ? kGreyedBorderStar : GeneralCardBorder::starOf(generalId);
    m_border = GeneralCardBorder::create(borderStar, gx::GxSize(kWidth, kHeight));
    addChild(m_border, 2);

    const int stars = starCount(generalId, general);
    for (int i = 0; i < stars; ++i) {
        gx::GxSprite* star = gx::GxSprite::create("jun_tan_bian_xing_xing.png");
        star->setPosition(gx::GxPoint(55.5f, static_cast<float>(i) * 21.5f - 134.5f));
        greyIf(star, greyed);
        addChild(star, 10);
    }
    const int troopType = general ? general->getType2() : 0;
    gx::GxSprite* troop = gx::GxSprite::create(("troop_type_" + intToString(troopType) + ".png").c_str());
    troop->setPosition(gx::GxPoint(-25.5f, -117.5f));
    greyIf(troop, greyed);
    addChild(troop, 10);
    setContentSize(gx::GxSize(kWidth, kHeight));
    return true;
}

void LegionCard::addLeaderMark() {
    gx::GxSprite* mark = gx::GxSprite::create("jun_tan_bian_zhu_jiang_zi.png");
    mark->setPosition(gx::GxPoint(-m_border->getContentSize().width / 2 + 27.0f, 132.0f));
    addChild(mark, 10);
}
