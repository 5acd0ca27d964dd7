/*
 * Shows a countdown value beside its caption, both styled by QuestTextFreeCount's label builders;
 * setTime rewrites the value alone.
 */
#include "Classes/quests/QuestTextFreeTime.h"

#include "Classes/base/TextUtils.h"
#include "Classes/quests/QuestTextFreeCount.h"
#include "engine/labels/GxLabelTTF.h"

QuestTextFreeTime* QuestTextFreeTime::create() {
    auto* node = new QuestTextFreeTime();
    return gx::gxAutoreleaseIfInit(node, node->init());
}

bool QuestTextFreeTime::init() {
    if (!GxNode::init()) {
        return false;
    }
    m_valueLabel = QuestTextFreeCount::valueLabel("00:00:00");
    // Placed by the width of "00:00:00": 90 points would put the centre at 5 - 45 = -40. setTime
    // keeps that centre, so longer hours spread to both sides.
    m_valueLabel->setPosition(gx::GxPoint(5.0f - m_valueLabel->getContentSize().width / 2.0f, 0.0f));
    addChild(m_valueLabel);
    m_captionLabel = QuestTextFreeCount::captionLabel("后免费");
    m_captionLabel->setPosition(gx::GxPoint(m_captionLabel->getContentSize().width / 2.0f + 10.0f, 0.0f));
    addChild(m_captionLabel);
    return true;
}

void QuestTextFreeTime::setTime(int seconds) {
    // Not the time of day: a wait past a day keeps its whole hours.
    m_valueLabel->setString(formatCountdown(seconds).c_str());
}
