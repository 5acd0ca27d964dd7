/*
 * Builds and runs the window of the month's sign-in rewards. On opening it copies EveryDay's list
 * and counters into members, works out which entry is today's and lays out a scrolling grid with
 * one button per entry. A tap on today's button sends a claim under a touch lock; the answer
 * arrives as a notification, passes through a card reveal when the item is a general card, and
 * ends in the receipt window, whose callback redraws today's cell. The lock, the pending flag and
 * the claim's observer are shared by these steps, so a change to one step must keep all three
 * settled.
 */
#include "Classes/quests/CLayerEverydaySignIn.h"

#include <algorithm>
#include <climits>
#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CItem.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/ItemTable.h"
#include "Classes/quests/CLayerCoverSignIn.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ScreenDoors.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CLayerReceiveItemWindow.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxRotateTo.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxScrollView.h"

namespace {

const gx::GxSize kViewSize(620.0f, 390.0f);
const gx::GxSize kCellSize(122.0f, 119.0f);
const gx::GxPoint kCellCentre(61.0f, 59.5f);
const gx::GxPoint kTickPosition(80.0f, 45.0f);
// Stacking inside a cell: today's frame at 0, the glow and rays at 1 and 2, the reward at 10, the
// VIP marks at 11 and 12, then the overlay at 20 and the tick at 30. A new part needs a z that
// fits between these.
constexpr int kRewardZ = 10;
constexpr int kOverlayZ = 20;
constexpr int kTickZ = 30;
// Above every window and pop-up of the scene.
constexpr int kRevealZ = 2147483646;
constexpr const char* kFont = "FZDaHei-B02S";
constexpr const char* kYellowFrame = "qian_dao_huang_se_kuang.png";
constexpr const char* kPurpleFrame = "qian_dao_zi_se_kuang.png";
constexpr const char* kRechargeSuccess = "SYSTEM_RECHARGE_SUCCESS";

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

// The text is centred in a box 40 points high and of the given width, so a label whose string
// changes later, as the counter's does, stays centred without being moved.
gx::GxLabelTTF* boxLabel(gx::GxNode* parent, const std::string& text, float size, float width,
                         const gx::gxColor3B& colour, const gx::GxPoint& position) {
    gx::GxLabelTTF* label =
        gx::GxLabelTTF::create(text.c_str(), kFont, size, gx::GxSize(width, 40.0f),
                               gx::kGxTextAlignmentCenter, gx::kGxVerticalTextAlignmentCenter);
    label->setColor(colour);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// Returns null, with nothing added, when there is no sprite for the picture; callers that go on to
// scale, turn or fade the sprite check for that first.
gx::GxSprite* addSprite(gx::GxNode* parent, const char* picture, const gx::GxPoint& position, int z) {
    gx::GxSprite* sprite = gx::GxSprite::create(picture);
    if (sprite) {
        sprite->setPosition(position);
        parent->addChild(sprite, z);
    }
    return sprite;
}

gx::extension::GxControlButton* closeButton(int priority) {
    auto* button = gx::extension::GxControlButton::create(
        gx::extension::GxScale9Sprite::create("xin_zhan_dou_guan_bi_an.png"));
    button->setBackgroundSpriteForState(
        gx::extension::GxScale9Sprite::create("xin_zhan_dou_guan_bi_an_down.png"),
        gx::extension::GxControlStateHighlighted);
    button->setPreferredSize(gx::GxSize(65.0f, 65.0f));
    button->setZoomOnTouchDown(false);
    button->setTouchPriority(priority);
    return button;
}

}  // namespace

gx::GxLayer* CLayerEverydaySignIn::create(gx::GxObject*, int touchPriority) {
    auto* window = new CLayerEverydaySignIn();
    return gx::gxAutoreleaseIfInit(window, window->initWithPriority(touchPriority));
}

bool CLayerEverydaySignIn::initWithPriority(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_childPriority = CommonUtils::priorityBefore(touchPriority, 2);
    const EveryDay* everyDay = DB_User::getInstance()->getEveryDay();
    m_itemList = everyDay->getItemList();
    m_signedDays = everyDay->getSignedDays();
    m_receivedToday = everyDay->getReceivedToday();
    m_vipLevel = DB_User::getInstance()->getVipLevel();
    const int count = static_cast<int>(m_itemList.size());
    // Once something was received today, m_signedDays already includes today. With 4 days signed
    // and nothing received, today is index 4, the fifth entry; with 5 signed and 1 received, 5 - 1
    // gives index 4 again.
    m_todayIndex = std::max(m_receivedToday > 0 ? m_signedDays - 1 : m_signedDays, 0);
    // Taken before the index may be reset to -1: with 30 entries and an index of 31 this gives 30,
    // so every cell is still ticked though none is today's.
    m_doneCount = std::min(m_todayIndex, count);
    // Counters past the list's end (or an empty list) leave no cell for today: nothing can be claimed.
    if (m_todayIndex >= count) {
        m_todayIndex = -1;
    } else {
        m_todayItem = m_itemList[static_cast<size_t>(m_todayIndex)];
    }
    buildLayout();
    CAudio::getInstance()->playEffect("popup_window");
    return true;
}

void CLayerEverydaySignIn::buildLayout() {
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 204}, DESIGN_SIZE.width, DESIGN_SIZE.height),
             -2);
    m_mainNode = gx::GxNode::create();
    m_mainNode->setPosition(DESIGN_CENTER);
    addChild(m_mainNode);

    CommonUtils::addStretched(m_mainNode, "qian_dao_bei_jing.png", gx::GxPoint(340.0f, 30.0f),
                              gx::GxSize(688.0f, 536.0f), gx::GxPoint(0.0f, -40.0f));
    CommonUtils::addStretched(m_mainNode, "qian_dao_huang_bei_jing.png", gx::GxPoint(10.0f, 10.0f),
                              gx::GxSize(630.0f, 405.0f), gx::GxPoint(0.0f, -87.5f));
    if (auto* bar = gx::extension::GxScale9Sprite::create("wu_jiang_xin_zhong_bei_2.png")) {
        bar->setPreferredSize(gx::GxSize(619.0f, 46.0f));
        bar->setPosition(gx::GxPoint(0.0f, 181.0f));
        m_mainNode->addChild(bar);
    }
    addSprite(m_mainNode, "wu_jiang_xin_xiao_hua_wen_1.png", gx::GxPoint(130.0f, 181.0f), 0);
    addSprite(m_mainNode, "wu_jiang_xin_xiao_hua_wen.png", gx::GxPoint(-130.0f, 181.0f), 0);

    // The month of the server's calendar (UTC+8).
    const int month = TimeManager::toServerFields(DB_User::getInstance()->getServerTime()).month;
    m_title = boxLabel(m_mainNode, intToString(month) + "月签到奖励", 28.0f, 200.0f,
                       gx::gxColor3B{252, 208, 35}, gx::GxPoint(0.0f, 181.0f));
    boxLabel(m_mainNode, "本月已累计签到       次", 22.0f, 300.0f, gx::gxColor3B{237, 204, 119},
             gx::GxPoint(0.0f, 136.0f));
    m_counter = boxLabel(m_mainNode, intToString(m_signedDays), 22.0f, 100.0f, gx::gxColor3B{255, 255, 255},
                         gx::GxPoint(70.0f, 136.0f));

    buildCalendar();

    m_closeButton = closeButton(m_childPriority);
    m_closeButton->setPosition(gx::GxPoint(346.5f, 202.5f));
    m_closeButton->addTargetWithActionForControlEvents(this, gxSelector(&CLayerEverydaySignIn::onClose),
                                                       gx::extension::GxControlEventTouchUpInside);
    m_mainNode->addChild(m_closeButton);

    m_mainNode->setScale(0.001f);
    m_mainNode->runAction(gx::GxScaleTo::create(0.15f, 1.0f));
}

// Fills the scroll view row by row from the top. Every entry gets a button with its index as tag,
// which onDaySelected compares with m_todayIndex; the same index finds it in m_dayButtons. An
// empty list gives no rows and no buttons.
void CLayerEverydaySignIn::buildCalendar() {
    m_calendar = gx::extension::GxScrollView::create(kViewSize);
    m_calendar->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    m_calendar->setTouchPriority(CommonUtils::priorityBefore(m_touchPriority, 100));
    m_calendar->setPosition(gx::GxPoint(-307.5f, -282.0f));
    m_mainNode->addChild(m_calendar);

    const int count = static_cast<int>(m_itemList.size());
    // Rounds up so that a last, partly filled row counts: 31 entries give 35 / 5 = 7 rows and a
    // content height of 840, while 30 give 34 / 5 = 6.
    const int rows = (count + kPerRow - 1) / kPerRow;
    const float height = static_cast<float>(rows) * kRowHeight;
    m_calendar->setContentSize(gx::GxSize(kViewSize.width, height));
    // Ahead of the cells' own priority, so a reward that takes touches gets them before the button
    // under it.
    const int rewardPriority = CommonUtils::priorityBefore(m_touchPriority, 12);
    for (int i = 0; i < count; ++i) {
        const EveryDayItem& item = m_itemList[static_cast<size_t>(i)];
        auto* cell = gx::extension::GxControlButton::create(
            gx::extension::GxScale9Sprite::create("qian_dao_bai_se_kuang.png"));
        cell->setPreferredSize(kCellSize);
        cell->setZoomOnTouchDown(false);
        cell->setTouchPriority(m_childPriority);
        cell->setTag(i);
        cell->addTargetWithActionForControlEvents(this, gxSelector(&CLayerEverydaySignIn::onDaySelected),
                                                  gx::extension::GxControlEventTouchUpInside);
        // The button is centred on its position; the grid places its lower left corner.
        cell->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
        // y runs upwards, so rows are counted down from the content height. At a height of 840,
        // entry 8 is column 3 of row 1: x is 3 * 123 = 369 and y is 840 - 121 - 120 = 599.
        cell->setPosition(gx::GxPoint(static_cast<float>(i % kPerRow) * kCellWidth,
                                      height - 121.0f - static_cast<float>(i / kPerRow) * kRowHeight));
        m_calendar->addChild(cell);
        m_dayButtons.push_back(cell);

        // Today's reward is left to addTodayParts, which puts it under a node of its own so that
        // refreshToday can swap it.
        if (i != m_todayIndex) {
            CItemAvatar* reward = CItemAvatar::create(item.itemId, item.count, true, false, rewardPriority);
            reward->setPosition(kCellCentre);
            cell->addChild(reward, kRewardZ);
        }
        if (item.highlight == 1) {
            if (gx::GxSprite* glow = addSprite(cell, "wu_jiang_flash.png", kCellCentre, 1)) {
                glow->setScale(0.35f);
                glow->runAction(gx::GxRepeatForever::create(gx::GxRotateTo::create(8.0f, 720.0f)));
            }
            if (gx::GxSprite* rays = addSprite(cell, "wu_jiang_chu_guang.png", kCellCentre, 2)) {
                rays->setScale(0.35f);
            }
        }
        if (item.doubleVipLevel > 0) {
            addSprite(cell, "qian_dao_shuang_bei_jing.png", gx::GxPoint(38.0f, 80.0f), 11);
            if (gx::GxSprite* word =
                    addSprite(cell, "qian_dao_shuang_bei_zi.png", gx::GxPoint(44.0f, 105.0f), 12)) {
                word->setRotation(-45.0f);
            }
            const std::string digit = "qian_dao_shuang_zi_" + intToString(item.doubleVipLevel) + ".png";
            if (gx::GxSprite* vip = addSprite(cell, digit.c_str(), gx::GxPoint(18.0f, 97.0f), 12)) {
                vip->setRotation(-45.0f);
                vip->setAnchorPoint(gx::GxPoint(1.0f, 1.0f));
            }
        }
        if (i < m_doneCount) {
            addSprite(cell, "qian_dao_tou_ming_kuang.png", kCellCentre, kOverlayZ);
            addSprite(cell, "qian_dao_dui_gou.png", kTickPosition, kTickZ);
        }
        if (i == m_todayIndex) {
            addTodayParts(cell);
        }
    }
    // Shows the top rows first: the offset is that of the content's lower left corner, so a height
    // of 840 in a view of 390 needs 390 - 840 = -450.
    m_calendar->setContentOffset(gx::GxPoint(0.0f, kViewSize.height - height), false);
}

// Builds the parts of today's cell that can change while the window is open, each reachable
// through a member. refreshToday relies on m_frameNode to tell whether this has run.
void CLayerEverydaySignIn::addTodayParts(gx::extension::GxControlButton* cell) {
    m_frameNode = gx::GxNode::create();
    m_frameNode->setPosition(kCellCentre);
    cell->addChild(m_frameNode, 0);
    // With nothing received the whole reward is open. With 1 received on a doubled day the second
    // part is left, whatever the VIP level; a finished day keeps an empty frame node.
    if (m_receivedToday == 0) {
        showTodayFrame(kYellowFrame);
    } else if (m_receivedToday == 1 && m_todayItem.doubleVipLevel > 0) {
        showTodayFrame(kPurpleFrame);
    }

    m_rewardNode = gx::GxNode::create();
    m_rewardNode->setPosition(kCellCentre);
    cell->addChild(m_rewardNode, kRewardZ);
    // A claimable cell's reward lets the tap through to the button.
    const bool done = todayFullyClaimed();
    m_rewardAvatar = CItemAvatar::create(m_todayItem.itemId, m_todayItem.count, done, false,
                                         CommonUtils::priorityBefore(m_touchPriority, 12));
    m_rewardNode->addChild(m_rewardAvatar);

    // Made even when they are not needed yet and only hidden, so a claim can fade them in later.
    m_overlay = addSprite(cell, "qian_dao_tou_ming_kuang.png", kCellCentre, kOverlayZ);
    m_tick = addSprite(cell, "qian_dao_dui_gou.png", kTickPosition, kTickZ);
    for (gx::GxSprite* part : {m_overlay, m_tick}) {
        if (part) {
            part->setVisible(done);
        }
    }
}

void CLayerEverydaySignIn::showTodayFrame(const char* picture) {
    // The node holds one frame at a time. m_frame may point at the child removed here, so it is
    // set again at once, to null when the picture is missing.
    m_frameNode->removeAllChildren();
    m_frame = addSprite(m_frameNode, picture, gx::GxPoint(), 0);
}

// With 2 received the day is finished. With 1 received, a day without a double level is finished
// too, while a day marked for level 2 still has its second part.
bool CLayerEverydaySignIn::todayFullyClaimed() const {
    return m_receivedToday == 2 || (m_receivedToday == 1 && m_todayItem.doubleVipLevel == 0);
}

bool CLayerEverydaySignIn::earnsDouble() const {
    return EveryDay::earnsDouble(m_todayItem, m_vipLevel);
}

gx::extension::GxControlButton* CLayerEverydaySignIn::getDayButton(int index) const {
    return index >= 0 && index < static_cast<int>(m_dayButtons.size())
               ? m_dayButtons[static_cast<size_t>(index)]
               : nullptr;
}

void CLayerEverydaySignIn::onEnter() {
    GxLayer::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    m_registered = true;
    notifications()->addObserver(this, gxSelector(&CLayerEverydaySignIn::onRechargeSuccess), kRechargeSuccess,
                                 nullptr);
}

void CLayerEverydaySignIn::onExit() {
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    // This also takes away a claim's observer, so a reward that comes after the window has left
    // opens no receipt.
    notifications()->removeAllObservers(this);
    m_cardCloser = nullptr;
    // A claim whose reply is still to come gives the lock back with it.
    if (!m_claimPending) {
        giveLockBack();
    }
    GxLayer::onExit();
}

bool CLayerEverydaySignIn::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

// Only today's cell reacts, and not while a claim is on its way or the lock is held, so a second
// tap can't send a second claim. With a double level of 3 and 1 received, VIP 3 claims the second
// part and VIP 2 gets the dialog; without a double level the tap does nothing.
void CLayerEverydaySignIn::onDaySelected(gx::GxObject* sender, unsigned int) {
    auto* cell = dynamic_cast<gx::extension::GxControlButton*>(sender);
    if (!cell || m_todayIndex < 0 || cell->getTag() != m_todayIndex || m_claimPending || m_lockHeld) {
        return;
    }
    const int v = m_todayItem.doubleVipLevel;
    if (m_receivedToday == 0 || (m_receivedToday == 1 && v >= 1 && m_vipLevel >= v)) {
        sendRequest();
    } else if (m_receivedToday == 1 && v >= 1) {
        const std::string message =
            "当日奖励已领取。升级至VIP" + intToString(v) + "可领取双倍奖励，是否充值？#充值提示";
        WindowManager::getInstance()->pushWindow(
            &CLayerConfirmationDialog::create,
            gx::makeArray(
                gx::GxString::create(message),
                gx::GxCallFunc::create(this, gxSelector(&CLayerEverydaySignIn::onRechargeConfirmed))));
    }
}

void CLayerEverydaySignIn::onRechargeConfirmed() {
    WindowManager::getInstance()->showToast("充值功能暂未开放");
}

// Only the level is renewed: the next tap on today's cell is judged by it, and the frame stays as
// it is.
void CLayerEverydaySignIn::onRechargeSuccess(gx::GxObject*) {
    m_vipLevel = DB_User::getInstance()->getVipLevel();
}

// Starts a claim. The answer comes by two ways: the notification carries the reward's text to
// onRewardReceived, while the callbacks here settle the pending flag and, where needed, the lock.
void CLayerEverydaySignIn::sendRequest() {
    notifications()->addObserver(this, gxSelector(&CLayerEverydaySignIn::onRewardReceived),
                                 EveryDay::kRewardReceived, nullptr);
    m_claimPending = true;
    // The reply may come after the window has left: it is held until then, and gives back a lock it no
    // longer has anyone to give it.
    const gx::GxRetainRef self(this);
    DB_User::getInstance()->getEveryDay()->getEveryDayReward(
        [this, self](_CReward) {
            // While the window is running the lock stays on, for onRewardReceived or the reveal to
            // give back. A window that has left has no observer any more, so the lock goes back
            // here.
            m_claimPending = false;
            if (!isRunning()) {
                giveLockBack();
            }
        },
        [this, self] {
            // The failure gave the lock back.
            m_claimPending = false;
            m_lockHeld = false;
            // The next attempt adds its own observer, so the failed one's is taken away.
            notifications()->removeObserver(this, EveryDay::kRewardReceived);
        });
    CommonUtils::lockTouches();
    m_lockHeld = true;
}

// Unlocks once for each lock, however many paths call it: after a reveal onCardShown has given it
// back, and the later call in showReceivedItem does nothing.
void CLayerEverydaySignIn::giveLockBack() {
    if (m_lockHeld) {
        m_lockHeld = false;
        CommonUtils::unlockTouches();
    }
}

// Reads the text as numbers parted by #, the first of them unused: 7#205#3 is 3 of item 205. The
// padding to three numbers keeps the reads in range, and a missing one counts as 0.
void CLayerEverydaySignIn::onRewardReceived(gx::GxObject* rewardText) {
    // A recharge later in the visit still counts: only the claim's observer goes.
    notifications()->removeObserver(this, EveryDay::kRewardReceived);
    auto* text = dynamic_cast<gx::GxString*>(rewardText);
    std::vector<int> numbers = splitToInts(text ? text->getString() : std::string(), "#");
    numbers.resize(std::max<size_t>(numbers.size(), 3), 0);
    const int itemId = numbers[1];
    const int count = numbers[2];

    // The service has counted the claim already.
    const EveryDay* everyDay = DB_User::getInstance()->getEveryDay();
    // Only the copies change here; the cell and the counter keep their look until the receipt's
    // callback runs refreshToday.
    m_signedDays = everyDay->getSignedDays();
    m_receivedToday = everyDay->getReceivedToday();

    const CItem* item = ItemTable::getInstance()->find(itemId);
    if (!item || item->getType() != kItemTypeGeneralCard) {
        showReceivedItem(itemId, count);
        return;
    }
    m_pendingCard = itemId;
    gx::GxObject* handOver =
        gx::GxCallFuncO::create(this, gxSelector(&CLayerEverydaySignIn::onCardShown), nullptr);
    gx::GxLayer* card = ScreenDoors::createNewCardReveal(
        itemId, BagManager::getInstance()->getItemCount(itemId) > 0 ? 1 : 0, handOver, m_touchPriority);
    // Without a reveal no cover would come to be tapped, so the receipt opens now; it also gives
    // back the lock.
    if (!card) {
        showReceivedItem(itemId, 1);
        return;
    }
    GameScene::getInstance()->addPopup(card, kRevealZ, nullptr);
    // Added after the card at the same z. Its taps come to onCoverTapped, which does nothing until
    // the reveal has handed over its closer.
    GameScene::getInstance()->addPopup(
        CLayerCoverSignIn::create(
            m_touchPriority, gx::GxCallFunc::create(this, gxSelector(&CLayerEverydaySignIn::onCoverTapped))),
        kRevealZ, nullptr);
}

void CLayerEverydaySignIn::onCardShown(gx::GxObject* closer) {
    m_cardCloser = dynamic_cast<gx::GxCallFunc*>(closer);
    giveLockBack();
}

void CLayerEverydaySignIn::onCoverTapped() {
    if (!m_cardCloser.get()) {
        return;
    }
    // Moved to a local first: this keeps the callback alive while it runs, and a second tap finds
    // m_cardCloser empty and opens no second receipt.
    const gx::GxRetainRef closer = m_cardCloser;
    m_cardCloser = nullptr;
    static_cast<gx::GxCallFunc*>(closer.get())->execute();
    showReceivedItem(m_pendingCard, 1);
}

// The lock goes first, so that the receipt can be tapped. Item and count travel as one string, 205
// and 3 as 205,3, and refreshToday is passed along as the callback.
void CLayerEverydaySignIn::showReceivedItem(int itemId, int count) {
    giveLockBack();
    WindowManager::getInstance()->pushWindow(
        &CLayerReceiveItemWindow::create,
        gx::makeArray(gx::GxString::create(kReceivedTitle),
                      gx::GxString::create(intToString(itemId) + "," + intToString(count)),
                      gx::GxCallFunc::create(this, gxSelector(&CLayerEverydaySignIn::refreshToday))));
}

// Brings the panel up to date after a claim: the counter in any case, the cell only if there is
// one for today.
void CLayerEverydaySignIn::refreshToday() {
    m_counter->setString(intToString(m_signedDays).c_str());
    if (m_todayIndex < 0 || !m_frameNode) {
        return;
    }
    // The second part is still open. A VIP level too low turns the frame purple; one high enough
    // leaves the frame alone, and the next tap claims.
    if (!todayFullyClaimed()) {
        if (m_receivedToday == 1 && !earnsDouble()) {
            showTodayFrame(kPurpleFrame);
        }
        return;
    }
    m_frameNode->setVisible(false);
    // The avatar of a claimable day lets taps through to the button. Its replacement takes them
    // itself (third argument true) and gets -1 in place of the count.
    m_rewardNode->removeAllChildren();
    m_rewardAvatar = CItemAvatar::create(m_todayItem.itemId, -1, true, false,
                                         CommonUtils::priorityBefore(m_touchPriority, 12));
    m_rewardNode->addChild(m_rewardAvatar);
    if (m_tick) {
        // Shrinks from double size to 0.8 while fading in, then settles at 1: 0.12 + 0.08 = 0.2
        // seconds, as long as the overlay's fade.
        m_tick->setVisible(true);
        m_tick->setOpacity(0);
        m_tick->setScale(2.0f);
        m_tick->runAction(
            gx::makeSequence(gx::makeSpawn(gx::GxScaleTo::create(0.12f, 0.8f), gx::GxFadeIn::create(0.12f)),
                             gx::GxScaleTo::create(0.08f, 1.0f)));
    }
    if (m_overlay) {
        m_overlay->setVisible(true);
        m_overlay->setOpacity(0);
        m_overlay->runAction(gx::GxFadeIn::create(0.2f));
    }
}

void CLayerEverydaySignIn::onClose(gx::GxObject*, unsigned int) {
    CommonUtils::closeWindowIfTop(this);
}
