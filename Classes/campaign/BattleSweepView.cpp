/*
 * Runs a sweep from the button press to the last row shown. A press sends the request and starts
 * observing; the reply is cut into battles and a summary, credited to the account, and kept in
 * m_battles. The reveal then schedules itself: each step raises m_revealed, reloads the table and
 * queues the next step as a tagged action on the view. The table reads m_revealed for its length
 * and m_battles for its rows, so both must be settled before a reload. The touch lock is taken
 * when the reveal starts and given back at its end or on leaving.
 */
#include "Classes/campaign/BattleSweepView.h"

#include <algorithm>
#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleSweepSuccessCell.h"
#include "Classes/campaign/CLayerBattleEndLevelUp.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/_ItemInfo.h"
#include "Classes/net/CWeb.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

using gx::extension::GxTableView;
using gx::extension::GxTableViewCell;

constexpr const char* kFont = "Arial-BoldMT";
constexpr float kFrameInset = 12.0f;
const gx::GxPoint kContainerPosition(480.0f, 270.0f);
constexpr gx::gxColor3B kTitleColour{252, 208, 35};
constexpr gx::gxColor3B kButtonTitleColour{248, 227, 80};
const gx::GxSize kButtonSize(160.0f, 70.0f);
// The list's centre above the container's.
constexpr float kListRise = 40.0f;
constexpr float kPop = 0.08f;
constexpr float kSlideWait = 0.02f;
constexpr float kSlide = 0.12f;
// A reward part of a battle's piece, and the reward codes that are no item.
constexpr int kRewardPart = 5;
constexpr int kMoneyCode = 10;
constexpr int kExpCode = 20;
constexpr size_t kSummaryFields = 4;
// The pending step of the reveal (the next row, or the closing row's level-up and unlock).
constexpr int kRevealTag = 1031;

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

gx::GxSprite* pictureOf(const char* name) {
    return gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name));
}

}  // namespace

gx::GxLayer* BattleSweepView::create(gx::GxObject* args, int touchPriority) {
    auto* view = new BattleSweepView();
    return gx::gxAutoreleaseIfInit(view, view->init(args, touchPriority));
}

bool BattleSweepView::init(gx::GxObject* args, int touchPriority) {
    // Null args and args of another type both leave stage null, and the window is refused before
    // anything is built.
    auto* stage = dynamic_cast<gx::GxInteger*>(args);
    if (!stage || !GxLayer::init()) {
        return false;
    }
    DialogParts::addDim(this);
    m_stageId = stage->getValue();
    // Needed before the parts are built: addSweepButton and replaceList both derive their touch
    // priorities from it, and both add to m_container, which is why that is made first.
    m_touchPriority = touchPriority;
    m_battles.clear();
    m_revealed = 0;
    DialogParts::makeModal(this, touchPriority);

    m_container = gx::GxNode::create();
    m_container->setPosition(kContainerPosition);
    addChild(m_container);
    m_container->addChild(
        PopupPanel::insetFrame("wu_jiang_xin_zhong_bei_1.png", kFrameInset, gx::GxSize(515.0f, 480.0f)), -2);
    gx::extension::GxScale9Sprite* strip =
        PopupPanel::insetFrame("xuan_guan_bei_jing_3.png", kFrameInset, gx::GxSize(350.0f, 37.0f));
    strip->setPosition(gx::GxPoint(0.0f, 262.0f));
    m_container->addChild(strip);
    DialogParts::addShadowed(m_container, "扫荡", 23.0f, gx::GxSize(), gx::kGxTextAlignmentCenter,
                             kTitleColour, gx::GxPoint(0.0f, 262.0f), 2.0f, 0, kFont);
    m_closeButton = CommonUtils::getButton(
        pictureOf("xin_zhan_dou_guan_bi_an.png"), pictureOf("xin_zhan_dou_guan_bi_an_down.png"),
        [this] { close(); }, gx::GxSize());
    m_closeButton->setPosition(gx::GxPoint(250.0f, 220.0f));
    m_closeButton->setTouchPriority(CommonUtils::priorityBefore(touchPriority, 3));
    m_closeButton->setSwallowTouches(true);
    m_container->addChild(m_closeButton);
    m_oneButton = addSweepButton(1, "扫荡1次", -120.0f);
    m_tenButton = addSweepButton(10, "扫荡10次", 120.0f);

    replaceList();
    addDecoration();
    return true;
}

// Both buttons share sweep; the lambda holds its own copy of times, so each press carries its
// button's count.
CommonUtils::ButtonNode* BattleSweepView::addSweepButton(int times, const char* title, float x) {
    CommonUtils::ButtonNode* button = CommonUtils::getButton(
        PopupPanel::insetFrame("wu_jiang_xin_an_niu_up.png", kFrameInset, kButtonSize),
        PopupPanel::insetFrame("wu_jiang_xin_an_niu_down.png", kFrameInset, kButtonSize),
        [this, times] { sweep(times); }, gx::GxSize());
    button->setPosition(gx::GxPoint(x, -190.0f));
    button->setTouchPriority(CommonUtils::priorityBefore(m_touchPriority, 3));
    button->setSwallowTouches(true);
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(title, kFont, 24.0f);
    label->setColor(kButtonTitleColour);
    button->addChild(label, 10);
    m_container->addChild(button);
    return button;
}

void BattleSweepView::addDecoration() {
    m_decoration = gx::GxNode::create();
    m_decoration->setPosition(gx::GxPoint(0.0f, kListRise));
    m_container->addChild(m_decoration);
    m_decoration->addChild(pictureOf("xuan_guan_hua_wen.png"));
    // The corners lie at 240 across and 190 up or down from the list's centre, on the edges of the
    // 480 by 380 list.
    const float x = kCellWidth / 2;
    const float y = kListHeight / 2;
    // Clockwise from the top left, each turned a quarter further.
    const gx::GxPoint corners[] = {{-x, y}, {x, y}, {x, -y}, {-x, -y}};
    for (int k = 0; k < 4; ++k) {
        gx::GxSprite* corner = pictureOf("xuan_guan_hua_wen_1.png");
        corner->setPosition(corners[k]);
        corner->setRotation(90.0f * k);
        m_decoration->addChild(corner);
    }
}

void BattleSweepView::onEnter() {
    GxLayer::onEnter();
    // The container alone springs, so the dimming behind the window keeps its size.
    m_container->setScale(1.35f);
    m_container->runAction(
        gx::makeSequence(gx::GxScaleTo::create(kPop, 0.8f), gx::GxScaleTo::create(kPop, 1.0f)));
}

void BattleSweepView::onExit() {
    // Leaving can cut a reveal short. Its last step would have given the touches back, so once
    // that step is stopped the lock has to be released here, or the touches would stay locked
    // after the window is gone.
    notifications()->removeObserver(this, kReplyNotification);
    if (gx::GxAction* reveal = getActionByTag(kRevealTag)) {
        stopAction(reveal);
    }
    releaseRevealLock();
    GxLayer::onExit();
}

bool BattleSweepView::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void BattleSweepView::close() {
    if (m_closing) {
        return;
    }
    // Set before the animation and not cleared again: during the 0.16 s of shrinking a second
    // press on close is ignored, and sweep refuses to start.
    m_closing = true;
    m_container->runAction(
        gx::makeSequence(gx::GxScaleTo::create(kPop, 1.2f), gx::GxScaleTo::create(kPop, 0.2f),
                         gx::GxCallFunc::create(this, gx::gxSelector(&BattleSweepView::closeNow))));
}

void BattleSweepView::closeNow() {
    // Closing may drop the window's last other reference while this method is still running; the
    // local reference keeps the view alive to the end of it.
    const gx::GxRetainRef keep(this);
    CommonUtils::closeWindowIfTop(this);
    GameGuideManager::getInstance()->trigger("select");
}

void BattleSweepView::sweep(int times) {
    if (m_waiting || m_closing) {
        return;
    }
    if (!PVEManager::hasEnoughPowerFor(m_stageId, times)) {
        WindowManager::getInstance()->buyEnergy();
        return;
    }
    // Set before the request goes out: set afterwards, it would overwrite a failure reported from
    // within the call, and the window would wait for ever.
    m_waiting = true;
    m_count = times;
    // The view is kept until the answer, whatever becomes of the window meanwhile: a refusal ends the wait.
    CWeb::getInstance()->Battle_MopUp(m_stageId, times, [view = gx::GxRetainRef(this)] {
        static_cast<BattleSweepView*>(view.get())->onSweepFailed();
    });
    notifications()->addObserver(this, gx::gxSelector(&BattleSweepView::onReply), kReplyNotification,
                                 nullptr);
}

// Makes the sweep buttons answer again. Nothing has to be undone, as sweep itself takes no
// stamina; that happens in onReply.
void BattleSweepView::onSweepFailed() {
    m_waiting = false;
}

void BattleSweepView::onReply(gx::GxObject* reply) {
    auto* text = dynamic_cast<gx::GxString*>(reply);
    // Without a pending sweep, m_count does not belong to the reply, and its rewards could be
    // credited twice.
    if (!text || !m_waiting) {
        return;
    }
    DB_User* user = DB_User::getInstance();
    // Takes the cost off at once, say 10 sweeps at 6 each for 60. A complete summary later sets
    // the stamina outright, so this figure lasts only when the reply brings no such summary.
    if (const BattleStageRecord* stage = BattleStageTable::getInstance()->find(m_stageId)) {
        user->subtractPower(m_count * stage->getNeedEnergy());
    }
    notifications()->removeObserver(this, kReplyNotification);
    m_waiting = false;
    m_battles.clear();
    // Before the grants: the experience they credit may already raise the level.
    const int levelBefore = user->getLevel();
    const std::vector<std::string> pieces = splitString(text->getCString(), "$");
    // The first piece is the status; the battles lie between it and the summary, which ends the reply. A
    // reply of one piece has neither. Only the battles asked for are read and credited: each further row
    // would keep the player under the reveal's lock for a battle he never asked for.
    const size_t answered = pieces.size() > 2 ? pieces.size() - 2 : 0;
    // A negative count turned straight into size_t would become a huge number and lift the limit
    // on the battles read.
    const size_t asked = static_cast<size_t>(std::max(m_count, 0));
    const size_t kept = std::min(answered, asked);
    if (answered > kept) {
        gx::GxLog("BattleSweepView: %zu battles past the %zu asked for are left out", answered - kept, asked);
    }
    // With four pieces, 0 is the status, 1 and 2 are battles and 3 is the summary. Since kept is
    // at most the piece count less two, the loop never reaches the summary. The index doubles as
    // the battle's number, which counts from 1.
    for (size_t i = 1; i <= kept; ++i) {
        m_battles.push_back(readBattle(pieces[i], static_cast<int>(i)));
    }
    // Comes after the grants, because the summary sets totals rather than adding to them; granting
    // afterwards would count the rewards on top of totals already set. A lone piece is the status
    // and is not read as a summary.
    m_levelUp = pieces.size() > 1 && applySummary(pieces.back(), levelBefore);
    notifications()->postNotification(kPropertyChanged, nullptr);
    // The ornaments fill the list's place until the first reply. The empty node stays, so later
    // replies can clear it again without harm.
    m_decoration->removeAllChildren();
    replaceList();
    if (!m_battles.empty()) {
        // The flag pairs one lock with one unlock. If a reveal is already holding the lock, the
        // new one takes it over instead of locking a second time.
        if (!m_revealLock) {
            m_revealLock = true;
            CommonUtils::lockTouches();
        }
        revealNext();
    }
}

SweepBattle BattleSweepView::readBattle(const std::string& piece, int number) const {
    SweepBattle battle;
    battle.number = number;
    bool rewarded = false;
    bool first = true;
    // The part before the first bar is skipped. For "x|5#10#200#0|5#20#30#0|5#1001#2#0" the battle
    // gets money 200, experience 30 and two of item 1001.
    forEachField(piece, "|", [&](std::string_view part) {
        if (first) {
            first = false;
            return;
        }
        const std::vector<int> fields = splitToInts(part, "#");
        // A missing field reads as 0, so a short part such as "5#1001" gives an amount of 0
        // instead of reading past the end.
        const auto field = [&fields](size_t at) { return at < fields.size() ? fields[at] : 0; };
        if (field(0) != kRewardPart) {
            return;
        }
        const int code = field(1);
        const int amount = field(2);
        _ItemInfo reward;
        reward.count = amount;
        reward.value = field(3);
        // Money and experience are granted here too, like the items; the branches below merely
        // sort the amounts for the row's display.
        BagManager::getInstance()->grantReward(code, reward, "");
        rewarded = true;
        if (code == kMoneyCode) {
            battle.money = saturatingSum(battle.money, amount);
        } else if (code == kExpCode) {
            battle.exp = saturatingSum(battle.exp, amount);
        } else {
            battle.items[code] = amount;
        }
    });
    // Sent once after the whole battle, not for each reward, and not at all when the battle paid
    // nothing.
    if (rewarded) {
        DB_User::getInstance()->notifyGeneralsRefresh();
    }
    return battle;
}

bool BattleSweepView::applySummary(const std::string& piece, int levelBefore) const {
    const std::vector<int> summary = splitToInts(piece, "#");
    if (summary.size() < kSummaryFields) {
        return false;
    }
    DB_User* user = DB_User::getInstance();
    user->setMoney(summary[3]);
    user->setPower(summary[2]);
    user->setLevel(summary[0]);
    user->setExp(summary[1]);
    // Compared with the level from before the grants. If the account was at 9 and the grants
    // already made it 10, a summary of 10 still counts as a rise; the account's present level
    // would hide it.
    return levelBefore < summary[0];
}

void BattleSweepView::replaceList() {
    // A step left pending from an earlier reveal would go on adding rows to the new list.
    if (gx::GxAction* reveal = getActionByTag(kRevealTag)) {
        stopAction(reveal);
    }
    // Zeroed before the new table is made, since the table takes its row count from it: the list
    // starts empty and grows with revealNext.
    m_revealed = 0;
    if (m_list) {
        m_list->removeFromParent();
    }
    m_list = GxTableView::create(this, gx::GxSize(kCellWidth, kListHeight),
                                 gx::extension::kGxScrollViewDirectionVertical);
    m_list->setVerticalFillOrder(gx::extension::kGxTableViewFillTopDown);
    m_list->setTouchPriority(CommonUtils::priorityBefore(m_touchPriority, 1));
    // The lower left corner: 40 - 190 = -150, which puts the list's middle at kListRise, where the
    // decoration is centred too.
    m_list->setPosition(gx::GxPoint(-kCellWidth / 2, kListRise - kListHeight / 2));
    m_container->addChild(m_list);
}

float BattleSweepView::revealDelayFor(size_t itemCount) {
    // 0.4 s and a whole second for every step of (0.48 + 0.16 n), counted in hundredths to stay exact, n
    // being what the row pops in: a battle of more items than its strip holds waits no longer than a full
    // strip, however many the server named.
    const size_t shown = BattleSweepCell::shownEntries(itemCount);
    // The division drops the remainder. Three entries give 96 / 100 = 0 and a wait of 0.4 s; four
    // give 112 / 100 = 1 and a wait of 1.4 s, which is also the longest, as shown stops at four.
    const size_t seconds = (48 + 16 * shown) / 100;
    return 0.4f + static_cast<float>(seconds);
}

void BattleSweepView::revealNext() {
    // One more than the battles, for the closing row: two battles make three steps, with
    // m_revealed going 1, 2, 3.
    const int rows = static_cast<int>(m_battles.size()) + 1;
    if (m_revealed >= rows) {
        m_revealed = rows;
        return;
    }
    // Raised before the reload, because the table's callbacks read it for the number of rows and
    // for which row is the newest.
    ++m_revealed;
    m_list->reloadData();
    // Two rows are 400 high in a list of 380, so the content no longer fits; offset zero shows its
    // lower end, where the new row is.
    if (m_revealed == 2) {
        m_list->setContentOffset(gx::GxPointZero, false);
    } else if (m_revealed > 2) {
        // From the third row on, the content is first set one row lower, so the rows already seen
        // stand where they stood and the new one lies below the edge; slideUp then brings it into
        // view.
        m_list->setContentOffset(gx::GxPoint(0.0f, -kCellHeight), false);
        m_list->runAction(
            gx::makeSequence(gx::GxDelayTime::create(kSlideWait),
                             gx::GxCallFunc::create(this, gx::gxSelector(&BattleSweepView::slideUp))));
    }
    // The closing row's level-up and unlock belong to the reveal, not to the building of the row: a row
    // built again by scrolling repeats neither.
    gx::GxAction* next = nullptr;
    // While m_revealed is below rows, the row just shown is a battle, so the index m_revealed - 1
    // is valid. The wait is measured by that battle's items, not by those of the next.
    if (m_revealed < rows) {
        next =
            gx::makeSequence(gx::GxDelayTime::create(revealDelayFor(m_battles[m_revealed - 1].items.size())),
                             gx::GxCallFunc::create(this, gx::gxSelector(&BattleSweepView::revealNext)));
    } else if (m_levelUp) {
        // The level-up window comes after 0.3 s and the touches return 1.3 s later, 1.6 s in all;
        // without a level-up they return after 0.3 s.
        next = gx::makeSequence(
            gx::GxDelayTime::create(kClosingDelay),
            gx::GxCallFunc::create(this, gx::gxSelector(&BattleSweepView::showLevelUp)),
            gx::GxDelayTime::create(kLevelUpHold),
            gx::GxCallFunc::create(this, gx::gxSelector(&BattleSweepView::releaseRevealLock)));
    } else {
        next = gx::makeSequence(
            gx::GxDelayTime::create(kClosingDelay),
            gx::GxCallFunc::create(this, gx::gxSelector(&BattleSweepView::releaseRevealLock)));
    }
    // The tag is how replaceList and onExit find the pending step to stop it, so whatever is
    // scheduled here must carry it.
    next->setTag(kRevealTag);
    runAction(next);
}

void BattleSweepView::slideUp() {
    m_list->setContentOffsetInDuration(gx::GxPointZero, kSlide);
}

void BattleSweepView::showLevelUp() {
    gx::GxNode* page = WindowManager::getInstance()->getCurrentSceneNode();
    if (!page) {
        return;
    }
    if (CLayerBattleEndLevelUp* window = CLayerBattleEndLevelUp::create()) {
        // Added to the scene's node and not to this view, so closing the sweep does not take the
        // level-up window with it.
        page->addChild(window);
    }
}

void BattleSweepView::releaseRevealLock() {
    // Reached both from the end of the reveal and from onExit. The flag makes a second call do
    // nothing, so a lock held by other code is not undone by mistake.
    if (!m_revealLock) {
        return;
    }
    m_revealLock = false;
    CommonUtils::unlockTouches();
}

gx::GxSize BattleSweepView::cellSizeForTable(GxTableView*) {
    return gx::GxSize(kCellWidth, kCellHeight);
}

unsigned int BattleSweepView::numberOfCellsInTableView(GxTableView*) {
    return static_cast<unsigned int>(m_revealed);
}

GxTableViewCell* BattleSweepView::tableCellAtIndex(GxTableView* table, unsigned int idx) {
    // Rows are made anew rather than refilled, so that only the newest one animates: the recycled ones go.
    while (table->dequeueCell()) {
    }
    GxTableViewCell* cell = GxTableViewCell::create();
    const int rowPriority = CommonUtils::priorityBefore(m_touchPriority, 1);
    gx::GxNode* row = nullptr;
    // The index just past the last battle is the closing row; numberOfCellsInTableView reaches it
    // only at the reveal's last step.
    if (idx < m_battles.size()) {
        BattleSweepCell* battle = BattleSweepCell::create(rowPriority);
        // Each reveal step reloads the table and builds the visible rows again. Only the row at
        // m_revealed - 1 pops in; older battles are rebuilt standing still, as they are when
        // scrolled back later.
        battle->setRecord(m_battles[idx], static_cast<int>(idx) == m_revealed - 1);
        row = battle;
    } else {
        row = BattleSweepSuccessCell::create(rowPriority);
    }
    row->setTag(kCellTag);
    // A row lays out its parts around its own middle, so it is placed at the cell's centre, (240,
    // 100).
    row->setPosition(gx::GxPoint(kCellWidth / 2, kCellHeight / 2));
    cell->addChild(row);
    return cell;
}
