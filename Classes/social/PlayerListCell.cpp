/*
 * Builds a player's row once and afterwards changes only its contents. init adds the fixed
 * pictures and captions, creates the variable labels empty and keeps pointers to them. setPlayer
 * writes a profile through those pointers and can be repeated on the same row, but it needs a row
 * whose init has succeeded.
 */
#include "Classes/social/PlayerListCell.h"

#include <cstdio>

#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = SocialWindowParts;

constexpr float kTextSize = 28.0f;
constexpr const char* kLastLoginCaption = "上次登陆";

void setNumber(gx::GxLabelTTF* label, int number) {
    // Sixteen bytes hold any 32-bit int: at most 11 characters with the sign, plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    label->setString(text);
}

}  // namespace

PlayerListCell* PlayerListCell::create(Layout layout) {
    auto* cell = new PlayerListCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(layout));
}

bool PlayerListCell::init(Layout layout) {
    if (!GxNode::init()) {
        return false;
    }
    setContentSize(gx::GxSize(Parts::kRowWidth, Parts::kRowHeight));
    if (auto* background =
            CommonUtils::addStretched(this, "xuan_guan_bei_jing.png", gx::GxPoint(46.0f, 47.5f),
                                      gx::GxSize(692.0f, 108.0f), gx::GxPoint(0.0f, 2.0f))) {
        // With the anchor at the bottom left, the background spans y 2 to 110 in the row.
        background->setAnchorPoint(gx::GxPointZero);
    }
    // Avatar id 0 keeps the head hidden until setPlayer supplies a real one.
    m_head = Parts::addHead(this, 0, gx::GxPoint(64.0f, 54.0f));
    const bool stranger = layout == kStrangerRow;
    // Both plates start at x 150 (291.5 - 141.5 and 286.5 - 136.5), so the strangers' extra 10
    // points lie on the right.
    CommonUtils::addStretched(this, "ji_ce_pei_zhi_huang_qu.png", gx::GxPoint(30.0f, 10.0f),
                              gx::GxSize(stranger ? 283.0f : 273.0f, 46.0f),
                              gx::GxPoint(stranger ? 291.5f : 286.5f, 72.0f));
    if (gx::GxSprite* badge = gx::GxSprite::create("hao_you_lei_deng_ji.png")) {
        badge->setPosition(gx::GxPoint(157.0f, 72.0f));
        addChild(badge);
    }
    const gx::GxSize shortBox(85.0f, 40.0f);
    Parts::addText(this, "战力：", Parts::kListFont, kTextSize, shortBox, gx::kGxTextAlignmentCenter,
                   Parts::kCaptionColour, gx::GxPoint(170.0f, 30.0f));
    // Both kinds of name start at x 193: the stranger's line is anchored there, and the 220-wide
    // box centred on 303 begins at 303 - 110. Only the boxed name has a width limit.
    if (stranger) {
        m_name = Parts::addNameLine(this, "", kTextSize, gx::GxPoint(193.0f, 71.0f), &m_nameShadow);
    } else {
        m_name = Parts::addShadowed(this, "", Parts::kListFont, kTextSize, gx::GxSize(220.0f, 40.0f),
                                    gx::kGxTextAlignmentLeft, Parts::kWhite, gx::GxPoint(303.0f, 72.0f),
                                    gx::GxPoint(303.0f, 70.0f), &m_nameShadow);
    }
    // Shares the badge's centre and is added after it, so the number is drawn on top.
    m_level = Parts::addText(this, "", Parts::kListFont, kTextSize, shortBox, gx::kGxTextAlignmentCenter,
                             Parts::kWhite, gx::GxPoint(157.0f, 72.0f));
    m_power = Parts::addText(this, "", Parts::kListFont, kTextSize, gx::GxSize(150.0f, 40.0f),
                             gx::kGxTextAlignmentLeft, Parts::kValueColour, gx::GxPoint(280.0f, 30.0f));
    m_lastLogin =
        Parts::addText(this, "", Parts::kListFont, kTextSize, gx::GxSize(230.0f, 40.0f),
                       gx::kGxTextAlignmentRight, Parts::kLastLoginColour, gx::GxPoint(560.0f, 30.0f));
    return true;
}

void PlayerListCell::setPlayer(const OtherPlayerInfo& player) {
    m_playerId = player.getId();
    Parts::showHead(m_head, player.getAvatarId());
    // The shadow is a separate label, so both must be given the same text or the old name would
    // show behind the new one.
    Parts::showText(m_nameShadow, player.getName());
    Parts::showText(m_name, player.getName());
    setNumber(m_level, player.getLevel());
    setNumber(m_power, player.getBattlePower());
    // The member string is refilled in place, so its buffer can serve one player after another.
    m_lastLoginText.assign(kLastLoginCaption);
    m_lastLoginText += player.getLastOnlineText();
    m_lastLogin->setString(m_lastLoginText.c_str());
}
