/*
 * Turns one comma-separated text into a finished ranking row. create hands the text to init, which
 * splits it, reads the row id and the rank as numbers and passes the remaining fields on as text.
 * The rank then decides three things: the portrait's frame, the font of the number and the
 * number's scale. No method here updates a row after init, so a changed ranking needs new cells.
 */
#include "Classes/quests/HeroItemCell.h"

#include "Classes/base/TextUtils.h"
#include "Classes/quests/EventDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/base/GxLog.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/sprites/GxSprite.h"

namespace {

// init reads the fields by index up to 5, so the size check against this count must come before
// the first access.
constexpr size_t kFields = 6;
const gx::GxPoint kPortrait(157.0f, 54.0f);
constexpr float kTextSize = 28.0f;
constexpr gx::gxColor3B kCaptionColour{68, 51, 51};
constexpr gx::gxColor3B kMeritColour{157, 0, 8};

gx::GxSprite* addPicture(gx::GxNode* parent, const std::string& name, const gx::GxPoint& position,
                         int z = 0) {
    gx::GxSprite* picture = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name.c_str()));
    picture->setPosition(position);
    parent->addChild(picture, z);
    return picture;
}

// Three digits of the shared font are drawn smaller, four or more smaller still.
float rankScale(int rank) {
    // 1000 gives 0.77, 100 gives 0.9 and 99 gives 1.0; init applies the result outside ranks 1 to
    // 9.
    if (rank >= 1000) {
        return 0.77f;
    }
    return rank >= 100 ? 0.9f : 1.0f;
}

}  // namespace

const char* HeroItemCell::getPortraitFramePicture() const {
    // init repeats this choice of names when it adds the frame, so a change here must be made
    // there too.
    return m_rank == 1 ? "hao_you_lei_tou_xiang_1.png" : "huo_dong_pai_hang_tou_xiang_2";
}

HeroItemCell* HeroItemCell::create(const std::string& row) {
    auto* cell = new HeroItemCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(row));
}

bool HeroItemCell::init(const std::string& row) {
    if (row.empty() || !GxLayer::init()) {
        return false;
    }
    m_fields = splitString(row, ",");
    if (m_fields.size() < kFields) {
        gx::GxLog("today's ranking: a player of %zu fields is skipped", m_fields.size());
        return false;
    }
    m_rowId = stringToInt(m_fields[0]);
    m_rank = stringToInt(m_fields[4]);

    // The frame becomes a child of the plate when there is one, which puts kPortrait in the
    // plate's space; without a plate it hangs on the cell itself.
    gx::GxNode* plate = EventDialog::addRowPlate(this, "xuan_guan_bei_jing.png", gx::GxSize(693.0f, 107.0f));
    // Drawn with the plate, under everything else of the row.
    m_portraitFrame =
        addPicture(plate ? plate : this,
                   m_rank == 1 ? "hao_you_lei_tou_xiang_1.png" : "huo_dong_pai_hang_tou_xiang_2", kPortrait);
    // Added before the portrait yet drawn over it, because its z of 1 beats the portrait's 0.
    addPicture(this, "hao_you_lei_tou_xiang.png", kPortrait, 1);
    addPicture(this, m_fields[3] + "_head.png", kPortrait);
    CommonUtils::addStretched(this, "ji_ce_pei_zhi_huang_qu.png", gx::GxPoint(30.0f, 10.0f),
                              gx::GxSize(280.0f, 44.0f), gx::GxPoint(364.0f, 70.0f));
    addPicture(this, "hao_you_lei_deng_ji.png", gx::GxPoint(252.0f, 70.0f));
    DialogParts::addText(this, "本日战功：", kTextSize, gx::GxSize(0.0f, 40.0f), gx::kGxTextAlignmentLeft,
                         kCaptionColour, gx::GxPoint(304.0f, 28.0f), 0, EventDialog::kFontName);
    DialogParts::addShadowed(this, m_fields[1], kTextSize, gx::GxSize(290.0f, 40.0f),
                             gx::kGxTextAlignmentLeft, DialogParts::kWhite, gx::GxPoint(430.0f, 70.0f), 2.0f);
    DialogParts::addText(this, m_fields[2], kTextSize, gx::GxSize(180.0f, 40.0f), gx::kGxTextAlignmentLeft,
                         kMeritColour, gx::GxPoint(450.0f, 28.0f));
    DialogParts::addText(this, m_fields[5], kTextSize, gx::GxSize(120.0f, 40.0f), gx::kGxTextAlignmentCenter,
                         DialogParts::kWhite, gx::GxPoint(252.0f, 70.0f));

    // A rank of 0 or below is not a top rank either: it gets the other font, at full scale.
    const bool top = m_rank >= 1 && m_rank <= 9;
    m_rankLabel =
        gx::GxLabelBMFont::create(intToString(m_rank).c_str(), top ? kTopRanksFont : kOtherRanksFont, 25.0f,
                                  gx::kGxTextAlignmentLeft, gx::GxPointZero);
    if (m_rankLabel) {
        // Anchored at the left middle, so a longer number grows to the right from x 35.
        m_rankLabel->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
        m_rankLabel->setPosition(gx::GxPoint(35.0f, 65.0f));
        if (!top) {
            m_rankLabel->setScale(rankScale(m_rank));
        }
        addChild(m_rankLabel);
    }
    return true;
}
