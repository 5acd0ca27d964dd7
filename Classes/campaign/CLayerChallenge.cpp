/*
 * Shows the day's row of challenge stages and lets the player open one or exchange the whole row
 * for gems. init locks touches and requests the list; the panel and cells are built only when
 * onListReply brings a good answer, so other methods must cope with a window that has no panel
 * yet. Later changes arrive as notifications, handled while the window is on the stage: onReset
 * replaces the row and onRecharge the daily limit. The used count, the limit and the stage ids are
 * the shared state from which cells and labels are redrawn.
 */
#include "Classes/campaign/CLayerChallenge.h"

#include <algorithm>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TextUtils.h"
#include "Classes/campaign/CLayerChallengeBossInfo.h"
#include "Classes/campaign/ChallengeBossCell.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/VipLevelTable.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/WebOutcome.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr const char* kTitle = "名将试炼";
constexpr const char* kBanner = "进行名将试炼,获得大量武将碎片!";
constexpr const char* kCountCaption = "本日战斗次数";
constexpr const char* kRefreshCaption = "全部更换";
constexpr const char* kTopLimitReached = "每日挑战次数已达上限";
constexpr const char* kVipOffer = "今日挑战次数已用尽，提升VIP等级可使用更多次数，是否充值";
constexpr const char* kRechargeClosed = "充值功能暂未开放";
constexpr const char* kNoGems = "钻石不够，无法刷新";
constexpr const char* kDayDone = "今日挑战已完成";
constexpr const char* kPanelPicture = "wu_jiang_xin_zhong_bei_1.png";
constexpr const char* kPlatePicture = "xuan_guan_bei_jing_3.png";
constexpr float kCountSize = 25.0f;
constexpr gx::gxColor3B kTitleColour{252, 208, 35};
constexpr gx::gxColor3B kRemainingColour{255, 43, 43};
constexpr gx::gxColor3B kPriceColour{236, 187, 3};
// The reset reply's outcome and the refusals' reasons.
constexpr int kResetAccepted = 1;
// A refusal's reason comes in the reply's third field, where an accepted reset carries the gem
// count. The reasons are therefore compared as text, and only after the outcome has been checked.
constexpr const char* kRefusedForGems = "1";
constexpr const char* kRefusedForDay = "2";

// Today's ids from a list field; an empty field holds none.
std::vector<int> idsOf(const std::string& field) {
    return field.empty() ? std::vector<int>() : splitToInts(field, ",");
}

// Today's row from a list field: the ids the row has room for.
std::vector<int> rowOf(const std::string& field) {
    std::vector<int> ids = idsOf(field);
    if (ids.size() > CLayerChallenge::kMostCells) {
        // Logged before the cut, while the size still tells how many ids are lost.
        gx::GxLog("CLayerChallenge: %zu stages past the %zu the row shows are left out",
                  ids.size() - CLayerChallenge::kMostCells, CLayerChallenge::kMostCells);
        ids.resize(CLayerChallenge::kMostCells);
    }
    return ids;
}

// A reply cut at "#", with at least three fields: those it lacks read as empty.
std::vector<std::string> threeFields(const std::string& text) {
    std::vector<std::string> fields = splitString(text, "#");
    // Only ever lengthens the list, so further fields are left in place. "2#101,102" becomes "2",
    // "101,102" and an empty third field, and callers may index 0 to 2 without a check.
    if (fields.size() < 3) {
        fields.resize(3);
    }
    return fields;
}

gx::GxSprite* addPicture(gx::GxNode* parent, const char* name, const gx::GxPoint& position) {
    gx::GxSprite* sprite = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name));
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

gx::GxLayer* CLayerChallenge::create(gx::GxObject*, int touchPriority) {
    auto* window = new CLayerChallenge();
    return gx::gxAutoreleaseIfInit(window, window->init(touchPriority));
}

CLayerChallenge::~CLayerChallenge() {
    // Null when no list ever arrived, as after a failed request; otherwise this balances the
    // retain in buildCells.
    if (m_cells) {
        m_cells->release();
    }
}

bool CLayerChallenge::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    // The cells go one step ahead of the window, which claims every touch it is offered.
    m_cellPriority = CommonUtils::priorityBefore(touchPriority, 1);
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(touchPriority);
    // The price is read in two forms: the text goes on the refresh button as configured, and the
    // number is compared with the player's gems.
    m_priceText = GlobalConfig::getInstance()->getValue(kPriceKey);
    m_refreshPrice = GlobalConfig::getInstance()->getIntValue(kPriceKey);
    m_dailyLimit = limitOf(DB_User::getInstance()->getVipLevel());

    CommonUtils::lockTouches();
    // Remembers that this window holds the touch lock, so onListReply releases it exactly once.
    m_locked = true;
    // The request holds the window until its answer, which gives the lock back whatever became of it.
    const gx::GxRetainRef self(this);
    NewWeb::getInstance()->request(
        kListAction,
        [self](const WebResponseInfo& info) { static_cast<CLayerChallenge*>(self.get())->onListReply(info); },
        {}, true, "");
    return true;
}

// A level without a table row allows no battles, so the limit is 0 and not an error.
int CLayerChallenge::limitOf(int vipLevel) {
    const CVipLevel* level = VipLevelTable::getInstance()->find(vipLevel);
    return level ? level->getChallenge() : 0;
}

void CLayerChallenge::onEnter() {
    GxLayer::onEnter();
    GameGuideManager::getInstance()->startGroup(kGuideGroup);
    setTouchEnabled(true);
    gx::GxNotificationCenter* centre = gx::GxNotificationCenter::sharedNotificationCenter();
    // Observers live only from entry to exit. Since every entry adds them, the removal in onExit
    // is what keeps one notice from being handled twice after the window returns.
    centre->addObserver(this, gxSelector(&CLayerChallenge::onReset), kResetNotice, nullptr);
    centre->addObserver(this, gxSelector(&CLayerChallenge::onRecharge), kRechargeNotice, nullptr);
    // Cells let go of their actions when they left the stage.
    if (m_root) {
        buildCells();
    }
}

void CLayerChallenge::onExit() {
    setTouchEnabled(false);
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    GxLayer::onExit();
}

bool CLayerChallenge::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerChallenge::onListReply(const WebResponseInfo& info) {
    // The lock is given back before anything else is looked at, so neither a failed answer nor a
    // repeated one can leave touches blocked.
    if (m_locked) {
        m_locked = false;
        CommonUtils::unlockTouches();
    }
    if (m_answered) {
        return;
    }
    // Only the first answer builds the window; a second would add another panel over it.
    m_answered = true;
    if (info.status != kWebSuccess) {
        WindowManager::getInstance()->showToast(WebOutcome::failureText(info));
        // Without its list the window has nothing to offer, not even a close button.
        CommonUtils::closeWindowIfTop(this);
        return;
    }
    // The fields are the used count, the row's ids and the completed ids. "2#101,102,103#102"
    // means two battles used and three stages, of which 102 is done.
    const std::vector<std::string> fields = threeFields(info.message);
    m_usedCount = stringToInt(fields[0]);
    m_stageIds = rowOf(fields[1]);
    // The completed ids are not cut to the row's room, because they are only searched and never
    // laid out.
    m_completedIds = idsOf(fields[2]);
    // The panel must come first: the cells need its container, and showCounts writes into its
    // labels.
    buildPanel();
    buildCells();
}

void CLayerChallenge::buildPanel() {
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 204}, 960.0f, 640.0f), -1);
    m_root = gx::GxNode::create();
    // The root sits at the window's centre, so the positions below are offsets from it and may be
    // negative. Its height follows the visible screen: 640 gives 640 - 347.5 = 292.5.
    m_root->setPosition(
        gx::GxPoint(480.0f, gx::GxDirector::sharedDirector()->getVisibleSize().height - 347.5f));
    addChild(m_root);
    m_cellContainer = gx::GxNode::create();
    // Added before the pictures but with order 10, which draws the cells above them.
    m_root->addChild(m_cellContainer, 10);

    CommonUtils::addStretched(m_root, kPanelPicture, gx::GxPoint(22.0f, 22.0f), gx::GxSize(645.0f, 483.0f),
                              gx::GxPoint());
    if (gx::GxNode* bar =
            CommonUtils::addStretched(m_root, "wu_jiang_xin_zhong_bei_2.png", gx::GxPoint(170.0f, 22.0f),
                                      gx::GxSize(555.0f, 46.0f), gx::GxPoint(0.0f, 205.5f))) {
        addPicture(bar, "wu_jiang_xin_xiao_hua_wen.png", gx::GxPoint(173.5f, 23.0f));
        addPicture(bar, "wu_jiang_xin_xiao_hua_wen_1.png", gx::GxPoint(381.5f, 23.0f));
        DialogParts::addText(bar, kTitle, 28.0f, gx::GxSize(150.0f, 40.0f), gx::kGxTextAlignmentCenter,
                             kTitleColour, gx::GxPoint(277.5f, 23.0f));
    }
    const gx::GxPoint bannerPosition(0.0f, 284.0f);
    if (auto* banner = gx::extension::GxScale9Sprite::create(kPlatePicture)) {
        banner->setPreferredSize(gx::GxSize(620.0f, 53.0f));
        banner->setPosition(bannerPosition);
        m_root->addChild(banner);
    }
    DialogParts::addText(m_root, kBanner, 22.0f, gx::GxSize(), gx::kGxTextAlignmentCenter,
                         DialogParts::kWhite, bannerPosition, 0, "HelveticaNeue-Medium");

    // The two count labels exist only if this bar could be made; showCounts therefore checks each
    // of them before writing.
    if (gx::GxNode* bar = CommonUtils::addStretched(m_root, kPlatePicture, gx::GxPoint(30.0f, 8.0f),
                                                    gx::GxSize(430.0f, 36.0f), gx::GxPoint(0.0f, -113.5f))) {
        DialogParts::addText(bar, kCountCaption, kCountSize, gx::GxSize(200.0f, 40.0f),
                             gx::kGxTextAlignmentCenter, DialogParts::kWhite, gx::GxPoint(190.0f, 18.0f));
        m_remainingLabel =
            DialogParts::addText(bar, "", kCountSize, gx::GxSize(50.0f, 40.0f), gx::kGxTextAlignmentCenter,
                                 kRemainingColour, gx::GxPoint(280.0f, 18.0f));
        m_limitLabel =
            DialogParts::addText(bar, "", kCountSize, gx::GxSize(50.0f, 40.0f), gx::kGxTextAlignmentCenter,
                                 DialogParts::kWhite, gx::GxPoint(300.0f, 18.0f));
    }

    // The buttons are put 100 steps ahead of the window, much further than the cells' single step.
    const int buttonPriority = CommonUtils::priorityBefore(m_touchPriority, 100);
    m_refreshButton = DialogParts::addButton(
        m_root, "tan_suo_kuang_an_niu.png", "tan_suo_kuang_an_niu_down.png", gx::GxSize(222.0f, 69.0f),
        gx::GxPoint(0.0f, -183.5f), buttonPriority, this, gx::gxSelector(&CLayerChallenge::onRefresh));
    DialogParts::addText(m_root, kRefreshCaption, kCountSize, gx::GxSize(100.0f, 40.0f),
                         gx::kGxTextAlignmentCenter, DialogParts::kWhite, gx::GxPoint(-27.0f, -183.5f));
    addPicture(m_root, "zhu_jie_mian_yun_zuan_shi.png", gx::GxPoint(73.0f, -183.5f))->setScale(0.7f);
    DialogParts::addText(m_root, m_priceText, kCountSize, gx::GxSize(100.0f, 40.0f),
                         gx::kGxTextAlignmentCenter, kPriceColour, gx::GxPoint(39.0f, -183.5f));
    m_closeButton = DialogParts::addButton(
        m_root, "xin_zhan_dou_guan_bi_an.png", "xin_zhan_dou_guan_bi_an_down.png", gx::GxSize(63.0f, 62.1f),
        gx::GxPoint(322.0f, 213.0f), buttonPriority, this, gx::gxSelector(&CLayerChallenge::onClose));

    GameGuideManager* guide = GameGuideManager::getInstance();
    // Unlike the group started at every entry, this guide is started only as long as it has not
    // been done.
    if (!guide->isGuideDone(kPanelGuideGroup)) {
        guide->startGroup(kPanelGuideGroup);
    }
}

// Makes a fresh array and row, both for the first answer and for each return to the stage. The
// array created here is autoreleased, so it is retained to outlast the current frame, and the
// previous one is released first.
void CLayerChallenge::buildCells() {
    if (m_cells) {
        m_cells->release();
    }
    m_cells = gx::GxArray::create();
    m_cells->retain();
    fillCells();
    showCounts();
}

void CLayerChallenge::fillCells() {
    // Without the panel there is nowhere to put cells.
    if (!m_cellContainer) {
        return;
    }
    // Clears the old row from the stage; without this a rebuild would lay the new cells over it.
    m_cellContainer->removeAllChildren();
    for (size_t i = 0; i < m_stageIds.size(); ++i) {
        const int id = m_stageIds[i];
        const bool completed =
            std::find(m_completedIds.begin(), m_completedIds.end(), id) != m_completedIds.end();
        // Each cell gets its own callback with its stage id boxed in a GxInteger, which is how
        // onBossChosen learns which stage was chosen.
        ChallengeBossCell* cell = ChallengeBossCell::create(
            id, completed, m_cellPriority,
            gx::GxCallFuncO::create(this, gx::gxSelector(&CLayerChallenge::onBossChosen),
                                    gx::GxInteger::create(id)));
        cell->setPosition(gx::GxPoint(kCellSpacing * static_cast<float>(i) + kFirstCellX, kCellY));
        m_cellContainer->addChild(cell);
        // The array keeps its own reference besides the container's, and onReset goes through it
        // to take the row down.
        m_cells->addObject(cell);
    }
}

void CLayerChallenge::showCounts() {
    if (m_remainingLabel) {
        // Held at zero, because the used count can exceed the limit: a limit of 5 with 7 used
        // shows 0 rather than -2.
        m_remainingLabel->setString(intToString(std::max(m_dailyLimit - m_usedCount, 0)).c_str());
    }
    if (m_limitLabel) {
        m_limitLabel->setString(("/" + intToString(m_dailyLimit)).c_str());
    }
}

void CLayerChallenge::onBossChosen(gx::GxObject* stageId) {
    auto* id = dynamic_cast<gx::GxInteger*>(stageId);
    if (!id) {
        return;
    }
    WindowManager* windows = WindowManager::getInstance();
    // The top level's limit is tested before the player's own, because beyond it a higher level
    // would not help. With an own limit of 5 and a top limit of 10, 5 used battles bring the offer
    // and 10 bring the plain notice.
    if (m_usedCount >= limitOf(kTopVipLevel)) {
        windows->showToast(kTopLimitReached);
        return;
    }
    // Looks the limit up from the current level instead of using m_dailyLimit, which changes only
    // at creation and on a recharge notice.
    if (m_usedCount >= limitOf(DB_User::getInstance()->getVipLevel())) {
        gx::GxArray* args = gx::GxArray::create();
        // The dialog is handed its text first and then the call, packed in that order.
        args->addObject(gx::GxString::create(kVipOffer));
        args->addObject(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerChallenge::onRechargeOffered)));
        windows->pushWindow(&CLayerConfirmationDialog::create, args);
        return;
    }
    windows->pushWindow(&CLayerChallengeBossInfo::create, gx::GxInteger::create(id->getValue()));
}

void CLayerChallenge::onRechargeOffered() {
    WindowManager::getInstance()->showToast(kRechargeClosed);
}

void CLayerChallenge::onRefresh(gx::GxObject*, unsigned int) {
    // Gems are tested first, so a player who lacks gems and has also used up the day is told only
    // about the gems.
    if (DB_User::getInstance()->getGem() < m_refreshPrice) {
        WindowManager::getInstance()->showToast(kNoGems);
    } else if (m_usedCount < m_dailyLimit) {
        // Nothing changes here yet: the row and the gems are updated in onReset, once the server
        // has accepted.
        CWeb::getInstance()->resetChallenge();
    } else {
        WindowManager::getInstance()->showToast(kDayDone);
    }
}

void CLayerChallenge::onClose(gx::GxObject*, unsigned int) {
    CommonUtils::closeWindowIfTop(this);
}

// Applies the answer to a reset. "1#201,202#350" puts stages 201 and 202 in the row and sets the
// gems to 350; "0##1" keeps the row and reports too few gems.
void CLayerChallenge::onReset(gx::GxObject* reply) {
    auto* text = dynamic_cast<gx::GxString*>(reply);
    if (!text) {
        return;
    }
    const std::vector<std::string> fields = threeFields(text->getString());
    if (stringToInt(fields[0]) != kResetAccepted) {
        // A refused reset changes nothing on the server: the row stays as it is.
        if (fields[2] == kRefusedForGems) {
            WindowManager::getInstance()->showToast(kNoGems);
        } else if (fields[2] == kRefusedForDay) {
            // A refusal with any other reason passes without a message.
            WindowManager::getInstance()->showToast(kDayDone);
        }
        return;
    }
    // The completed ids stay as the list reply gave them, so a new stage whose id is among them is
    // shown as completed.
    m_stageIds = rowOf(fields[1]);
    // Before the panel stands there is no row: the panel's cells will be made from these ids.
    if (m_cells) {
        // The cells leave the stage before the array is emptied, since the array is what leads to
        // them. The counts are not redrawn, because a reset leaves the used count alone.
        for (auto* cell : gx::GxArrayOf<gx::GxNode>(m_cells)) {
            cell->removeFromParent();
        }
        m_cells->removeAllObjects();
        fillCells();
    }
    // Without the count the server left the gems there are the best known.
    int gemsNow = 0;
    if (!parseLeadingInt(fields[2], gemsNow)) {
        return;
    }
    DB_User* user = DB_User::getInstance();
    // Read before setGem overwrites it, as the amount spent is the difference between the two.
    const int gemsBefore = user->getGem();
    user->setGem(gemsNow);
    // Subtracting in double keeps the difference from overflowing int before it is clamped to
    // int's range. With 400 gems before and 350 now, 50 is reported as spent.
    analyticsPurchase("刷新每日挑战", "宝石", saturatingInt(static_cast<double>(gemsBefore) - gemsNow),
                      user->getGem());
}

void CLayerChallenge::onRecharge(gx::GxObject*) {
    // A recharge may have raised the VIP level, so the limit is looked up again. This also works
    // before the panel stands: the limit is stored, and buildCells shows it later.
    m_dailyLimit = limitOf(DB_User::getInstance()->getVipLevel());
    showCounts();
}
