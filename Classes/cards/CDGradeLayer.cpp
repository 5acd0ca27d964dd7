/*
 * Shows what a general's next office grade gives and sends the request for it. init has the base
 * class set the general up, picks one of two text layouts by his grade and ends with the action
 * button. The texts stay as built, while onPromote and refreshGlow read the grade through m_info
 * again at each call.
 */
#include "Classes/cards/CDGradeLayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/cards/TrainDialogParts.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxSelectors.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"

namespace {

using Parts = TrainDialogParts;

// Up to grade 8 the next grade is offered; from 9 on the text for the highest office is shown
// instead.
constexpr int kTopGrade = 9;
// Past the top grade there is nothing to ask for.
constexpr int kBeyondTopGrade = 10;
constexpr float kTextSize = 23.0f;
constexpr float kTextWidth = 240.0f;
constexpr gx::gxColor3B kGainColour{184, 252, 2};
constexpr gx::gxColor3B kWhite{255, 255, 255};

// A left-aligned label 240 points wide in the dialog font, wrapping as it needs.
gx::GxLabelTTF* addText(gx::GxNode* parent, const std::string& text, const gx::gxColor3B& colour,
                        const gx::GxPoint& position, const gx::GxPoint& anchor) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), CommonUtils::kDialogFont, kTextSize,
                                                   gx::GxSize(kTextWidth, 0.0f), gx::kGxTextAlignmentLeft);
    label->setAnchorPoint(anchor);
    label->setColor(colour);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

}  // namespace

CDGradeLayer* CDGradeLayer::create(int generalId, int touchPriority) {
    auto* layer = new CDGradeLayer();
    return gx::gxAutoreleaseIfInit(layer, layer->init(generalId, touchPriority));
}

bool CDGradeLayer::init(int generalId, int touchPriority) {
    if (!initForGeneral(generalId, touchPriority, "CDGradeLayer")) {
        return false;
    }

    const int grade = m_info->grade;
    const std::vector<GeneralIntroLine>& lines = m_info->introLines;
    const gx::GxPoint bottomLeft(0.0f, 0.0f);
    // A negative grade takes this branch too, so the index is checked at both ends before a line
    // is read.
    if (grade < kTopGrade) {
        m_heading =
            addText(this, "提升官职至 ", Parts::kCaptionColour, gx::GxPoint(-120.0f, 140.0f), bottomLeft);
        m_gradeName =
            addText(this, getGradeName(grade + 1), kGainColour, gx::GxPoint(0.0f, 140.0f), bottomLeft);
        // The line at the current grade tells what the next one gives.
        if (grade >= 0 && static_cast<size_t>(grade) < lines.size()) {
            // At grade 3 the heading names grade 4 and the text is lines[3]. Anchored at its top
            // left, a text of several lines grows downwards from y 135, away from the heading
            // above it.
            m_bonusLine = addText(this, lines[grade].text, kGainColour, gx::GxPoint(-120.0f, 135.0f),
                                  gx::GxPoint(0.0f, 1.0f));
        }
    } else {
        m_heading =
            addText(this, "已达到最高官位", Parts::kCaptionColour, gx::GxPoint(-120.0f, 140.0f), bottomLeft);
        // Index 9 needs at least ten lines; with fewer, the heading stands without a bonus text
        // and m_bonusLine stays null.
        if (lines.size() > static_cast<size_t>(kTopGrade)) {
            m_bonusLine = addText(this, lines[kTopGrade].text, Parts::kCappedColour,
                                  gx::GxPoint(-120.0f, 50.0f), bottomLeft);
        }
    }
    addText(this, "升官后身上装备会消失，但装备属性会附加给武将", kWhite, gx::GxPoint(-120.0f, -40.0f),
            bottomLeft);

    // The result of adding the button is the result of init, so creation fails without it.
    return addActionButton("升官", gx::gxSelector(&CDGradeLayer::onPromote));
}

void CDGradeLayer::onPromote(gx::GxObject*, unsigned int) {
    GameGuideManager::getInstance()->trigger("select");
    // The tutorial has already been told of the press by now, even when this check ends it. Grade
    // 9 passes and goes on to requestPromote.
    if (m_info->grade >= kBeyondTopGrade) {
        return;
    }
    GeneralInfoManager::getInstance()->requestPromote(m_generalId);
}

void CDGradeLayer::refreshGlow(gx::GxObject*) {
    if (!m_glow) {
        return;
    }
    const std::vector<GeneralEquipInfo>& equips = m_info->equips;
    // One slot not worn is enough to hide the glow. all_of is true for an empty list, so a grade
    // without slots counts as fully worn.
    const bool allWorn = std::all_of(equips.begin(), equips.end(),
                                     [](const GeneralEquipInfo& equip) { return equip.equipped; });
    m_glow->setVisible(allWorn && m_info->grade < kTopGrade);
}
