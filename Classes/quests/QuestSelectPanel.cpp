/*
 * Builds one explore panel from pictures, labels and a button, and keeps its time texts current.
 * init fixes the button's touch priority, creates the nodes through initUI and ends in the
 * subclass's applyStyle. Between onEnter and onExit, a one-second schedule and the free-state
 * notification both lead to updateFreeInfo, which reads QuestManager and the server's clock.
 * updatePool refills the prize row on request, and openDrawWindow passes the panel's kind to the
 * window it opens.
 */
#include "Classes/quests/QuestSelectPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/quests/QuestManager.h"
#include "Classes/quests/QuestTextFreeCount.h"
#include "Classes/quests/QuestTextFreeTime.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayer.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr const char* kFont = "FZDaHei-B02S";
// One below the largest 32-bit int, which puts the badge above avatar children of lower order.
constexpr int kBadgeZ = 2147483646;

// Centres the text both ways in a fixed box, so the renewal text keeps its place when its length
// changes.
gx::GxLabelTTF* boxed(const char* text, float size, const gx::GxSize& box) {
    return gx::GxLabelTTF::create(text, kFont, size, box, gx::kGxTextAlignmentCenter,
                                  gx::kGxVerticalTextAlignmentCenter);
}

}  // namespace

bool QuestSelectPanel::init(gx::GxObject*, int priority) {
    if (!GxNode::init()) {
        return false;
    }
    // Needed before initUI, which gives this priority to the enter button.
    m_buttonPriority = CommonUtils::priorityBefore(priority, 1);
    initUI();
    return true;
}

void QuestSelectPanel::initUI() {
    m_contentLayer = gx::GxLayer::create();
    addChild(m_contentLayer);
    m_frameSprite = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame("tan_suo_kuang_bei.png"));
    // The whole layout is measured from this first picture. setPictures later swaps the frame
    // without placing anything again, so a frame of another size would not match the positions.
    const gx::GxSize size = m_frameSprite->getContentSize();
    const float w = size.width;
    const float h = size.height;
    m_frameSprite->setPosition(gx::GxPoint(w / 2.0f, h / 2.0f));
    m_contentLayer->addChild(m_frameSprite);
    gx::GxSprite* band =
        gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame("tan_suo_kuang_bei_1.png"));
    band->setPosition(gx::GxPoint(w / 2.0f, h - 50.0f));
    m_contentLayer->addChild(band);
    m_titleSprite =
        gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame("tan_suo_meng_jiang_zi.png"));
    m_titleSprite->setPosition(gx::GxPoint(w / 2.0f, h - 42.0f));
    m_contentLayer->addChild(m_titleSprite, 2);

    m_freeInfoNode = gx::GxNode::create();
    m_freeInfoNode->setPosition(gx::GxPoint(w / 2.0f, h - 100.0f));
    // Scales the three labels of the strip together, as they are its children.
    m_freeInfoNode->setScale(1.2f);
    m_contentLayer->addChild(m_freeInfoNode, 2);
    m_freeCountLabel = QuestTextFreeCount::create();
    m_freeCountLabel->setVisible(false);
    m_freeInfoNode->addChild(m_freeCountLabel);
    m_freeTimeLabel = QuestTextFreeTime::create();
    m_freeTimeLabel->setVisible(false);
    m_freeInfoNode->addChild(m_freeTimeLabel);
    // Unlike the count and time labels, this one starts visible; showFreeState is handed all three
    // and settles what the strip shows.
    m_freeDayLabel = gx::GxLabelTTF::create("一日后免费", kFont, 20.0f);
    m_freeInfoNode->addChild(m_freeDayLabel);

    m_subtitleSprite =
        gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame("tan_suo_zui_xin_zi.png"));
    m_subtitleSprite->setPosition(gx::GxPoint(w / 2.0f, h - 150.0f));
    m_contentLayer->addChild(m_subtitleSprite);
    gx::GxLabelTTF* heading = boxed("下期更新", 28.0f, gx::GxSize(200.0f, 35.0f));
    heading->setPosition(gx::GxPoint(w / 2.0f, 148.0f));
    m_contentLayer->addChild(heading);
    m_updateLabel = boxed("更新时间", 28.0f, gx::GxSize(200.0f, 35.0f));
    m_updateLabel->setPosition(gx::GxPoint(w / 2.0f, 117.0f));
    m_contentLayer->addChild(m_updateLabel);
    // Holds nothing but the prizes, so updatePool can clear it without touching the rest of the
    // panel.
    m_poolNode = gx::GxNode::create();
    m_poolNode->setPositionX(-13.0f);
    m_contentLayer->addChild(m_poolNode);

    auto* enter = gx::extension::GxControlButton::create(
        gx::extension::GxScale9Sprite::create("tan_suo_kuang_an_niu.png"));
    enter->setBackgroundSpriteForState(gx::extension::GxScale9Sprite::create("tan_suo_kuang_an_niu_down.png"),
                                       gx::extension::GxControlStateHighlighted);
    enter->setPreferredSize(gx::GxSize(182.0f, 64.0f));
    enter->setZoomOnTouchDown(false);
    enter->setTouchPriority(m_buttonPriority);
    enter->setPosition(gx::GxPoint(w / 2.0f, 50.0f));
    enter->addTargetWithActionForControlEvents(this, gxSelector(&QuestSelectPanel::onEnterClicked),
                                               gx::extension::GxControlEventTouchUpInside);
    m_contentLayer->addChild(enter);
    // A sibling of the button rather than its child; order 10 keeps the caption above both button
    // backgrounds.
    gx::GxLabelTTF* caption = boxed("进入", 30.0f, gx::GxSize(80.0f, 35.0f));
    caption->setColor(gx::gxColor3B{255, 220, 117});
    caption->setPosition(gx::GxPoint(w / 2.0f, 50.0f));
    m_contentLayer->addChild(caption, 10);
    // Comes last because a subclass may call setPictures and updatePool from it, and these use the
    // sprites and the pool node made above.
    applyStyle();
}

// A null subtitle keeps the picture chosen in initUI; the frame and the title are replaced on each
// call.
void QuestSelectPanel::setPictures(const char* frame, const char* title, const char* subtitle) {
    m_frameSprite->setDisplayFrame(CommonUtils::getSpriteFrame(frame));
    m_titleSprite->setDisplayFrame(CommonUtils::getSpriteFrame(title));
    if (subtitle) {
        m_subtitleSprite->setDisplayFrame(CommonUtils::getSpriteFrame(subtitle));
    }
}

// Does not set m_questType: the strip and the draw window follow that field, so a subclass has to
// set it as well.
void QuestSelectPanel::updatePool(QuestType type) {
    m_poolNode->removeAllChildren();
    const QuestInfo* info = QuestManager::getInstance()->getQuestInfo(type);
    // A copy, because the partition reorders it and the record is shared with the other readers of
    // QuestManager.
    std::vector<QuestPoolItem> pool = info ? info->pool : std::vector<QuestPoolItem>();
    std::stable_partition(pool.begin(), pool.end(),
                          [](const QuestPoolItem& item) { return item.highlighted; });
    for (size_t i = 0; i < std::min<size_t>(pool.size(), 3); ++i) {
        CItemAvatar* avatar =
            CItemAvatar::create(pool[i].itemId, -1, true, false, CItemAvatar::kDefaultPriority);
        // The avatars stand at x 62, 142 and 222 inside the pool node, which is itself shifted by
        // -13, so at 49, 129 and 209 in the panel.
        avatar->setPosition(gx::GxPoint(62.0f + 80.0f * static_cast<float>(i), 228.0f));
        avatar->setScale(0.85f);
        avatar->setCount(pool[i].count);
        m_poolNode->addChild(avatar);
        if (pool[i].highlighted) {
            gx::GxSprite* badge =
                gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame("tan_suo_xin_zi.png"));
            const gx::GxSize badgeSize = badge->getContentSize();
            const gx::GxSize avatarSize = avatar->getContentSize();
            // For an avatar of 90 by 90 and a badge of 30 by 20 this gives x = 30 - 90 + 1 = -59
            // and y = 90 - 20 - 1 = 69.
            badge->setPosition(gx::GxPoint(badgeSize.width - avatarSize.width + 1.0f,
                                           avatarSize.height - badgeSize.height - 1.0f));
            // As the avatar's child the badge shares its 0.85 scale and goes with it when the pool
            // is cleared.
            avatar->addChild(badge, kBadgeZ);
        }
    }
}

// Picks the largest unit that fits and rounds down: 90000 seconds read "1天后", 86399 read "23小时后".
std::string QuestSelectPanel::renewalText(int64_t seconds) {
    // An update time that has passed, or is still 0, gives a negative difference and reads "0秒后".
    const int64_t s = std::max<int64_t>(seconds, 0);
    if (s >= 86400) {
        return int64ToString(s / 86400) + "天后";
    }
    if (s >= 3600) {
        return int64ToString(s / 3600) + "小时后";
    }
    if (s >= 60) {
        return int64ToString(s / 60) + "分钟后";
    }
    return int64ToString(s) + "秒后";
}

// Works from the clock and not from the elapsed time, so a late or extra call cannot make the
// countdown drift.
void QuestSelectPanel::updateFreeInfo(float) {
    QuestTextFreeCount::showFreeState(m_questType, m_freeCountLabel, m_freeTimeLabel, m_freeDayLabel);
    const int64_t now = DB_User::getInstance()->getServerTime();
    m_updateLabel->setString(renewalText(QuestManager::getInstance()->getUpdateTime() - now).c_str());
}

// The kind sent along is not compared: a change of another kind only makes this panel read its own
// state again.
void QuestSelectPanel::onFreeInfoChanged(gx::GxObject*) {
    updateFreeInfo();
}

// Registers on each entry and not once in init, to pair with onExit; a panel that leaves and
// returns is therefore not registered twice.
void QuestSelectPanel::onEnter() {
    GxNode::onEnter();
    gx::GxNotificationCenter::sharedNotificationCenter()->addObserver(
        this, gxSelector(&QuestSelectPanel::onFreeInfoChanged), QuestManager::kFreeInfoChanged, nullptr);
    schedule(gxSelector(&QuestSelectPanel::updateFreeInfo), 1.0f);
}

// Undoes both registrations of onEnter, so neither the notification centre nor the schedule calls
// a panel that has left the stage.
void QuestSelectPanel::onExit() {
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    unscheduleAllSelectors();
    GxNode::onExit();
}

// The kind travels as the only element of an array, so a window's factory has to read it from
// there. The factory is a plain function pointer, which a capturing lambda cannot be.
void QuestSelectPanel::openDrawWindow(gx::GxLayer* (*factory)(gx::GxObject*, int)) {
    WindowManager::getInstance()->pushWindow(factory, gx::makeArray(gx::GxInteger::create(m_questType)));
}
