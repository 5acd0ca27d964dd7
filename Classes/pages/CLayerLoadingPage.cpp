/*
 * Builds a static loading screen in init and animates only its dots. init draws the picture and
 * the tip once, so they stay the same for the life of the page, and creates the dots label that
 * showNextDots later writes to. The first onEnter starts a chain in which each showNextDots
 * schedules the next one through an action on the page.
 */
#include "Classes/pages/CLayerLoadingPage.h"

#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/base/GlobalConfig.h"
#include "Classes/base/RandomTip.h"
#include "Classes/base/TextUtils.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxSequence.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr const char* kFont = CommonUtils::kDialogFont;
constexpr const char* kTipsTable = "t_loadingtips.xml";

// The look of one label: font size, text box, anchor and position in the page.
struct Text {
    float size;
    gx::GxSize box;
    gx::GxPoint anchor;
    gx::GxPoint position;
};

constexpr Text kTipCaption{30.0f, {100.0f, 40.0f}, {0.5f, 0.5f}, {340.0f, 585.0f}};
constexpr Text kTipText{24.0f, {450.0f, 90.0f}, {0.5f, 0.5f}, {480.0f, 504.0f}};
constexpr Text kLoadingCaption{32.0f, {100.0f, 40.0f}, {0.0f, 0.5f}, {430.0f, 95.0f}};
// Follows the caption on the same line: three full-width characters at size 32 take about 96
// points, and 430 + 96 = 526. A change to the caption's text or size has to move this too.
constexpr Text kDots{32.0f, {150.0f, 40.0f}, {0.0f, 0.5f}, {526.0f, 95.0f}};

gx::GxLabelTTF* addLabel(gx::GxNode* parent, const std::string& text, const Text& look) {
    gx::GxLabelTTF* label =
        gx::GxLabelTTF::create(text.c_str(), kFont, look.size, look.box, gx::kGxTextAlignmentLeft);
    label->setAnchorPoint(look.anchor);
    label->setPosition(look.position);
    parent->addChild(label);
    return label;
}

}  // namespace

CLayerLoadingPage* CLayerLoadingPage::create() {
    auto* layer = new CLayerLoadingPage();
    return gx::gxAutoreleaseIfInit(layer, layer->init());
}

bool CLayerLoadingPage::init() {
    if (!GxLayer::init()) {
        return false;
    }
    // One by one and swallowing: nothing below the loading page sees a touch.
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(0);
    setTouchEnabled(true);
    addPicture();
    addTexts();
    return true;
}

void CLayerLoadingPage::onEnter() {
    GxLayer::onEnter();
    // Started on the first entry rather than in init: an action retains the page until it is cleaned up,
    // which a page that never goes on stage never is.
    if (!m_dotsStarted) {
        // Without this flag a second entry would start a second chain, and the dots would advance
        // twice per interval.
        m_dotsStarted = true;
        showNextDots();
    }
}

void CLayerLoadingPage::addPicture() {
    std::vector<std::string> names;
    // Empty names are dropped before the draw, so "a,,b" offers two pictures and a stray comma
    // cannot select a file called ".png".
    for (std::string& name : splitString(GlobalConfig::getInstance()->getValue("imageForLoading"), ",")) {
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
    }
    // The draw counts from 1, hence the index drawn - 1: with three names a draw of 3 takes
    // names[2]. A result below 1 leaves the page without a picture.
    const int drawn = GameRandom::draw(static_cast<int>(names.size()));
    if (drawn < 1) {
        return;
    }
    m_pictureName = names[static_cast<size_t>(drawn - 1)] + ".png";
    gx::GxSprite* picture = gx::GxSprite::create(m_pictureName.c_str());
    picture->setPosition(gx::GxPoint(480.0f, 320.0f));
    addChild(picture);
}

void CLayerLoadingPage::addTexts() {
    addLabel(this, "小提示:", kTipCaption);
    m_tip = RandomTip::draw(kTipsTable);
    if (!m_tip.empty()) {
        addLabel(this, m_tip, kTipText);
    }
    addLabel(this, "读取中", kLoadingCaption);
    // Created empty, since the text comes with the first step; showNextDots uses the pointer
    // unchecked, so this must run before onEnter.
    m_dotsLabel = addLabel(this, "", kDots);
}

void CLayerLoadingPage::showNextDots() {
    m_dotsLabel->setString(dotsText(m_dotsStep).c_str());
    // m_dotsStep starts at 0, so the row is blank once, then runs 1 to 6 and returns to 1, never
    // to 0.
    m_dotsStep = m_dotsStep < kMostDots ? m_dotsStep + 1 : 1;
    // A fresh sequence is made for each step instead of a repeating action; cleaning up the page's
    // actions ends the chain.
    runAction(
        gx::makeSequence(gx::GxDelayTime::create(kDotsInterval),
                         gx::GxCallFunc::create(this, gx::gxSelector(&CLayerLoadingPage::showNextDots))));
}

std::string CLayerLoadingPage::dotsText(int step) {
    if (step < 1 || step > kMostDots) {
        return "";
    }
    // The first dot has no blank before it, so step 3 gives ". . .".
    std::string dots = ".";
    for (int dot = 1; dot < step; ++dot) {
        dots += " .";
    }
    return dots;
}
