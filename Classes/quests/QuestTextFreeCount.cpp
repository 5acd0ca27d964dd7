/*
 * Draws the caption and the "left/allowed" value of a free-draw counter, and decides which of the
 * strip's three labels applies. init builds the two child labels, and setCount later changes the
 * value. showFreeState reads the kind's record and the server's clock, then shows the counter, the
 * countdown node or the plain day label it was handed.
 */
#include "Classes/quests/QuestTextFreeCount.h"

#include <string>

#include <algorithm>
#include <cstdint>

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/quests/QuestManager.h"
#include "Classes/quests/QuestTextFreeTime.h"
#include "Classes/shell/GameConstants.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/textures/GxTexture2D.h"

namespace {

constexpr const char* kFont = "Arial-BoldMT";
constexpr float kFontSize = 20.0f;

}  // namespace

gx::GxLabelTTF* QuestTextFreeCount::valueLabel(const char* text) {
    gx::gxFontDefinition font;
    font.m_fontName = kFont;
    font.m_fontSize = static_cast<int>(kFontSize);
    font.m_alignment = gx::kGxTextAlignmentLeft;
    font.m_vertAlignment = gx::kGxVerticalTextAlignmentCenter;
    font.m_fontFillColor = gx::gxColor3B{254, 207, 84};
    font.m_shadow.m_shadowEnabled = true;
    font.m_shadow.m_shadowOffset = gx::GxSize(0.0f, -1.0f);
    font.m_shadow.m_shadowBlur = 1.0f;
    font.m_shadow.m_shadowOpacity = 1.0f;
    return gx::GxLabelTTF::createWithFontDefinition(text, font);
}

gx::GxLabelTTF* QuestTextFreeCount::captionLabel(const char* text) {
    return gx::GxLabelTTF::create(text, kFont, kFontSize);
}

QuestTextFreeCount* QuestTextFreeCount::create() {
    auto* node = new QuestTextFreeCount();
    return gx::gxAutoreleaseIfInit(node, node->init());
}

bool QuestTextFreeCount::init() {
    if (!GxNode::init()) {
        return false;
    }
    // Labels are centred on their positions: the caption ends at x 8 and the value starts at x 16, as wide
    // as their first texts.
    m_captionLabel = captionLabel("免费次数");
    // A caption 80 points wide is centred at 8 - 40 = -32 and so spans x -72 to 8.
    m_captionLabel->setPosition(gx::GxPoint(8.0f - m_captionLabel->getContentSize().width / 2.0f, 0.0f));
    addChild(m_captionLabel);
    m_valueLabel = valueLabel("0/0");
    m_valueLabel->setPosition(gx::GxPoint(m_valueLabel->getContentSize().width / 2.0f + 16.0f, 0.0f));
    addChild(m_valueLabel);
    return true;
}

// The position is not recomputed: a text wider than "0/0" grows equally to both sides of the
// centre set in init.
void QuestTextFreeCount::setCount(int remaining, int max) {
    m_valueLabel->setString((intToString(remaining) + "/" + intToString(max)).c_str());
}

bool QuestTextFreeCount::showFreeState(QuestType type, QuestTextFreeCount* count, QuestTextFreeTime* time,
                                       gx::GxLabelTTF* days) {
    // Hidden first, so that a label left from an earlier call disappears and each branch shows
    // just its own.
    time->setVisible(false);
    count->setVisible(false);
    days->setVisible(false);
    const QuestInfo* info = QuestManager::getInstance()->getQuestInfo(type);
    if (!info || !QuestManager::getInstance()->hasFreeCount(type)) {
        // Without a record index 0 is used. freeWaitDays indexes NUMERAL_TEXT directly, so it has
        // to stay inside that table.
        days->setString((std::string(NUMERAL_TEXT[info ? info->freeWaitDays : 0]) + "日后免费").c_str());
        days->setVisible(true);
        return false;
    }
    // In seconds: 60 shows the countdown, while 0 or a time already past falls through to the free
    // draw.
    const int64_t wait = info->nextFreeTime - DB_User::getInstance()->getServerTime();
    if (wait >= 1) {
        // Capped before the narrowing, so that a very distant time cannot wrap to a negative int.
        time->setTime(static_cast<int>(std::min<int64_t>(wait, INT32_MAX)));
        time->setVisible(true);
        return false;
    }
    // With freeMax 3 and freeUsed 1 the counter reads "2/3".
    count->setCount(info->freeMax - info->freeUsed, info->freeMax);
    count->setVisible(true);
    return true;
}
