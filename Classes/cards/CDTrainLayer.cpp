/*
 * Lays out a general's figures beside their captions and sends the request for one more level.
 * init has the base class set the general up, adds the captions that both layouts share, then
 * fills in either now-and-next rows or single values, depending on whether his level is below the
 * maximum. The rows keep the figures read at that moment, while refreshGlow compares level and
 * money afresh whenever it runs.
 */
#include "Classes/cards/CDTrainLayer.h"

#include "Classes/base/TextUtils.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/cards/TrainDialogParts.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/GameGuideManager.h"
#include "engine/base/GxSelectors.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"

namespace {

using Parts = TrainDialogParts;

constexpr float kCaptionX = -126.0f;
// Captions and values are placed by separate code that shares these heights, so a changed height
// moves a whole row.
constexpr float kLevelY = 130.0f;
constexpr float kAttackY = 70.0f;
constexpr float kDefenceY = 40.0f;
constexpr float kLifeY = 10.0f;
constexpr float kTroopY = -25.0f;
constexpr float kCostY = -100.0f;
constexpr gx::gxColor3B kTrainCostColour{250, 208, 35};
constexpr gx::gxColor3B kWhite{255, 255, 255};

}  // namespace

CDTrainLayer* CDTrainLayer::create(int generalId, int touchPriority) {
    auto* layer = new CDTrainLayer();
    return gx::gxAutoreleaseIfInit(layer, layer->init(generalId, touchPriority));
}

bool CDTrainLayer::init(int generalId, int touchPriority) {
    if (!initForGeneral(generalId, touchPriority, "CDTrainLayer")) {
        return false;
    }

    const struct {
        const char* text;
        float y;
    } captions[] = {{"等级:", kLevelY},
                    {"攻击:", kAttackY},
                    {"防御:", kDefenceY},
                    {"生命:", kLifeY},
                    {"下属部队等级:", kTroopY}};
    for (const auto& caption : captions) {
        Parts::addLabel(this, caption.text, Parts::kCaptionFont, Parts::kFontSize, Parts::kCaptionColour,
                        gx::GxPoint(kCaptionX, caption.y));
    }
    // The layout goes by the maximum level, the glow by the user's present one. With a maximum of
    // 100, a general at 30 under a user at 30 gets the now-and-next rows but no glow.
    if (m_info->level < DB_User::getInstance()->getMaxLevel()) {
        addTrainableRows();
    } else {
        addCappedRows();
    }

    // Added after either layout, so a general at the maximum level has the button as well.
    return addActionButton("训练", gx::gxSelector(&CDTrainLayer::onTrain));
}

void CDTrainLayer::onTrain(gx::GxObject*, unsigned int) {
    GeneralInfoManager::getInstance()->requestTrain(m_generalId);
    GameGuideManager::getInstance()->trigger("select");
}

void CDTrainLayer::refreshGlow(gx::GxObject*) {
    if (!m_glow) {
        return;
    }
    const DB_User* user = DB_User::getInstance();
    // The level must be strictly below the user's, but money equal to the cost is enough: at a
    // cost of 500, 500 glows and 499 does not.
    m_glow->setVisible(m_info->level < user->getLevel() && user->getMoney() >= m_info->trainCost);
}

void CDTrainLayer::addTrainableRows() {
    const GeneralInfo& info = *m_info;
    // Used by both the level row and the troop row, so the two show the same step, such as 12 to
    // 13.
    const int nextLevel = saturatingSum(info.level, 1);
    // The next attack, defence and life come ready from the record; just the next level is worked
    // out here.
    const struct {
        int now;
        int next;
        float y;
    } rows[] = {{info.level, nextLevel, kLevelY},
                {info.attack, info.nextLevelAttack, kAttackY},
                {info.defence, info.nextLevelDefence, kDefenceY},
                {info.hitPoints, info.nextLevelHitPoints, kLifeY}};
    for (const auto& row : rows) {
        Parts::addNowNextRow(this, row.now, row.next, gx::GxPoint(-56.0f, row.y), 10.0f, 0.0f);
    }
    // The troops follow their general's level.
    Parts::addNowNextRow(this, info.level, nextLevel, gx::GxPoint(33.0f, kTroopY), 8.0f, 1.0f);

    Parts::addLabel(this, "花费：", Parts::kCaptionFont, Parts::kFontSize, Parts::kCaptionColour,
                    gx::GxPoint(kCaptionX, kCostY));
    gx::GxLabelTTF* cost = Parts::addLabel(this, intToString(info.trainCost).c_str(), Parts::kValueFont,
                                           Parts::kFontSize, kTrainCostColour, gx::GxPoint(-56.0f, kCostY));
    // The unit follows the figure, so a longer cost pushes it to the right: a cost label 45 wide
    // puts it at -56 + 45 + 10 = -1.
    Parts::addLabel(this, "铜钱", Parts::kCaptionFont, Parts::kFontSize, Parts::kCaptionColour,
                    gx::GxPoint(cost->getPositionX() + cost->getContentSize().width + 10.0f, kCostY));
}

void CDTrainLayer::addCappedRows() {
    const GeneralInfo& info = *m_info;
    // The level appears twice, the second time as the troops' level, which stands further right
    // because its caption is longer.
    const struct {
        int value;
        gx::GxPoint position;
    } values[] = {{info.level, {-50.0f, kLevelY}},
                  {info.attack, {-50.0f, kAttackY}},
                  {info.defence, {-50.0f, kDefenceY}},
                  {info.hitPoints, {-50.0f, kLifeY}},
                  {info.level, {37.0f, kTroopY}}};
    for (const auto& value : values) {
        Parts::addLabel(this, intToString(value.value).c_str(), Parts::kValueFont, Parts::kFontSize,
                        Parts::kCappedColour, value.position);
    }
    // Takes the height of the cost row, which this layout does not have.
    Parts::addLabel(this, "等级已达上限", Parts::kCaptionFont, Parts::kFontSize, kWhite,
                    gx::GxPoint(-120.0f, kCostY));
}
