/*
 * Builds the event card: a header with the event's dates, favoured kingdoms and two info panels,
 * over one row per stage with its drops and a fight button. Data comes first: loadEventData and
 * loadStages copy the account record and tables into members, and the layout reads those, since
 * the total height depends on the number of stages. On stage, a timer refreshes the countdowns,
 * and fight buttons find their stage by tag. A fight without attempts left can lead to a purchase,
 * whose reply writes the account record and posts kBuySucceeded; the card hears that and redraws
 * its attempt counts.
 */
#include "Classes/quests/CLayerEventMainPageGridBox.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/PVEManager.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/CVipLevel.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/EventBattlefieldRecord.h"
#include "Classes/data/EventBattlefieldTable.h"
#include "Classes/data/VipLevelTable.h"
#include "Classes/net/NewWeb.h"
#include "Classes/quests/AchievementReward.h"
#include "Classes/quests/CLayerEventEntrance.h"
#include "Classes/quests/EventCalendar.h"
#include "Classes/quests/HeroAchievement.h"
#include "Classes/quests/WeekBattleRules.h"
#include "Classes/quests/bgAreaCell.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameWindow.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "Classes/ui/StarLevelNode.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

using gx::GxPoint;
using gx::GxSize;

namespace {

constexpr const char* kValueFont = "FZDaHei-B02S";
constexpr gx::gxColor3B kBlack{0, 0, 0};
constexpr gx::gxColor3B kWhite{255, 255, 255};
constexpr gx::gxColor3B kRed{255, 0, 0};
constexpr gx::gxColor3B kEarth{154, 69, 15};
constexpr gx::gxColor3B kGoldCaption{255, 204, 17};
// Captions are drawn twice, the black copy this far below.
constexpr float kShadowDrop = 2.0f;
const GxSize kFreeWidth(0.0f, 40.0f);
const GxPoint kLeftMiddle(0.0f, 0.5f);

// The time left: its status, number and unit on one line from here.
constexpr float kRemainingX = 566.0f;
// Halfway between the two time lines, (357 + 323) / 2 = 340, so the time left is centred beside
// them.
constexpr float kRemainingY = 340.0f;
// The time lines' values start here, each right after the one before.
constexpr float kTimeValuesX = 173.0f;
constexpr float kOpeningY = 357.0f;
constexpr float kClosingY = 323.0f;
// The favoured kingdoms follow one another this far apart.
constexpr float kAdvantageStep = 164.0f;
constexpr float kDropStep = 90.0f;

constexpr const char* kLockedStage = "该关卡未解锁，请通关对应难度战役";
constexpr const char* kNoMorePurchases = "今日购买的追击战参加资格的次数已达上限";
constexpr const char* kRechargeClosed = "充值功能暂未开放";

// A label of the font, size and colour in the box (free width when 0), its anchor at the position.
gx::GxLabelTTF* addLabel(gx::GxNode* parent, const std::string& text, const std::string& font, float size,
                         const GxSize& box, const gx::gxColor3B& colour, const GxPoint& position,
                         const GxPoint& anchor = kLeftMiddle,
                         gx::GxTextAlignment alignment = gx::kGxTextAlignmentLeft, int z = 0) {
    gx::GxLabelTTF* label =
        DialogParts::addText(parent, text, size, box, alignment, colour, position, z, font.c_str());
    label->setAnchorPoint(anchor);
    return label;
}

// A null node counts as zero width, so whatever follows it on a line closes up.
float widthOf(const gx::GxNode* node) {
    return node ? node->getContentSize().width : 0.0f;
}

// A nine-slice of the picture anchored at anchor.
void addPlate(gx::GxNode* parent, const char* picture, const GxPoint& corner, const GxSize& size,
              const GxPoint& position, const GxPoint& anchor) {
    if (gx::extension::GxScale9Sprite* plate =
            CommonUtils::addStretched(parent, picture, corner, size, position)) {
        plate->setAnchorPoint(anchor);
    }
}

}  // namespace

CLayerEventMainPageGridBox* CLayerEventMainPageGridBox::create(int touchPriority) {
    auto* card = new CLayerEventMainPageGridBox();
    return gx::gxAutoreleaseIfInit(card, card->init(touchPriority));
}

bool CLayerEventMainPageGridBox::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    // The card uses two levels: its own handler and the info panels are asked 5 steps before the
    // page, buttons and drop icons 10 steps before it, so a button is asked before what lies
    // around it.
    m_cellPriority = CommonUtils::priorityBefore(touchPriority, 5);
    m_buttonPriority = CommonUtils::priorityBefore(touchPriority, 10);
    m_tickCount = 0;
    initLayout();
    return true;
}

void CLayerEventMainPageGridBox::initLayout() {
    loadEventData();
    loadStages();
    m_rowCount = static_cast<int>(m_stageIds.size());
    // Each row takes its height plus one gap, the last row included. The total is fixed before any
    // node is placed, because y grows upwards and positions are measured down from the top.
    m_totalHeight = kHeaderHeight + m_rowCount * (kRowHeight + kRowGap);
    initHeader();
    for (int row = 0; row < m_rowCount; ++row) {
        addStageRow(row);
    }
    setContentSize(GxSize(kCardWidth, static_cast<float>(m_totalHeight)));
}

void CLayerEventMainPageGridBox::loadEventData() {
    const DB_User* user = DB_User::getInstance();
    m_credit = user->getCurEventPoints();
    m_myRank = user->getCurEventMyRank();
    m_eventId = user->getCurEventId();
    m_event = EventBattlefieldTable::getInstance()->find(m_eventId);
    if (!m_event) {
        gx::GxLog("CLayerEventMainPageGridBox: no event %d in the table; the card shows it over", m_eventId);
        // Returning here leaves the favoured kingdoms, next reward and rank target unset;
        // loadStages then asks for no stages either.
        return;
    }
    std::vector<int> colours;
    std::vector<int> nations;
    // The two lists run in parallel: entry k of colours belongs to entry k of nations, and both
    // are kept or dropped together.
    m_event->getWeaknesses(colours, nations);
    for (size_t k = 0; k < colours.size(); ++k) {
        // A kingdom without a name has nothing to show.
        if (NATION_NAME.find(nations[k])) {
            m_advantageColours.push_back(colours[k]);
            m_advantageNations.push_back(nations[k]);
        }
    }
    // Entries have the form merit,reward joined by #. The first one above the current merit is
    // taken, so the list has to ascend. With 500 merit and "100,1#600,2#900,3" the target is 600
    // and the reward 2; at 900 or more no entry qualifies and the flag is not set here.
    for (const std::string& entry : splitString(m_event->getCreditLoot(), "#")) {
        const std::vector<int> reward = splitToInts(entry, ",");
        if (reward.size() >= 2 && reward[0] > m_credit) {
            m_nextCreditTarget = reward[0];
            m_nextCreditReward = reward[1];
            m_hasNextCreditReward = true;
            break;
        }
    }
    m_rankTarget = rankTargetOf(m_event->getNumberLoot(), m_myRank);
}

// Gives the bound just ahead of the player's rank group. The loop stops at the first bound that is
// not below the rank, and the one before it is the result. With "1#10#100", rank 50 stops at 100
// and yields 10. Rank 1 stops at the first bound and yields 1; a rank past the last bound, such as
// 500, also yields the first bound. No bounds at all give 0.
int CLayerEventMainPageGridBox::rankTargetOf(const std::string& numberLoot, int rank) {
    const std::vector<int> bounds = splitToInts(numberLoot, "#");
    size_t first = 0;
    while (first < bounds.size() && bounds[first] < rank) {
        ++first;
    }
    if (first == bounds.size()) {
        first = 0;
    }
    return bounds.empty() ? 0 : bounds[first == 0 ? 0 : first - 1];
}

void CLayerEventMainPageGridBox::loadStages() {
    if (m_event) {
        PVEManager::getInstance()->getEventStages(m_eventId, m_stageIds);
    }
    // An empty list cell reads as one stage 0, which names no stage.
    m_stageIds.erase(std::remove_if(m_stageIds.begin(), m_stageIds.end(), [](int id) { return id <= 0; }),
                     m_stageIds.end());
    // Filled after the removal, so m_stageUnlocked and m_stageIds share one index, the row's.
    for (const int stageId : m_stageIds) {
        m_stageUnlocked.push_back(PVEManager::getInstance()->isStageOpen(stageId) ? 1 : 0);
    }
    // One count shared by all the stages: the configured limit minus what the account has used.
    // onFight compares it with 1, so a negative result acts as none left.
    m_attemptsLeft = GlobalConfig::getInstance()->getIntValue("WeeklyEventDailyLimit") -
                     DB_User::getInstance()->getWeekBattleCount();
}

bool CLayerEventMainPageGridBox::isStageUnlocked(int row) const {
    return row >= 0 && row < static_cast<int>(m_stageUnlocked.size()) && m_stageUnlocked[row] != 0;
}

gx::extension::GxControlButton* CLayerEventMainPageGridBox::getFightButton(int row) const {
    return row >= 0 && row < static_cast<int>(m_fightButtons.size()) ? m_fightButtons[row] : nullptr;
}

void CLayerEventMainPageGridBox::initHeader() {
    m_header = gx::GxNode::create();
    // The header hangs from the top of the card, its lower edge kHeaderHeight below the total
    // height; what is added to it uses its own coordinates.
    m_header->setPosition(GxPoint(0.0f, static_cast<float>(m_totalHeight - kHeaderHeight)));
    addChild(m_header);
    m_headerBackground =
        CommonUtils::addStretched(m_header, "huo_dong_da_hua_bei_jing.png", GxPoint(95.0f, 95.0f),
                                  GxSize(kCardWidth, kHeaderHeight), GxPoint(0.0f, 0.0f));
    if (m_headerBackground) {
        m_headerBackground->setAnchorPoint(GxPoint(0.0f, 0.0f));
    }
    gx::GxSprite* ornament = gx::GxSprite::create("huo_d_zhu_wu_jia_xu.png");
    ornament->setPosition(GxPoint(135.0f, 156.0f));
    m_header->addChild(ornament);

    initTimeWindow();
    initAdvantages();
    initPanels();
    initDetailButton();
}

void CLayerEventMainPageGridBox::initTimeWindow() {
    addLabel(m_header, "活动时间:", m_fontName, 26.0f, GxSize(200.0f, 40.0f), kBlack,
             GxPoint(46.0f, kOpeningY));
    TimeFormat opening;
    TimeFormat closing;
    const bool opens = m_event && m_event->getOpenTime(opening.year, opening.month, opening.day, opening.hour,
                                                       opening.minute);
    m_hasEndTime = m_event && m_event->getEndTime(closing.year, closing.month, closing.day, closing.hour,
                                                  closing.minute);
    // Each line appears only when its own date could be read. An event with an opening but no end
    // shows the first line and reads as over.
    if (opens) {
        addTimeLine(opening, "开始,", kOpeningY, m_openingLine);
    }
    if (m_hasEndTime) {
        addTimeLine(closing, "结束", kClosingY, m_closingLine);
    }
    m_endTime = m_hasEndTime ? TimeManager::fromServerFields(closing) : 0;
    // The three labels start at the same place; refreshRemainingTime spreads them out once their
    // texts, and so their widths, are known.
    for (gx::GxLabelTTF** label : {&m_remainingStatus, &m_remainingNumber, &m_remainingUnit}) {
        *label =
            addLabel(m_header, "", kValueFont, 26.0f, kFreeWidth, kBlack, GxPoint(kRemainingX, kRemainingY));
    }
    m_remainingNumber->setColor(kRed);
    refreshRemainingTime();
}

void CLayerEventMainPageGridBox::addTimeLine(const TimeFormat& moment, const std::string& ending, float y,
                                             std::vector<gx::GxLabelTTF*>& line) {
    const std::pair<std::string, gx::gxColor3B> pieces[] = {
        {EventCalendar::dateText(moment.year, moment.month, moment.day), kRed},
        {"(" + EventCalendar::weekdayNameOf(moment.year, moment.month, moment.day) + ")", kBlack},
        {EventCalendar::clockText(moment.hour, moment.minute), kRed},
    };
    float x = kTimeValuesX;
    for (const auto& [text, colour] : pieces) {
        line.push_back(addLabel(m_header, text, kValueFont, 26.0f, kFreeWidth, colour, GxPoint(x, y)));
        // The measured width places the next piece directly after this one, however long the date
        // is. This relies on the free-width box, since a fixed one would report its own width.
        x += widthOf(line.back());
    }
    line.push_back(
        addLabel(m_header, ending, kValueFont, 26.0f, GxSize(200.0f, 40.0f), kBlack, GxPoint(x, y)));
}

void CLayerEventMainPageGridBox::refreshRemainingTime() {
    const int64_t left = m_hasEndTime ? m_endTime - DB_User::getInstance()->getServerTime() : 0;
    int number = 0;
    // The 64-bit difference is clamped before the cast: an end more than 2147483647 seconds away
    // could otherwise wrap to a negative number and read as over.
    const std::string unit = formatRemainingTime(
        static_cast<int>(std::max<int64_t>(std::min<int64_t>(left, INT32_MAX), INT32_MIN)), number);
    // An empty unit is the sign that the event is over. The status colour is set on both branches,
    // because the same label changes from black to red when the time runs out.
    if (unit.empty()) {
        m_remainingStatus->setString("活动已结束");
        m_remainingStatus->setColor(kRed);
        m_remainingNumber->setString("");
        m_remainingUnit->setString("");
    } else {
        m_remainingStatus->setString("剩余 ");
        m_remainingStatus->setColor(kBlack);
        m_remainingNumber->setString(intToString(number).c_str());
        m_remainingUnit->setString(unit.c_str());
    }
    // Measured after the texts have changed. With a status 60 wide and a number 25 wide, the
    // number stands at 626 and the unit at 566 + 2 + 60 + 25 = 653.
    const float statusWidth = widthOf(m_remainingStatus);
    m_remainingNumber->setPositionX(kRemainingX + statusWidth);
    m_remainingUnit->setPositionX(kRemainingX + 2.0f + statusWidth + widthOf(m_remainingNumber));
}

// Gives the largest whole unit only, rounded down: 90000 seconds give 1 天, 7199 give 1 小时, 600
// give 10 分钟. Under a minute still reads 1 分钟, so a running event does not show 0; below 1 second
// the empty unit says it is over.
std::string CLayerEventMainPageGridBox::formatRemainingTime(int seconds, int& number) {
    constexpr int kHour = 3600;
    constexpr int kDay = 24 * kHour;
    if (seconds < 1) {
        number = 0;
        return "";
    }
    if (seconds >= kDay) {
        number = seconds / kDay;
        return "天";
    }
    if (seconds >= kHour) {
        number = seconds / kHour;
        return "小时";
    }
    number = std::max(seconds / 60, 1);
    return "分钟";
}

void CLayerEventMainPageGridBox::initAdvantages() {
    addPlate(m_header, "you_xiang_bei_hong.png", GxPoint(30.0f, 3.0f), GxSize(560.0f, 53.0f),
             GxPoint(185.0f, 417.0f), kLeftMiddle);
    DialogParts::addShadowed(m_header, "本期优势国家", 29.0f, GxSize(180.0f, 40.0f), gx::kGxTextAlignmentLeft,
                             kWhite, GxPoint(293.0f, 419.0f), kShadowDrop, 0, m_fontName.c_str());
    for (size_t k = 0; k < m_advantageNations.size(); ++k) {
        const float step = kAdvantageStep * static_cast<float>(k);
        gx::GxSprite* badge =
            gx::GxSprite::create(("color_type_" + intToString(m_advantageColours[k]) + ".png").c_str());
        badge->setPosition(GxPoint(420.0f + step, 419.0f));
        m_header->addChild(badge);
        DialogParts::addShadowed(m_header, NATION_NAME[m_advantageNations[k]], 29.0f, GxSize(60.0f, 40.0f),
                                 gx::kGxTextAlignmentLeft, kWhite, GxPoint(483.0f + step, 419.0f),
                                 kShadowDrop, 0, m_fontName.c_str());
    }
}

void CLayerEventMainPageGridBox::initPanels() {
    m_creditPanel = bgAreaCell::create(
        "huo_d_zhu_fang_chang_1.png", m_cellPriority,
        gx::GxCallFuncO::create(this, gx::gxSelector(&CLayerEventMainPageGridBox::onCreditPanel), nullptr));
    m_creditPanel->showCreditInfo(m_credit, m_nextCreditReward, m_nextCreditTarget, m_hasNextCreditReward);
    m_creditPanel->setPosition(GxPoint(256.0f, 45.5f));
    m_header->addChild(m_creditPanel);

    m_rankPanel = bgAreaCell::create(
        "huo_d_zhu_fang_chang_2.png", m_cellPriority,
        gx::GxCallFuncO::create(this, gx::gxSelector(&CLayerEventMainPageGridBox::onRankPanel), nullptr));
    m_rankPanel->showRankInfo(m_myRank, m_rankTarget);
    m_rankPanel->setPosition(GxPoint(506.0f, 45.5f));
    m_header->addChild(m_rankPanel);
    updateRankCountdown();
}

void CLayerEventMainPageGridBox::initDetailButton() {
    // Its action is given on entering the stage: a button lets its action go whenever it leaves it.
    auto* button = CommonControls::ButtonNormal::create("", nullptr, 152.0f, 62.0f, 0, m_buttonPriority, 25);
    button->setPosition(GxPoint(93.0f, 417.0f));
    m_header->addChild(button);
    m_detailButton = button;
    gx::GxSprite* icon = gx::GxSprite::create("huo_d_zhu_gan_tan_hao.png");
    icon->setPosition(GxPoint(41.0f, 417.0f));
    m_header->addChild(icon);
    DialogParts::addShadowed(m_header, "活动详细", 25.0f, GxSize(120.0f, 35.0f), gx::kGxTextAlignmentCenter,
                             kGoldCaption, GxPoint(103.0f, 419.0f), kShadowDrop, 3, m_fontName.c_str());
}

void CLayerEventMainPageGridBox::addStageRow(int index) {
    gx::GxNode* row = gx::GxNode::create();
    // Rows stack downwards from the header. Row 0 lies one step below it, and the last row lands
    // at y 0: the total height less the header less all the steps.
    row->setPosition(GxPoint(
        0.0f, static_cast<float>(m_totalHeight - kHeaderHeight - (kRowHeight + kRowGap) * (index + 1))));
    addChild(row);
    const int stageId = m_stageIds[static_cast<size_t>(index)];
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(stageId);

    addPlate(row, "huo_dong_pai_ming_bei_2.png", GxPoint(46.0f, 47.5f), GxSize(770.0f, kRowHeight),
             GxPoint(0.0f, 65.0f), kLeftMiddle);
    addPlate(row, "you_xiang_bei_hong_3.png", GxPoint(30.0f, 3.0f), GxSize(330.0f, 37.0f),
             GxPoint(23.0f, 98.0f), kLeftMiddle);
    // A stage the table lacks is shown by its id alone.
    const std::string name = stage ? stage->getName() : intToString(stageId);
    // The black copy goes in first, 2 points lower, and the white one is drawn over it, which
    // leaves a shadow under the name.
    addLabel(row, name, m_fontName, 26.0f, GxSize(220.0f, 40.0f), kBlack, GxPoint(38.0f, 98.0f));
    addLabel(row, name, m_fontName, 26.0f, GxSize(220.0f, 40.0f), kWhite, GxPoint(38.0f, 100.0f));
    addLabel(row, "掉落:", m_fontName, 27.0f, GxSize(130.0f, 40.0f), kEarth, GxPoint(28.0f, 44.0f));
    if (stage) {
        const std::vector<ItemCount> drops = stage->getFinishLoot();
        for (size_t k = 0; k < drops.size(); ++k) {
            CItemAvatar* drop =
                CItemAvatar::create(drops[k].itemId, drops[k].count, true, false, m_buttonPriority);
            if (drop) {
                drop->setScale(0.77f);
                drop->setPosition(GxPoint(134.0f + kDropStep * static_cast<float>(k), 32.0f));
                row->addChild(drop);
            }
        }
        auto* stars = CommonControls::StarLevelNode::create(stage->getBattlePower(), 25);
        stars->setPosition(GxPoint(429.0f, 100.0f));
        row->addChild(stars);
    }
    gx::GxLabelTTF* caption =
        addLabel(row, "剩余", m_fontName, 27.0f, kFreeWidth, kEarth, GxPoint(634.0f, 100.0f));
    // The caption has free width, so the number starts 4 points after its end: 638 plus the width,
    // against the caption's 634.
    m_attemptLabels.push_back(addLabel(row, intToString(m_attemptsLeft), m_fontName, 27.0f,
                                       GxSize(130.0f, 40.0f), kEarth,
                                       GxPoint(638.0f + widthOf(caption), 100.0f)));

    gx::extension::GxControlButton* fight = DialogParts::addButton(
        row, "wu_jiang_xin_an_huang_up.png", "wu_jiang_xin_an_huang_down.png", GxSize(120.0f, 62.0f),
        GxPoint(677.0f, 41.0f), m_buttonPriority, this, gx::gxSelector(&CLayerEventMainPageGridBox::onFight));
    if (fight) {
        // The tag carries the row to onFight, as all rows share that handler.
        fight->setTag(index);
    }
    // Stored even when null, so that index and row stay the same for getFightButton.
    m_fightButtons.push_back(fight);
    DialogParts::addShadowed(row, "战斗", 26.0f, GxSize(120.0f, 35.0f), gx::kGxTextAlignmentCenter,
                             kGoldCaption, GxPoint(677.0f, 41.0f), kShadowDrop, 0, m_fontName.c_str());
}

void CLayerEventMainPageGridBox::onEnter() {
    if (m_detailButton) {
        m_detailButton->setClickAction(
            gx::GxCallFunc::create(this, gx::gxSelector(&CLayerEventMainPageGridBox::onEventDetail)));
    }
    GxLayer::onEnter();
    // Registered without swallowing: touchBegan claims each touch, yet handlers asked after this
    // one still receive it.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_cellPriority, false);
    m_registered = true;
    // A purchase's reply reaches the card only through this notification, because the reply
    // handler is given no card.
    gx::GxNotificationCenter::sharedNotificationCenter()->addObserver(
        this, gxSelector(&CLayerEventMainPageGridBox::onBuyEventSuccess), kBuySucceeded, nullptr);
    schedule(gxSelector(&CLayerEventMainPageGridBox::onTick), kTickInterval);
}

// Undoes the registrations of onEnter, so that neither the notification centre nor the dispatcher
// calls a card off the stage. m_registered keeps the dispatcher removal from running without a
// matching add.
void CLayerEventMainPageGridBox::onExit() {
    gx::GxNotificationCenter::sharedNotificationCenter()->removeObserver(this, kBuySucceeded);
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

void CLayerEventMainPageGridBox::cleanup() {
    // The action refers to this card while the card's tree holds the button; letting the action go
    // breaks that circle, so the card can be freed.
    if (m_detailButton) {
        m_detailButton->setClickAction(nullptr);
    }
    GxLayer::cleanup();
}

bool CLayerEventMainPageGridBox::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerEventMainPageGridBox::onCreditPanel(gx::GxObject*) {
    if (m_event) {
        WindowManager::getInstance()->pushWindow(
            &AchievementReward::create,
            gx::makeArray(gx::GxString::create(m_event->getCreditLoot()), gx::GxInteger::create(m_credit)));
    }
}

void CLayerEventMainPageGridBox::onRankPanel(gx::GxObject*) {
    if (m_event) {
        // The rank list is read at the press and not when the card is built, so a list that
        // arrived in between is shown.
        WindowManager::getInstance()->pushWindow(
            &HeroAchievement::create, gx::GxString::create(DB_User::getInstance()->getCurEventRankList()));
    }
}

void CLayerEventMainPageGridBox::onEventDetail() {
    if (m_event) {
        WindowManager::getInstance()->pushWindow(&CLayerEventEntrance::create, nullptr);
    }
}

void CLayerEventMainPageGridBox::updateRankCountdown() {
    if (!m_rankPanel || m_rankPanel->getKind() != bgAreaCell::kRank || !m_rankPanel->getCountdownLabel()) {
        return;
    }
    const int64_t left = TimeManager::secondsUntilDailyReset(DB_User::getInstance()->getServerTime());
    m_rankPanel->getCountdownLabel()->setString(formatCountdown(static_cast<int>(left)).c_str());
}

// The daily countdown is redrawn on every tick, the event's time left more rarely: the counter
// lets kTicksPerRefresh ticks pass and the next one refreshes. With a limit of 3, that is the
// fourth tick, the eighth and so on.
void CLayerEventMainPageGridBox::onTick(float) {
    updateRankCountdown();
    if (m_tickCount < kTicksPerRefresh) {
        ++m_tickCount;
        return;
    }
    refreshRemainingTime();
    m_tickCount = 0;
}

void CLayerEventMainPageGridBox::onFight(gx::GxObject* sender, unsigned int) {
    auto* button = dynamic_cast<gx::GxNode*>(sender);
    const int row = button ? button->getTag() : -1;
    if (row < 0 || row >= m_rowCount) {
        return;
    }
    WindowManager* windows = WindowManager::getInstance();
    // The lock is tested before the attempts, so no purchase is offered for a stage that cannot be
    // fought yet.
    if (!isStageUnlocked(row)) {
        windows->showToast(kLockedStage);
        return;
    }
    if (m_attemptsLeft >= 1) {
        windows->pushWindow(WindowManager::factoryOf(GameWindow::BattleLegionSelect),
                            gx::GxInteger::create(m_stageIds[static_cast<size_t>(row)]));
        return;
    }
    const DB_User* user = DB_User::getInstance();
    const CVipLevel* vip = VipLevelTable::getInstance()->find(user->getVipLevel());
    // An unknown VIP level allows no purchases, so the press ends in one of the last two branches.
    const int allowed = vip ? vip->getWeekBattle() : 0;
    const int bought = user->getWeekBattleBuyCount();
    if (bought < allowed) {
        // The price depends on which purchase this is: with 2 already bought, it is that of the
        // third. It is kept in a member because the confirmation calls back later, and the gem
        // check must use the amount the player was shown.
        m_purchasePrice = weekBattlePrice(bought + 1);
        ask("主公你今天已经没法参加追击战了，是否花费" + intToString(m_purchasePrice) +
                "钻石购买1次参加资格?",
            "购买次数", &CLayerEventMainPageGridBox::buyEventTimesAction);
    } else if (user->getVipLevel() >= kTopVipLevel) {
        windows->showToast(kNoMorePurchases);
    } else {
        ask("今日买活动次数已用尽，提升VIP等级可获得更多次数，是否充值?", "充值提醒",
            &CLayerEventMainPageGridBox::onRecharge);
    }
}

void CLayerEventMainPageGridBox::buyEventTimesAction() {
    // The price is compared with the gems held at the moment of confirming; too few sends no
    // request and opens a second question instead.
    if (DB_User::getInstance()->getGem() < m_purchasePrice) {
        ask("命石不足，是否充值", "充值命石", &CLayerEventMainPageGridBox::onRecharge);
        return;
    }
    CommonUtils::lockTouches();
    // The lock goes back once, at the first answer; a retry of the popup sends without one.
    auto lockHeld = std::make_shared<bool>(true);
    // The callback captures the flag alone and not the card, so it can still run if the card is
    // closed before the reply. Copies of the callback share the one flag.
    NewWeb::getInstance()->request(
        kBuyAction, [lockHeld](const WebResponseInfo& info) { onPurchaseReply(info, *lockHeld); }, {}, true,
        "");
}

void CLayerEventMainPageGridBox::onPurchaseReply(const WebResponseInfo& info, bool& lockHeld) {
    // Done before the status is looked at, so a failed request gives the touches back too.
    if (lockHeld) {
        lockHeld = false;
        CommonUtils::unlockTouches();
    }
    if (info.status != kWebSuccess) {
        NewWeb::getInstance()->showError(info, nullptr);
        return;
    }
    if (!applyPurchase(info.data)) {
        gx::GxLog("CLayerEventMainPageGridBox: a purchase's reply without its counts; nothing changes");
        return;
    }
    // Sent only after the record is written, since the listener reads its new count from the
    // record and ignores the object passed along.
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(kBuySucceeded,
                                                                           gx::GxString::create(info.data));
}

// Reads the reply as fields joined by #: the first is not used, then come attempts used, gems and
// purchases made. "1#3#120#2" gives 3, 120 and 2. All three are parsed before anything is stored,
// so a short or malformed reply changes nothing; fields past the fourth are ignored.
bool CLayerEventMainPageGridBox::applyPurchase(const std::string& body) {
    const std::vector<std::string> fields = splitString(body, "#");
    int used = 0;
    int gems = 0;
    int bought = 0;
    if (fields.size() < 4 || !parseWholeInt(fields[1], used) || !parseWholeInt(fields[2], gems) ||
        !parseWholeInt(fields[3], bought)) {
        return false;
    }
    DB_User* user = DB_User::getInstance();
    user->setWeekBattleCount(used);
    user->setGem(gems);
    user->setWeekBattleBuyCount(bought);
    return true;
}

void CLayerEventMainPageGridBox::onRecharge() {
    WindowManager::getInstance()->showToast(kRechargeClosed);
}

void CLayerEventMainPageGridBox::onBuyEventSuccess(gx::GxObject*) {
    showAttemptsLeft();
}

void CLayerEventMainPageGridBox::showAttemptsLeft() {
    m_attemptsLeft = GlobalConfig::getInstance()->getIntValue("WeeklyEventDailyLimit") -
                     DB_User::getInstance()->getWeekBattleCount();
    const std::string text = intToString(m_attemptsLeft);
    for (gx::GxLabelTTF* label : m_attemptLabels) {
        label->setString(text.c_str());
    }
}

// The message and title travel as one string with # between them, so keep that sign out of both.
// The action is called on this card without arguments; what it needs, such as m_purchasePrice, has
// to be in members beforehand.
void CLayerEventMainPageGridBox::ask(const std::string& message, const std::string& title,
                                     void (CLayerEventMainPageGridBox::*action)()) {
    WindowManager::getInstance()->pushWindow(
        &CLayerConfirmationDialog::create,
        gx::makeArray(gx::GxString::create(message + "#" + title),
                      gx::GxCallFunc::create(this, gx::gxSelector(action))));
}
