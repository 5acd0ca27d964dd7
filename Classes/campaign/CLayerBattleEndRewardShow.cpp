/*
 * Turns one reward string into account changes and a timed show. Everything that alters the
 * account happens while the window is initialised: the string is parsed into totals, grants and
 * drops, and then paid out. The show that follows only displays those results. It is a chain in
 * which each step schedules the next, from showLights through showCaption, showPanel and
 * startDrops to the repeating dropStep. That last step clears m_animating and calls finish, and
 * until then touchBegan refuses to close the window.
 */
#include "Classes/campaign/CLayerBattleEndRewardShow.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleScreenAccess.h"
#include "Classes/campaign/BattleEndParts.h"
#include "Classes/campaign/CLayerBattleEndLevelUp.h"
#include "Classes/campaign/CLayerNewEventBattleEnd.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/_ItemInfo.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxBool.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr float kDropInterval = 0.08f;
constexpr float kPanelFontSize = 27.0f;
constexpr gx::gxColor3B kPanelText{165, 78, 0};
const gx::GxSize kPanelBox(150.0f, 35.0f);
const gx::GxPoint kLightAt(480.0f, 432.0f);
// The line of the drops without an icon: under the row, centred on it.
constexpr float kMoreY = 52.0f;
constexpr float kMoreFontSize = 24.0f;
const gx::GxSize kMoreBox(400.0f, 35.0f);
constexpr gx::gxColor3B kMoreText{252, 208, 35};

}  // namespace

CLayerBattleEndRewardShow* CLayerBattleEndRewardShow::create(const std::string& reward,
                                                             gx::GxObject* finishTarget,
                                                             gx::GxCallFuncSelector finish,
                                                             const std::string& annotation, bool credit) {
    auto* window = new CLayerBattleEndRewardShow();
    return gx::gxAutoreleaseIfInit(window,
                                   window->initWithReward(reward, finishTarget, finish, annotation, credit));
}

CLayerBattleEndRewardShow::~CLayerBattleEndRewardShow() {
    // Balances the retain taken in initWithReward.
    gx::gxReleaseNull(m_finishTarget);
}

bool CLayerBattleEndRewardShow::initWithReward(const std::string& reward, gx::GxObject* finishTarget,
                                               gx::GxCallFuncSelector finish, const std::string& annotation,
                                               bool credit) {
    if (!GxLayer::init()) {
        return false;
    }
    m_reward = reward;
    gx::gxAssignRetained(m_finishTarget, finishTarget);
    m_finish = finish;
    m_annotation = annotation;
    // Parsing must come before the payout, because credit() pays from the totals and grants that
    // readRecords fills.
    readRecords();
    const DB_User* user = DB_User::getInstance();
    // The level is taken before the experience is added and again afterwards, since the difference
    // between the two readings is the only sign of a level gain. Without credit nothing is added
    // between them, so no level-up follows.
    m_levelBefore = user->getLevel();
    if (credit) {
        this->credit();
    }
    m_levelAfter = user->getLevel();
    m_levelledUp = m_levelBefore < m_levelAfter;
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    BattleEndParts::addDim(this, 178);
    // Starts the chain of steps; nothing else calls showLights, so the whole show and its finish
    // depend on this line.
    scheduleOnce(gx::gxSelector(&CLayerBattleEndRewardShow::showLights), 0.08f);
    return true;
}

// Sorts the records into totals, grants and drops. For example, "0|20#150|1001#2#5|1001#3" gives
// 150 experience, two grants (1001, 2, 5) and (1001, 3, 0), and a single drop of 1001 with count
// 5.
void CLayerBattleEndRewardShow::readRecords() {
    const std::vector<std::string> records = splitString(m_reward, "|");
    // Where each item id's drop stands, so that a reply of many ids is read in one pass.
    std::unordered_map<int, size_t> dropOf;
    for (size_t i = 1; i < records.size(); ++i) {
        const std::vector<std::string> fields = splitString(records[i], "#");
        int id = 0;
        if (!parseLeadingInt(fields[0], id)) {
            continue;
        }
        // The record is kept whole and uncut, because the event result screen is given its text.
        // Should several come, the last one replaces the earlier ones.
        if (id == kEventRecordKind) {
            m_hasEventRecord = true;
            m_eventRecord = records[i];
            continue;
        }
        const int amount = fields.size() > 1 ? stringToInt(fields[1]) : 0;
        if (id == BagManager::kMoneyId) {
            m_moneyTotal = saturatingSum(m_moneyTotal, amount);
        } else if (id == BagManager::kExpId) {
            m_expTotal = saturatingSum(m_expTotal, amount);
        } else {
            // Grants stay one per record because each carries its own value, while drops are
            // merged by id for display. Merging the grants too would lose the separate values.
            m_grants.push_back({id, amount, fields.size() > 2 ? stringToInt(fields[2]) : 0});
            // emplace stores the index only when the id is new, and that index is the size of
            // m_drops before the push, so it is exactly where the new drop lands. For a known id
            // it leaves the map alone and yields the earlier index.
            const auto [at, fresh] = dropOf.emplace(id, m_drops.size());
            if (fresh) {
                m_drops.push_back({id, amount});
            } else {
                m_drops[at->second].count = saturatingSum(m_drops[at->second].count, amount);
            }
        }
    }
}

void CLayerBattleEndRewardShow::credit() {
    DB_User* user = DB_User::getInstance();
    // Experience and money go in as one sum each, however many records carried them; only the
    // bag's items are paid record by record.
    user->addExp(m_expTotal);
    user->addMoney(m_moneyTotal);
    for (const Grant& grant : m_grants) {
        _ItemInfo reward;
        reward.itemId = grant.itemId;
        reward.count = grant.amount;
        reward.value = grant.value;
        BagManager::getInstance()->grantReward(grant.itemId, reward, kDropSource);
    }
    // One refresh after the last grant serves them all, and it is skipped when nothing went to the
    // bag.
    if (!m_grants.empty()) {
        user->notifyGeneralsRefresh();
    }
}

void CLayerBattleEndRewardShow::showLights(float) {
    gx::GxSprite* light = BattleEndParts::addPicture(this, "wu_jiang_chu_guang.png", kLightAt);
    gx::GxSprite* flash = BattleEndParts::addPicture(this, "wu_jiang_flash.png", kLightAt);
    BattleEndParts::fadeInFromClear(light, 0.16f);
    BattleEndParts::fadeInFromClear(flash, 0.16f);
    BattleEndParts::turnForever(flash);
    // The wait counts from the start of the fades, so the caption comes 0.12 s after their 0.16 s
    // have passed.
    scheduleOnce(gx::gxSelector(&CLayerBattleEndRewardShow::showCaption), 0.28f);
}

void CLayerBattleEndRewardShow::showCaption(float) {
    BattleEndParts::popCaption(
        BattleEndParts::addPicture(this, "sheng_li_wen_zi.png", gx::GxPoint(480.0f, 440.0f), 2));
    scheduleOnce(gx::gxSelector(&CLayerBattleEndRewardShow::showPanel), 0.2f);
}

void CLayerBattleEndRewardShow::showPanel(float) {
    gx::GxSprite* panel =
        BattleEndParts::addPicture(this, "sheng_li_chang_bei_jing.png", gx::GxPoint(473.5f, 251.0f));
    m_panel = panel;
    BattleEndParts::addPicture(panel, "sheng_li_jing_yan.png", gx::GxPoint(233.0f, 42.0f));
    BattleEndParts::addPicture(panel, "sheng_li_jin_bi.png", gx::GxPoint(433.0f, 42.0f));
    // The level shown is the one read after the payout, so it already includes this battle's
    // experience.
    const std::pair<std::string, float> texts[] = {{"LV : " + int64ToString(m_levelAfter), 118.0f},
                                                   {"+" + intToString(m_expTotal), 356.0f},
                                                   {"+" + intToString(m_moneyTotal), 538.0f}};
    for (const auto& [text, x] : texts) {
        // The labels are stored in the order of the array: level, experience, money. Readers of
        // getPanelLabels depend on that order.
        m_panelLabels.push_back(BattleEndParts::addBoxedLabel(panel, text, kPanelFontSize, kPanelBox,
                                                              gx::kGxTextAlignmentLeft, kPanelText,
                                                              gx::GxPoint(x, 42.0f)));
    }
    m_nextDrop = 0;
    scheduleOnce(gx::gxSelector(&CLayerBattleEndRewardShow::startDrops), 0.08f);
}

void CLayerBattleEndRewardShow::startDrops(float) {
    // Changes from one-shot steps to a repeating one, which dropStep itself stops after the last
    // icon.
    schedule(gx::gxSelector(&CLayerBattleEndRewardShow::dropStep), kDropInterval);
}

// Shows one icon per tick and ends the show in the same tick as the last one. With 8 drops, shown
// is 6 and the sixth tick finishes; with no drops the first tick goes straight to the end.
void CLayerBattleEndRewardShow::dropStep(float) {
    const size_t shown = std::min(m_drops.size(), kMostIcons);
    if (m_nextDrop < shown) {
        const Drop& drop = m_drops[m_nextDrop];
        if (CItemAvatar* icon = CItemAvatar::create(drop.itemId, drop.count, true, false, kIconPriority)) {
            // The place follows from the drop's index: index 2 stands at 245 + 118 * 2 = 481.
            icon->setPosition(gx::GxPoint(kFirstIconX + kIconStep * static_cast<float>(m_nextDrop), kIconY));
            icon->setTouchTarget(gx::GxCallFuncO::create(
                this, gx::gxSelector(&CLayerBattleEndRewardShow::onIconTouch), nullptr));
            addChild(icon);
            m_icons.push_back(icon);
        }
        // Advances even when no icon could be made, leaving a gap in the row; otherwise the same
        // drop would be tried on every tick and the show would not end.
        ++m_nextDrop;
    }
    if (m_nextDrop >= shown) {
        showUnshownCount();
        unschedule(gx::gxSelector(&CLayerBattleEndRewardShow::dropStep));
        m_animating = false;
        finish();
    }
}

void CLayerBattleEndRewardShow::showUnshownCount() {
    if (m_drops.size() <= kMostIcons || m_moreLabel) {
        return;
    }
    const size_t unshown = m_drops.size() - kMostIcons;
    gx::GxLog("CLayerBattleEndRewardShow: %zu drops beyond the %zu icons shown", unshown, kMostIcons);
    // The middle lies halfway between the first and the last icon: 245 + 118 * 5 / 2 = 540.
    const float rowMiddle = kFirstIconX + kIconStep * static_cast<float>(kMostIcons - 1) / 2.0f;
    m_moreLabel =
        BattleEndParts::addBoxedLabel(this, CItemAvatar::unshownItemsText(unshown), kMoreFontSize, kMoreBox,
                                      gx::kGxTextAlignmentCenter, kMoreText, gx::GxPoint(rowMiddle, kMoreY));
}

void CLayerBattleEndRewardShow::onIconTouch(gx::GxObject* released) {
    // An object of another type leaves m_closable as it was.
    if (auto* value = dynamic_cast<gx::GxBool*>(released)) {
        m_closable = value->getValue();
    }
}

void CLayerBattleEndRewardShow::finish() {
    if (m_finished) {
        return;
    }
    // Set before anything is called, so that a call coming back into finish does nothing.
    m_finished = true;
    if (m_hasEventRecord) {
        if (CLayerNewEventBattleEnd* result =
                CLayerNewEventBattleEnd::create(m_eventRecord, m_finishTarget, m_finish)) {
            if (gx::GxNode* page = WindowManager::getInstance()->getCurrentSceneNode()) {
                page->addChild(result, INT_MAX - 1);
                // The result screen has been given the target and the operation, so returning here
                // keeps the operation from being run by this window as well.
                return;
            }
        }
        // Without its result screen the battle's lock would stay held: the finish runs now.
    }
    if (m_finishTarget && m_finish) {
        (m_finishTarget->*m_finish)();
    }
}

bool CLayerBattleEndRewardShow::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // The touch is claimed in these cases too, with no effect: while the drops are still coming,
    // while an icon is held, and once the close has begun.
    if (m_animating || !m_closable || m_closed) {
        return true;
    }
    m_closed = true;
    // Held until the close is done: removing takes the battle's reference.
    gx::GxRetainRef self(this);
    CAudio::getInstance()->playEffect("click_normal");
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(kCloseNotification);
    removeFromParentAndCleanup(true);
    // Reads a member after the window has left its parent, which is why the reference held above
    // must last to the end of the method.
    if (m_levelledUp) {
        if (CLayerBattleEndLevelUp* levelUp = CLayerBattleEndLevelUp::create()) {
            if (gx::GxNode* page = WindowManager::getInstance()->getCurrentSceneNode()) {
                page->addChild(levelUp);
                return true;
            }
        }
    }
    // Reached without a new level, and also when the level-up window could not be made or there is
    // no page to put it on, so the player is not left in the finished battle.
    BattleScreenAccess::leaveBattle();
    return true;
}

void CLayerBattleEndRewardShow::onExit() {
    // Stops the remaining steps of the show once the window is off the stage.
    unscheduleAllSelectors();
    GxLayer::onExit();
}
