/*
 * Builds the content of the popup shown after a general's rarity rises. A headline with a row of
 * six stars shows the rarity reached, and a table of three rows compares each value at the
 * previous rarity with the current one. Both values come from the general's record, so the new
 * rarity must be in place before the content is built.
 */
#include "Classes/cards/CLayerTrainSecRarityUpSuccess.h"

#include <iterator>
#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CItem.h"
#include "Classes/data/GeneralStateStore.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr int kStarPlaces = 6;
const gx::GxSize kTextBox(200.0f, 40.0f);
constexpr gx::gxColor3B kGold{252, 208, 35};
constexpr gx::gxColor3B kWhite{255, 255, 255};
constexpr gx::gxColor3B kBlack{0, 0, 0};
constexpr gx::gxColor3B kGain{24, 255, 0};
constexpr gx::GxTextAlignment kCentred = gx::kGxTextAlignmentCenter;

}  // namespace

void CLayerTrainSecRarityUpSuccess::buildContent(gx::GxNode* content, const CGeneral& general,
                                                 const CItem& card) {
    const int id = getGeneralId();
    const int rarity = BagManager::getInstance()->hasItem(id)
                           ? GeneralStateStore::getInstance()->getRarity(id)
                           : card.getRarity();

    addIconAndName(content, card, false);
    const std::string name = card.getName();
    // Twenty points a character of three bytes, after the name.
    const float reachedX = static_cast<float>(name.size() / 3 * 20 + 60);
    addBoxedLabel(content, "已升至", 25.0f, kTextBox, kGold, gx::GxPoint(reachedX, 107.0f));
    // Rarity 4 lights places 0 to 3 and leaves two empty stars; the places run from x -58 to 72. A
    // rarity above six just lights them all.
    for (int place = 0; place < kStarPlaces; ++place) {
        gx::GxSprite* star = gx::GxSprite::create(place < rarity ? "wu_jiang_xin_xing_xing.png"
                                                                 : "wu_jiang_xin_xing_xing_di.png");
        star->setPosition(gx::GxPoint(-58.0f + 26.0f * place, 71.0f));
        content->addChild(star);
    }

    // One entry per row, with its own heights and x because the rows are not evenly placed; the
    // loop below draws them all alike.
    const struct {
        const char* caption;
        const char* gain;
        int before;
        int now;
        float y;
        float arrowY;
        float nowX;
    } rows[] = {
        {"攻击成长:", "(攻击+", general.getPrevRarityAtk(), general.getAtk(), -23.5f, -24.0f, 50.0f},
        {"防御成长:", "(防御+", general.getPrevRarityDef(), general.getDef(), -62.5f, -63.0f, 50.0f},
        {"生命成长:", "(生命+", general.getPrevRarityHp(), general.getHp(), -98.5f, -99.0f, 49.0f},
    };
    const float captionY[] = {-25.0f, -64.0f, -101.0f};
    for (size_t row = 0; row < std::size(rows); ++row) {
        const auto& r = rows[row];
        // The black caption is drawn first, two points lower, as the shadow of the white one.
        addBoxedLabel(content, r.caption, 24.0f, kTextBox, kBlack, gx::GxPoint(-85.0f, captionY[row]));
        addBoxedLabel(content, r.caption, 24.0f, kTextBox, kWhite, gx::GxPoint(-85.0f, captionY[row] + 2.0f));
        addBoxedLabel(content, intToString(r.before), 23.0f, kTextBox, kGold, gx::GxPoint(-50.0f, r.y),
                      kCentred);
        gx::GxSprite* arrow = gx::GxSprite::create("wu_jiang_xin_jian_tou.png");
        arrow->setPosition(gx::GxPoint(1.0f, r.arrowY));
        content->addChild(arrow);
        addBoxedLabel(content, intToString(r.now), 23.0f, kTextBox, kWhite, gx::GxPoint(r.nowX, r.y),
                      kCentred);
        // The gain is the difference of the two values shown: 120 before and 150 now reads
        // "(攻击+30)".
        addBoxedLabel(content, r.gain + intToString(r.now - r.before) + ")", 23.0f, kTextBox, kGain,
                      gx::GxPoint(140.0f, r.y), kCentred);
    }
}
