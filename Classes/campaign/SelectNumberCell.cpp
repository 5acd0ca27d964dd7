/*
 * Draws a signed number as a small tile made of background, sign, digit and a highlight that
 * starts hidden. The text is kept as given and parsed on each getNumber call, so it has to be
 * stored before the pictures are chosen. Only the background is required, since it gives the tile
 * its size; any other picture that cannot be created is left out.
 */
#include "Classes/campaign/SelectNumberCell.h"

#include <cstdlib>

#include "Classes/base/TextUtils.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr int kHighlightZ = 10;

}  // namespace

SelectNumberCell* SelectNumberCell::create(const std::string& text) {
    auto* cell = new SelectNumberCell();
    return gx::gxAutoreleaseIfInit(cell, cell->initWithText(text));
}

int SelectNumberCell::getNumber() const {
    return stringToInt(m_text);
}

void SelectNumberCell::setHighlighted(bool shown) {
    // Null when the highlight picture could not be created; the call then has no effect.
    if (m_highlight) {
        m_highlight->setVisible(shown);
    }
}

bool SelectNumberCell::initWithText(const std::string& text) {
    if (!GxLayer::init()) {
        return false;
    }
    m_text = text;
    gx::GxSprite* background = gx::GxSprite::create("ji_ci_bei_jing_xiao_kuang.png");
    if (!background) {
        return false;
    }
    const gx::GxSize size = background->getContentSize();
    setContentSize(size);
    const gx::GxPoint centre(size.width / 2.0f, size.height / 2.0f);
    background->setPosition(centre);
    addChild(background);
    const int number = getNumber();
    // The sign picks the stem and the absolute value the digit: -3 loads
    // ji_ci_fu_hao_lan_jian_3.png, 3 loads ji_ci_fu_hao_lan_jia_3.png, and 0 takes the same stem
    // as positive numbers.
    const std::string stem = number < 0 ? "ji_ci_fu_hao_lan_jian" : "ji_ci_fu_hao_lan_jia";
    // The digit just right of the centre, the sign just left of it.
    if (gx::GxSprite* digit =
            gx::GxSprite::create((stem + "_" + intToString(std::abs(number)) + ".png").c_str())) {
        digit->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
        digit->setPosition(centre);
        addChild(digit);
    }
    if (gx::GxSprite* sign = gx::GxSprite::create((stem + ".png").c_str())) {
        sign->setAnchorPoint(gx::GxPoint(1.0f, 0.5f));
        sign->setPosition(centre);
        addChild(sign);
    }
    m_highlight = gx::GxSprite::create("ji_ce_pei_zhi_xuan_zhong_1.png");
    if (m_highlight) {
        m_highlight->setPosition(centre);
        m_highlight->setVisible(false);
        addChild(m_highlight, kHighlightZ);
    }
    return true;
}
