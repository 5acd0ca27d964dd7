/*
 * Builds the content of the popup shown after a promotion. The new grade is read from the state
 * store when the content is built, so the store must hold it by then. That one number picks both
 * the rank in the headline and the line of the general's introduction shown beneath it.
 */
#include "Classes/cards/CLayerTrainSecPromoteSuccess.h"

#include <string>
#include <vector>

#include "Classes/data/CGeneral.h"
#include "Classes/data/CItem.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/shell/GameGuideManager.h"

namespace {

constexpr int kFirstGrade = 1;
constexpr int kTopGrade = 9;
const gx::GxSize kTextBox(200.0f, 40.0f);
const gx::GxSize kLineBox(370.0f, 70.0f);
constexpr float kTextSize = 25.0f;
constexpr gx::gxColor3B kGold{252, 208, 35};
constexpr gx::gxColor3B kWhite{255, 255, 255};
constexpr gx::gxColor3B kBlack{0, 0, 0};
// A grade's name is its rank followed by this.
constexpr const char* kRankWord = "品";

// "九" for grade 1 to "一" for grade 9; empty outside them.
std::string rankOf(int grade) {
    if (grade < kFirstGrade || grade > kTopGrade) {
        return "";
    }
    const std::string name = getGradeName(grade);
    // Sizes are in bytes: the rank word takes three in UTF-8, so the six bytes of "九品" are cut to
    // the three of "九". The name must end with that word.
    return name.substr(0, name.size() - std::string(kRankWord).size());
}

}  // namespace

void CLayerTrainSecPromoteSuccess::buildContent(gx::GxNode* content, const CGeneral& general,
                                                const CItem& card) {
    const int id = getGeneralId();
    const int grade = GeneralStateStore::getInstance()->getGrade(id);

    addIconAndName(content, card, true);
    addBoxedLabel(content, "已升至 " + rankOf(grade) + kRankWord, kTextSize, kTextBox, kGold,
                  gx::GxPoint(30.0f, 71.0f));
    // The black copy goes in first and the white one lands three points left and two up, so the
    // black shows as a shadow.
    addBoxedLabel(content, "获得被动效果", kTextSize, kTextBox, kBlack, gx::GxPoint(-65.0f, -25.0f));
    addBoxedLabel(content, "获得被动效果", kTextSize, kTextBox, kWhite, gx::GxPoint(-68.0f, -23.0f));
    const std::vector<GeneralIntroLine> lines = general.getIntroLines();
    // Grade 1 reads lines[0] and grade 9 lines[8]; a shorter list leaves the effect line out.
    if (grade >= kFirstGrade && grade <= kTopGrade && static_cast<size_t>(grade - 1) < lines.size()) {
        const std::string& line = lines[grade - 1].text;
        addBoxedLabel(content, line, kTextSize, kLineBox, kBlack, gx::GxPoint(15.0f, -75.0f));
        addBoxedLabel(content, line, kTextSize, kLineBox, kGold, gx::GxPoint(15.0f, -73.0f));
    }
}

void CLayerTrainSecPromoteSuccess::onEnterTransitionDidFinish() {
    TrainResultPopup::onEnterTransitionDidFinish();
    GameGuideManager::getInstance()->trigger("popupView");
}
