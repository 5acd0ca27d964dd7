/*
 * Builds one row of the merit rewards from a threshold text and the player's merit. init splits
 * the text, compares the merit with the threshold once and keeps the answer in m_reached, which
 * then picks the plate, the strip behind the name and whether a stamp is added. The merit itself
 * is not kept, so a row does not follow later gains and has to be created again.
 */
#include "Classes/quests/ItemCell.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/ItemTable.h"
#include "Classes/quests/EventDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/base/GxLog.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr size_t kFields = 3;
const gx::GxSize kFrameSize(693.0f, 107.0f);
const gx::GxSize kTextBox(220.0f, 40.0f);
constexpr float kTextSize = 28.0f;
constexpr gx::gxColor3B kCaptionColour{68, 51, 51};
constexpr gx::gxColor3B kThresholdColour{157, 0, 8};

}  // namespace

// Depends on m_reached, so init must set that before it asks for the picture.
const char* ItemCell::getPlatePicture() const {
    return m_reached ? "ahuo_dong_zhan_gong_bei_jing.png" : "xuan_guan_bei_jing.png";
}

ItemCell* ItemCell::create(const std::string& row, int merit) {
    auto* cell = new ItemCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(row, merit));
}

bool ItemCell::init(const std::string& row, int merit) {
    if (row.empty() || !GxLayer::init()) {
        return false;
    }
    m_fields = splitString(row, ",");
    if (m_fields.size() < kFields) {
        gx::GxLog("merit rewards: a threshold of %zu fields is skipped", m_fields.size());
        return false;
    }
    const int itemId = stringToInt(m_fields[1]);
    // Equal counts as reached: merit 500 meets a threshold of 500, 499 does not. Only this
    // comparison uses the threshold as a number; the label below shows the text of the field.
    m_reached = merit >= stringToInt(m_fields[0]);
    gx::GxNode* plate = EventDialog::addRowPlate(this, getPlatePicture(), kFrameSize);
    m_icon = EventDialog::addItemIcon(this, itemId, stringToInt(m_fields[2]), gx::GxPoint(55.0f, 53.5f));
    CommonUtils::addStretched(
        this, m_reached ? "ahuo_dong_zhan_gong_bei_jing_1.png" : "you_xiang_bei_hong.png",
        gx::GxPoint(30.0f, 3.0f), gx::GxSize(263.0f, 45.0f), gx::GxPoint(249.5f, 70.0f));
    if (const CItem* item = ItemTable::getInstance()->find(itemId)) {
        DialogParts::addShadowed(this, item->getName(), kTextSize, kTextBox, gx::kGxTextAlignmentLeft,
                                 DialogParts::kWhite, gx::GxPoint(243.0f, 72.0f), 2.0f, 0,
                                 EventDialog::kFontName);
    }
    DialogParts::addText(this, "需要累计战功：", kTextSize, kTextBox, gx::kGxTextAlignmentLeft,
                         kCaptionColour, gx::GxPoint(243.0f, 25.0f), 0, EventDialog::kFontName);
    // The anchor is changed after placing, so x 315 marks the left edge of the text box, not its
    // centre.
    DialogParts::addText(this, m_fields[0], kTextSize, kTextBox, gx::kGxTextAlignmentLeft, kThresholdColour,
                         gx::GxPoint(315.0f, 25.0f), 0, EventDialog::kFontName)
        ->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    if (m_reached) {
        // Measured from the plate's real size, with kFrameSize standing in when there is no plate:
        // 693 x 107 puts the stamp at (613, 53.5). Its z of 2 lifts it over children with a lower
        // z.
        const gx::GxSize plateSize = plate ? plate->getContentSize() : kFrameSize;
        gx::GxSprite* stamp =
            gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame("ahuo_dong_zhan_gong_tu.png"));
        stamp->setPosition(gx::GxPoint(plateSize.width - 80.0f, plateSize.height / 2.0f));
        stamp->setScale(0.95f);
        addChild(stamp, 2, kStampTag);
    }
    return true;
}
