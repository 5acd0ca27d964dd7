/*
 * Builds the tall content of the event page: an introduction panel and below it three reward
 * panels, for merit, rank and clearing. Creation looks up the current event, lays out the panels
 * from the measured height of the introduction, and then fills in the player's numbers, stars and
 * reward icons. That order matters, because the filling step adds its children to panel nodes the
 * layout step creates. The raw reward texts are kept from the filling step, and the buttons later
 * send them in a posted event rather than opening windows here. An event without a table row still
 * gives the full layout with empty texts.
 */
#include "Classes/quests/CLayerEventEntranceGridBox.h"

#include "Classes/base/GameListener.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/EventBattlefieldTable.h"
#include "Classes/quests/EventCalendar.h"
#include "Classes/shell/CAudio.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "Classes/ui/StarLevelNode.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxLog.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr gx::gxColor3B kRed{255, 0, 0};
constexpr gx::gxColor3B kCaptionText{68, 51, 51};
constexpr gx::gxColor3B kThresholdColour{157, 0, 8};
constexpr float kTextSize = 28.0f;
constexpr float kValueY = 208.0f;
constexpr float kIconY = 127.0f;
constexpr float kIconStep = 95.0f;
constexpr int kButtonsBefore = 100;
const gx::GxPoint kLeftMiddle(0.0f, 0.5f);
const gx::GxPoint kLeftTop(0.0f, 1.0f);
constexpr const char* kStrip = "huo_dong_da_chang_tiao.png";
constexpr const char* kOrnament = "huo_dong_da_tu_an.png";
constexpr const char* kClearBox = "huo_dong_da_tou_ming.png";
constexpr const char* kValueFont = "num_jun_tuan_02.fnt";

// One rule line: its text, its box width, whether it is a (red) heading, and its y as base - T - offset.
struct Rule {
    const char* text;
    float width;
    bool heading;
    int base;
    float offset;
};

// Only the sum of base and offset counts: the line lies that far below h - t, the panel's height
// less the introduction's. The bases continue one another, 277 + 210 = 487 and 487 + 140 = 627, so
// a line inserted in the middle means raising the sums of those after it. The last line starts at
// 627 + 385 = 1012, and kIntroExtra has to leave room for that and for the line's own height.
const Rule kRules[] = {
    {"追击战规则:", 200.0f, true, 277, 0.0f},
    {"优势国家-", 200.0f, true, 277, 35.0f},
    {"每期追击战都会有一到两个优势国家,可以对追击战的敌人造成1.3倍伤害.", 720.0f, false, 277, 70.0f},
    {"战斗倒计时-", 200.0f, true, 277, 175.0f},
    {"追击战中,每波战斗都有倒计时,主公必须在倒计时前击杀敌人,否则敌人就会全部撤退,"
     "主公将再也无法获得这些敌人的分数.",
     720.0f, false, 277, 210.0f},
    {"活动中,主公获得的得分由三部分构成:", 0.0f, true, 487, 140.0f},
    {"通关得分-", 0.0f, true, 627, 35.0f},
    {"主公只要击杀了敌人主将,或者在敌人主将逃走后依然存活,即可获得通关得分.", 720.0f, false, 627, 70.0f},
    {"击杀得分-", 0.0f, true, 627, 140.0f},
    {"主公可以通过击杀敌人获得得分,击杀不同的敌人获得的得分都不一样.击杀越强力的敌人,获得的得分越多.", 720.0f,
     false, 627, 175.0f},
    {"牌型得分-", 0.0f, true, 627, 245.0f},
    {"主公击杀敌人时使用的牌型越强力,就能获得越多的得分!用强力的牌型击杀强力的敌人,奖励更多.", 720.0f, false,
     627, 280.0f},
    {"速度得分-", 0.0f, true, 627, 350.0f},
    {"每轮战斗都会进行倒计时,主公需要快速击杀敌人通过.越快击杀敌人,获得的速度加分奖励越高.", 720.0f, false,
     627, 385.0f},
};

// A label of the given font, left-aligned in its box and hung from its top left corner.
gx::GxLabelTTF* addHungText(gx::GxNode* parent, const std::string& text, float width,
                            const gx::gxColor3B& colour, float x, float y) {
    gx::GxLabelTTF* label =
        gx::GxLabelTTF::create(text.c_str(), CLayerEventEntranceGridBox::kTextFont, kTextSize,
                               gx::GxSize(width, 0.0f), gx::kGxTextAlignmentLeft);
    label->setColor(colour);
    // With the top left corner as anchor, y is the top of the text, and a text that wraps into
    // more lines grows downwards from there.
    label->setAnchorPoint(kLeftTop);
    label->setPosition(gx::GxPoint(x, y));
    parent->addChild(label);
    return label;
}

void addOrnament(gx::GxNode* parent, float x, float y) {
    gx::GxSprite* ornament = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(kOrnament));
    ornament->setPosition(gx::GxPoint(x, y));
    parent->addChild(ornament);
}

}  // namespace

// What sets one reward panel apart from the others.
struct CLayerEventEntranceGridBox::SectionLook {
    // The three section functions fill this struct by position, so a change in the order of the
    // fields must be repeated in each of those lists.
    float rightOrnamentX;
    const char* title;
    float titleWidth;
    const char* word;
    float wordX;
    gx::GxSize captionBox;
    float captionBoxX;
    const char* caption;
    float captionWidth;
    float captionX;
};

CLayerEventEntranceGridBox* CLayerEventEntranceGridBox::create(int touchPriority) {
    auto* box = new CLayerEventEntranceGridBox();
    return gx::gxAutoreleaseIfInit(box, box->init(touchPriority));
}

// The font name and the event record are set before initLayout(), which uses both, and
// updateData() comes last because it needs the panel nodes. A missing record is only logged; the
// code that reads it checks for null and uses empty texts or lists instead.
bool CLayerEventEntranceGridBox::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_fontName = kFontName;
    DB_User* user = DB_User::getInstance();
    m_eventId = user->getCurEventId();
    m_eventRecord = EventBattlefieldTable::getInstance()->find(m_eventId);
    if (!m_eventRecord) {
        gx::GxLog("event entrance: event %d is not in the event table; its panels stay empty", m_eventId);
    }
    initLayout();
    updateData();
    return true;
}

bool CLayerEventEntranceGridBox::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerEventEntranceGridBox::initLayout() {
    // The introduction is measured on the label that shows it, so the lines below never overlap it.
    const std::string introduction = m_eventRecord ? m_eventRecord->getIntroduce() : "";
    // Made here to be measured but given its parent only in initIntroSection(), which runs later
    // in this same call.
    m_introLabel = gx::GxLabelTTF::create(introduction.c_str(), kTextFont, kTextSize,
                                          gx::GxSize(720.0f, 0.0f), gx::kGxTextAlignmentLeft);
    // The panel's height is the text's height plus a fixed amount for everything else, cut to a
    // whole number. Since h - t is therefore nearly constant, the lines below the introduction
    // keep their distance from the panel's bottom, and a longer text makes the panel grow at the
    // top.
    m_introHeight = static_cast<int>(m_introLabel->getContentSize().height + kIntroExtra);
    // Four gaps for four panels, one above each. Say the introduction is 900 high, a gap 10 and a
    // section 270: the box is 900 + 40 + 810 = 1750, the introduction's node lies at 1750 - 10 -
    // 900 = 840, and the sections lie at 560, 280 and 0. The last section ends exactly at the
    // bottom, so the factor here and the offsets below must change together.
    m_boxHeight = m_introHeight + 4 * m_panelGap + 3 * m_sectionHeight;

    m_introNode = gx::GxNode::create();
    m_introNode->setPosition(gx::GxPoint(0.0f, static_cast<float>(m_boxHeight - m_panelGap - m_introHeight)));
    addChild(m_introNode);
    for (int i = 0; i < 3; ++i) {
        m_sectionNodes[i] = gx::GxNode::create();
        m_sectionNodes[i]->setPosition(
            gx::GxPoint(0.0f, static_cast<float>(m_boxHeight - m_introHeight - (i + 2) * m_panelGap -
                                                 (i + 1) * m_sectionHeight)));
        addChild(m_sectionNodes[i]);
    }
    m_introBackground =
        CommonUtils::addStretched(m_introNode, "huo_dong_da_hua_bei_jing.png", gx::GxPoint(95.0f, 95.0f),
                                  gx::GxSize(813.0f, static_cast<float>(m_introHeight)),
                                  gx::GxPoint(0.0f, static_cast<float>(m_introHeight / 2)));
    if (m_introBackground) {
        // With the anchor at the middle of the left edge, the position of x 0 and half the height
        // makes the frame cover its node from the origin.
        m_introBackground->setAnchorPoint(kLeftMiddle);
    }
    for (int i = 0; i < 3; ++i) {
        m_sectionFrames[i] =
            CommonUtils::addStretched(m_sectionNodes[i], "xuan_guan_bei_jing.png", gx::GxPoint(46.0f, 47.5f),
                                      gx::GxSize(803.0f, static_cast<float>(m_sectionHeight)),
                                      gx::GxPoint(0.0f, m_sectionHeight / 2.0f));
        if (m_sectionFrames[i]) {
            m_sectionFrames[i]->setAnchorPoint(kLeftMiddle);
        }
    }
    // These calls rely on the nodes and on the introduction's height from above, and they come
    // after the frames so that the contents are added on top of them.
    initIntroSection();
    initMeritRewardSection();
    initRankRewardSection();
    initClearRewardSection();
    setContentSize(gx::GxSize(static_cast<float>(m_boxWidth), static_cast<float>(m_boxHeight)));
}

void CLayerEventEntranceGridBox::initIntroSection() {
    const int h = m_introHeight;
    const float t = m_introLabel->getContentSize().height;
    const float stripY = static_cast<float>(h - 63);
    CommonUtils::addStretched(m_introNode, kStrip, gx::GxPoint(15.0f, 15.0f), gx::GxSize(645.0f, 55.0f),
                              gx::GxPoint(403.5f, stripY));
    addOrnament(m_introNode, 126.0f, stripY);
    // Mirrors the left ornament, 126 points in from either side of the box.
    addOrnament(m_introNode, static_cast<float>(m_boxWidth - 126), stripY);
    DialogParts::addText(m_introNode, "追 击 战 介 绍", kTextSize, gx::GxSize(300.0f, 30.0f),
                         gx::kGxTextAlignmentCenter, kRed, gx::GxPoint(401.5f, static_cast<float>(h - 60)), 0,
                         m_fontName.c_str());
    m_introLabel->setColor(DialogParts::kBlack);
    m_introLabel->setAnchorPoint(kLeftTop);
    m_introLabel->setPosition(gx::GxPoint(60.0f, static_cast<float>(h - 102)));
    m_introNode->addChild(m_introLabel);

    // The introduction starts at h - 102 and is t high, so it ends at h - 102 - t; the first time
    // line hangs 35 points below that. The opening and closing lines follow at further steps of
    // 35, and the first rule, at h - 277 - t, leaves 70 points after the closing line.
    const float timeY = static_cast<float>(h - 137) - t;
    addHungText(m_introNode, "追击战时间:", 200.0f, kRed, 56.0f, timeY);
    // Without an event record both time lines are still made, with empty text, so the two members
    // are set either way.
    m_startLine = addHungText(m_introNode, m_eventRecord ? EventCalendar::openingLine(*m_eventRecord) : "",
                              0.0f, DialogParts::kBlack, 56.0f, timeY - 35.0f);
    m_endLine = addHungText(m_introNode, m_eventRecord ? EventCalendar::closingLine(*m_eventRecord) : "",
                            0.0f, DialogParts::kBlack, 56.0f, timeY - 70.0f);
    for (const Rule& rule : kRules) {
        m_ruleLabels.push_back(addHungText(m_introNode, rule.text, rule.width,
                                           rule.heading ? kRed : DialogParts::kBlack, 56.0f,
                                           static_cast<float>(h - rule.base) - t - rule.offset));
    }
}

// Draws what the three reward panels share and takes the differences from look. The index picks
// the panel's node and must be 0 to 2. The player's value, the icons and the buttons are not drawn
// here: updateData() and the callers add them to the same node.
void CLayerEventEntranceGridBox::initRewardSection(int index, const SectionLook& look) {
    gx::GxNode* node = m_sectionNodes[index];
    // Measured down from the panel's top edge, so the title strip, its ornaments and the title
    // move together when the section height changes; the parts below use fixed heights from the
    // bottom.
    const float top = static_cast<float>(m_sectionHeight - 42);
    CommonUtils::addStretched(node, kStrip, gx::GxPoint(15.0f, 15.0f), gx::GxSize(745.0f, 55.0f),
                              gx::GxPoint(401.5f, top));
    addOrnament(node, 76.0f, top);
    addOrnament(node, look.rightOrnamentX, top);
    DialogParts::addText(node, look.title, kTextSize, gx::GxSize(look.titleWidth, 30.0f),
                         gx::kGxTextAlignmentCenter, kRed, gx::GxPoint(401.5f, top + 2.5f), 0,
                         m_fontName.c_str());
    CommonUtils::addStretched(node, "huo_dong_pai_ming_xiao_4.png", gx::GxPoint(140.0f, 2.0f),
                              gx::GxSize(410.0f, 48.0f), gx::GxPoint(401.5f, kValueY));
    gx::GxSprite* word = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(look.word));
    word->setPosition(gx::GxPoint(look.wordX, 207.0f));
    node->addChild(word);
    CommonUtils::addStretched(node, kClearBox, gx::GxPoint(20.0f, 20.0f), look.captionBox,
                              gx::GxPoint(look.captionBoxX, 125.0f));
    CommonUtils::addStretched(node, kClearBox, gx::GxPoint(20.0f, 20.0f), gx::GxSize(745.0f, 63.0f),
                              gx::GxPoint(401.5f, 41.0f));
    const gx::GxSize captionBox(look.captionWidth, 30.0f);
    // The caption is drawn twice to give it a shadow: this black copy first at y 124, then the
    // white one at y 126 over it.
    DialogParts::addText(node, look.caption, kTextSize, captionBox, gx::kGxTextAlignmentLeft,
                         DialogParts::kBlack, gx::GxPoint(look.captionX, 124.0f), 0, m_fontName.c_str());
    // The clear panel's white copy sits one point right of its shadow; the others' right over it.
    const float whiteX = index == 2 ? look.captionX + 1.0f : look.captionX;
    DialogParts::addText(node, look.caption, kTextSize, captionBox, gx::kGxTextAlignmentLeft,
                         DialogParts::kWhite, gx::GxPoint(whiteX, 126.0f), 0, m_fontName.c_str());
}

// Makes a button without a click action, which onEnter() sets later. When the button can't be
// made, null is returned and stored, and onEnter() skips that entry.
CommonControls::ButtonNormal* CLayerEventEntranceGridBox::addButton(int section, const char* title,
                                                                    const gx::GxPoint& position) {
    CommonControls::ButtonNormal* button = CommonControls::ButtonNormal::create(
        title, nullptr, 218.0f, 63.0f, 0, CommonUtils::priorityBefore(m_touchPriority, kButtonsBefore), 25);
    if (button) {
        button->setPosition(position);
        m_sectionNodes[section]->addChild(button);
    }
    return button;
}

// The index is not checked and must be 0 to 3, in the order of kActions in onEnter(). An entry may
// be null if its button could not be made.
gx::GxNode* CLayerEventEntranceGridBox::getButton(int index) const {
    return m_buttons[index];
}

void CLayerEventEntranceGridBox::onEnter() {
    // Runs parallel to m_buttons: entry i is the action of button i. The rank panel holds buttons
    // 1 and 2, the rewards first and the ranking list second, so swapping entries here or in
    // initRankRewardSection() alone would make a button open the other's window.
    static const ButtonAction kActions[] = {
        &CLayerEventEntranceGridBox::onShowMeritRewards,
        &CLayerEventEntranceGridBox::onShowRankRewards,
        &CLayerEventEntranceGridBox::onShowRankList,
        &CLayerEventEntranceGridBox::onShowDifficulties,
    };
    for (int i = 0; i < 4; ++i) {
        if (m_buttons[i]) {
            // Set on each entry to the stage, before the base class's onEnter(), with a new call
            // that targets this box.
            m_buttons[i]->setClickAction(gx::GxCallFunc::create(this, gx::gxSelector(kActions[i])));
        }
    }
    GxLayer::onEnter();
}

void CLayerEventEntranceGridBox::initMeritRewardSection() {
    initRewardSection(0, SectionLook{727.0f, "战 功 奖 励", 160.0f, "huo_dong_da_zhan_gong_zi.png", 338.0f,
                                     gx::GxSize(180.0f, 47.0f), 120.0f, "下一奖励", 120.0f, 102.0f});
    // Only the caption stands here; updateData() puts the number next to it at the same height, y
    // 41.
    DialogParts::addText(m_sectionNodes[0], "需要战功：", 29.0f, gx::GxSize(150.0f, 35.0f),
                         gx::kGxTextAlignmentLeft, kCaptionText, gx::GxPoint(114.0f, 41.0f), 0,
                         m_fontName.c_str());
    m_buttons[0] = addButton(0, "查看全部", gx::GxPoint(665.0f, 42.0f));
}

void CLayerEventEntranceGridBox::initRankRewardSection() {
    initRewardSection(1,
                      SectionLook{669.0f, "战 功 排 名 奖 励", 300.0f, "huo_dong_da_pai_ming_zi.png", 338.0f,
                                  gx::GxSize(220.0f, 47.0f), 140.0f, "当前排名奖励", 170.0f, 127.0f});
    m_buttons[1] = addButton(1, "查看全部", gx::GxPoint(665.0f, 42.0f));
    // Button 2 stands at the left edge and button 1 at the right, so the indices don't follow the
    // order on screen.
    m_buttons[2] = addButton(1, "排行榜", gx::GxPoint(138.0f, 42.0f));
}

void CLayerEventEntranceGridBox::initClearRewardSection() {
    initRewardSection(2, SectionLook{669.0f, "本 次 通 关 可 得", 300.0f, "huo_dong_da_nan_du_zi.png", 308.0f,
                                     gx::GxSize(140.0f, 47.0f), 100.0f, "奖励", 70.0f, 77.0f});
    m_buttons[3] = addButton(2, "查看难度", gx::GxPoint(665.0f, 42.0f));
}

// Works panel by panel, each time deriving the data first and then drawing it. It is meant to run
// once per box, as init() does: it adds labels, stars and icons to the nodes and takes none away.
void CLayerEventEntranceGridBox::updateData() {
    const auto addValue = [this](int section, const std::string& text) {
        if (gx::GxLabelBMFont* value = gx::GxLabelBMFont::create(text.c_str(), kValueFont, 26.0f)) {
            value->setAnchorPoint(kLeftMiddle);
            value->setPosition(gx::GxPoint(418.0f, kValueY));
            m_sectionNodes[section]->addChild(value);
        }
    };
    parseNextMeritReward();
    addValue(0, intToString(m_myMerit));
    // When no threshold lies above the player's merit, this shows the value the member started
    // with, and no icon follows.
    DialogParts::addText(m_sectionNodes[0], intToString(m_nextMeritThreshold), 29.0f,
                         gx::GxSize(300.0f, 35.0f), gx::kGxTextAlignmentLeft, kThresholdColour,
                         gx::GxPoint(330.0f, 41.0f), 0, m_fontName.c_str());
    addRewardIcons(m_nextMeritRewardIds, 0);

    parseRankReward();
    // Rank 0 stands for having no rank, so a word is shown in place of the number.
    addValue(1, m_myRank == 0 ? "无" : intToString(m_myRank));
    addRewardIcons(m_rankRewardIds, 1);

    findTopDifficulty();
    m_stars = CommonControls::StarLevelNode::create(m_topDifficulty, 25);
    if (m_stars) {
        m_stars->setPosition(gx::GxPoint(402.0f, kValueY));
        m_sectionNodes[2]->addChild(m_stars);
    }
    std::vector<int> clearRewards;
    // An id of 0 means that no stage was chosen, and the table is then not asked. In that case, or
    // for a stage without loot, the list stays empty and the panel shows no icons.
    if (const BattleStageRecord* stage =
            m_topBattleId != 0 ? BattleStageTable::getInstance()->find(m_topBattleId) : nullptr) {
        for (const ItemCount& loot : stage->getLoot1()) {
            clearRewards.push_back(loot.itemId);
        }
    }
    addRewardIcons(clearRewards, 2);
}

// Finds the first threshold above the player's merit. With "100,5#300,6" and a merit of 100, the
// first record fails because 100 is not greater than 100, and the second gives threshold 300 and
// reward 6. The search stops at the first hit in the text's order, so the thresholds must be
// written in rising order for it to be the next one.
void CLayerEventEntranceGridBox::parseNextMeritReward() {
    m_myMerit = DB_User::getInstance()->getCurEventPoints();
    m_creditLootText = m_eventRecord ? m_eventRecord->getCreditLoot() : "";
    for (const std::string& record : splitString(m_creditLootText, "#")) {
        const std::vector<int> numbers = splitToInts(record, ",");
        // A record with fewer than two numbers is skipped, which guarantees that numbers[0] and
        // numbers[1] exist below. Numbers after the second are not used.
        if (numbers.size() < 2) {
            continue;
        }
        if (numbers[0] > m_myMerit) {
            m_nextMeritThreshold = numbers[0];
            m_nextMeritRewardIds.push_back(numbers[1]);
            return;
        }
    }
}

// Finds the rewards of the tier the player's rank falls in; a tier is its last rank, "^", then
// rewards parted by "$". With "1^5,1#10^7,3$8,1" and rank 4, the first tier is passed over because
// 1 is less than 4, and the second gives the ids 7 and 8; the numbers after the ids are dropped.
// Tiers must be in rising order, since the first that reaches the rank wins. A rank beyond the
// last tier gives no rewards.
void CLayerEventEntranceGridBox::parseRankReward() {
    m_myRank = DB_User::getInstance()->getCurEventMyRank();
    // Stored before the test for rank 0, because the button for all rank rewards sends this text
    // for players without a rank too.
    m_rankLootText = m_eventRecord ? m_eventRecord->getNumberLoot() : "";
    m_rankRewardIds.clear();
    if (m_myRank == 0) {
        return;
    }
    for (const std::string& tier : splitString(m_rankLootText, "#")) {
        const std::vector<std::string> parts = splitString(tier, "^");
        if (parts.size() < 2 || stringToInt(parts[0]) < m_myRank) {
            continue;
        }
        for (const std::string& reward : splitString(parts[1], "$")) {
            m_rankRewardIds.push_back(splitToInts(reward, ",")[0]);
        }
        return;
    }
}

// Picks the event's hardest stage. The comparison is strict, so of equal stages the first in the
// event's order stays: powers 3, 5, 5 choose the second stage. Stages that are not in the table or
// have a power of 0 are never chosen, and if no stage qualifies m_topBattleId is left as it was.
void CLayerEventEntranceGridBox::findTopDifficulty() {
    m_battleIds = m_eventRecord ? m_eventRecord->getBattleList() : std::vector<int>{};
    m_topDifficulty = 0;
    for (const int battleId : m_battleIds) {
        const BattleStageRecord* stage = BattleStageTable::getInstance()->find(battleId);
        if (stage && stage->getBattlePower() > m_topDifficulty) {
            m_topDifficulty = stage->getBattlePower();
            m_topBattleId = battleId;
        }
    }
}

// Sets the icons in a row 95 points apart from the panel's own starting x: the third icon of panel
// 0 stands at 218 + 2 * 95 = 408. The section indexes kFirstX, the nodes and the icon lists alike,
// so it must be 0 to 2.
void CLayerEventEntranceGridBox::addRewardIcons(const std::vector<int>& ids, int section) {
    static constexpr float kFirstX[] = {218.0f, 270.0f, 177.0f};
    for (size_t i = 0; i < ids.size(); ++i) {
        CItemAvatar* icon = CItemAvatar::create(ids[i], -1, true, false,
                                                CommonUtils::priorityBefore(m_touchPriority, kButtonsBefore));
        if (!icon) {
            // The place is computed from i, so an icon that can't be made leaves a gap and the
            // later ones keep their positions; m_icons then holds fewer entries than ids.
            continue;
        }
        icon->setAnchorPoint(gx::GxPointZero);
        icon->setPosition(gx::GxPoint(kFirstX[section] + kIconStep * static_cast<float>(i), kIconY));
        m_sectionNodes[section]->addChild(icon);
        m_icons[section].push_back(icon);
    }
}

// Plays the click sound and sends the request as a game event. CLayerEventEntrance answers it
// while on stage, which keeps this box free of the dialogs' classes.
void CLayerEventEntranceGridBox::post(const std::string& request) {
    CAudio::getInstance()->playEffect("click_normal");
    GameListener::postEvent(kRequestEvent, request);
}

// Sends the text as updateData() stored it; for an event without a table row that is "0%" with
// nothing after it, which still opens the dialog.
void CLayerEventEntranceGridBox::onShowMeritRewards() {
    post("0%" + m_creditLootText);
}

// Unlike the two reward texts, the ranking is read from DB_User at the moment of the click, so it
// may be newer than the rank shown on the panel.
void CLayerEventEntranceGridBox::onShowRankList() {
    post("1%" + DB_User::getInstance()->getCurEventRankList());
}

void CLayerEventEntranceGridBox::onShowRankRewards() {
    post("2%" + m_rankLootText);
}

// The one request without a "%": the receiver takes the whole payload as the kind and asks for no
// text.
void CLayerEventEntranceGridBox::onShowDifficulties() {
    post("3");
}
