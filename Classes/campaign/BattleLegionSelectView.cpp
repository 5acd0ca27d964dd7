/*
 * Lets the player pick one of three legions and start the stage's battle with it. init copies the
 * legions' generals, builds the rows and then loads their tables, whose cells come back through
 * the data source methods. A start runs in steps: startBattle checks the stage's conditions,
 * sendLegion stores the choice, onChangeBattleArray asks for the battle, and onBattleCreated pays
 * for it and closes the window. The last two are driven by notifications, so they run just while
 * the window is on stage. Marking a legion and drawing a tip share m_busy, which keeps one from
 * running inside the other.
 */
#include "Classes/campaign/BattleLegionSelectView.h"

#include <algorithm>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/RandomTip.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/campaign/BattleLegionGeneralIcon.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/CWeb.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

using gx::extension::GxTableView;
using gx::extension::GxTableViewCell;

// Marks the leader sign inside an icon, so that tableCellAtIndex can tell what place a recycled
// icon was made for.
constexpr int kFirstPlaceTag = 1;
// The two answers a start waits for, in this order; the second is not listened for until the first
// has come.
constexpr const char* kLegionStored = "ChangeBattleArray";
constexpr const char* kBattleCreated = "WEBDATA_CREAT_BATTLE_PVE_SUCCESS";
constexpr const char* kLegionNames[] = {"第一军团", "第二军团", "第三军团"};
constexpr const char* kLabelFont = "Arial-BoldMT";
constexpr float kLabelSize = 24.0f;
constexpr const char* kNumberFont = "num_jun_tuan_02.fnt";
constexpr const char* kNoStamina = "体力不足";
constexpr const char* kNoAttemptsLeft = "今日次数已用完";
// The nine-slices' corners, in points of their pictures.
constexpr float kFrameInset = 12.0f;

// The stage types and what each checks before the legion goes.
constexpr int kCampaignStage = 1;
constexpr int kWeeklyEvent = 2;
constexpr int kOtherStage = 3;
// Passes startBattle without a check and has its battle created by a request of its own.
constexpr int kChallengeStage = 4;
constexpr int kEliteStage = 5;

// The window's origin in its parent; the children's positions, many of them negative, are offsets
// from it.
const gx::GxPoint kPosition(480.0f, 310.0f);
const gx::GxPoint kCharacterPosition(370.0f, 220.0f);
// The width wraps the text; the height 0 leaves it open, and changeTips measures what came out.
const gx::GxSize kTipBox(180.0f, 0.0f);
const gx::GxSize kBubbleMargin(30.0f, 40.0f);

// A missing picture shows as the white square rather than taking the window down.
gx::GxSprite* pictureOf(const char* name) {
    return gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name));
}

gx::GxNode* addSprite(gx::GxNode* parent, const char* picture, const gx::GxPoint& position) {
    gx::GxSprite* sprite = pictureOf(picture);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

// Swallows at the window's child priority, so nothing behind the window sees the touch.
CommonUtils::ButtonNode* addButton(gx::GxNode* parent, CommonUtils::ButtonNode* button,
                                   const gx::GxPoint& position, int priority) {
    button->setPosition(position);
    button->setTouchPriority(priority);
    button->setSwallowTouches(true);
    parent->addChild(button);
    return button;
}

}  // namespace

gx::GxLayer* BattleLegionSelectView::create(gx::GxObject* args, int touchPriority) {
    auto* view = new BattleLegionSelectView();
    return gx::gxAutoreleaseIfInit(view, view->init(args, touchPriority));
}

bool BattleLegionSelectView::init(gx::GxObject* args, int touchPriority) {
    // A null args fails here as well, since the cast of null gives null.
    auto* stageId = dynamic_cast<gx::GxInteger*>(args);
    if (!stageId || !GxLayer::init()) {
        return false;
    }
    m_stageId = stageId->getValue();
    // Shared by the buttons, the tables and the avatars. The window itself claims every touch it
    // is offered, so its children have to be asked before it.
    m_childPriority = CommonUtils::priorityBefore(touchPriority, 1);
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(touchPriority);
    addSprite(this, "zhu_jie_mian_bei_jing.png", gx::GxPoint(0.0f, 10.0f));

    CFormationConfig* legions = CFormationConfig::getInstance();
    m_chosenLegion = legions->getCurrentIndex();
    // The index is used for m_tabs and m_legionGenerals, so it must lie in 0 to 2; a stored 3
    // becomes 0.
    if (m_chosenLegion < 0 || m_chosenLegion >= kLegions) {
        gx::GxLog("BattleLegionSelectView: the current legion %d is not offered; legion 0 is chosen",
                  m_chosenLegion);
        m_chosenLegion = 0;
    }
    // Has to be done before the tables load, because generalAt reads these lists for each cell.
    for (int legion = 0; legion < kLegions; ++legion) {
        legions->getArmyGeneralIds(legion, m_legionGenerals[legion]);
    }

    buildFrame();
    buildCharacter();
    // Needs the tip holder that buildCharacter has just made.
    changeTips();
    m_startButton =
        addButton(this,
                  CommonUtils::getImageButton("xuan_guan_kai_shi_an.png", "xuan_guan_kai_shi_an_down.png",
                                              [this] { startBattle(); }),
                  gx::GxPoint(370.0f, -200.0f), m_childPriority);
    addSprite(m_startButton, "xuan_guan_kai_shi_zi.png", gx::GxPoint());
    for (int legion = 0; legion < kLegions; ++legion) {
        buildLegionRow(legion);
    }
    // generalAt knows a table by its place in m_legionTables and answers 0 for one not yet there.
    // Loading after the rows are complete makes the cells ask when the real generals can be found.
    for (GxTableView* table : m_legionTables) {
        table->setDirection(gx::extension::kGxScrollViewDirectionHorizontal);
        table->reloadData();
    }
    setPosition(kPosition);
    return true;
}

void BattleLegionSelectView::buildFrame() {
    gx::extension::GxScale9Sprite* frame =
        PopupPanel::insetFrame("xuan_guan_bei_jing_5.png", kFrameInset, gx::GxSize(918.0f, 580.0f));
    addChild(frame);
    m_backButton = addButton(
        this,
        CommonUtils::getImageButton("zhu_jie_mian_fan_hui_an.png", "zhu_jie_mian_fan_hui_an_down.png",
                                    [] { WindowManager::getInstance()->popWindow(nullptr); }),
        gx::GxPoint(-425.0f, 270.0f), m_childPriority);
}

void BattleLegionSelectView::buildCharacter() {
    gx::GxSprite* picture = pictureOf("xuan_guan_ren_wu.png");
    const gx::GxSize size = picture->getContentSize();
    m_characterButton =
        addButton(this, CommonUtils::ButtonNode::create(size), kCharacterPosition, m_childPriority);
    m_characterButton->addChild(picture);
    // A touch that began on the picture draws a tip wherever it ends.
    m_characterButton->setEndedCallback([this](bool) { changeTips(); });
    m_tipHolder = gx::GxNode::create();
    // Puts the holder 5 points above the picture's lower edge: for a picture 300 high, y = 220 -
    // 150 + 5 = 75. The bubbles hang down from there.
    m_tipHolder->setPosition(
        gx::GxPoint(kCharacterPosition.x, kCharacterPosition.y - size.height / 2 + 5.0f));
    addChild(m_tipHolder);
}

void BattleLegionSelectView::buildLegionRow(int legion) {
    gx::GxNode* row = gx::GxNode::create();
    // Legion 0 lies at y = 180, legion 1 at 0 and legion 2 at -180.
    row->setPosition(gx::GxPoint(0.0f, (1 - legion) * 180.0f));
    addChild(row);

    Tab& tab = m_tabs[legion];
    tab.node = gx::GxNode::create();
    tab.node->setPosition(gx::GxPoint(-355.0f, -20.0f));
    row->addChild(tab.node);
    const gx::GxSize tabSize(165.0f, 80.0f);
    tab.normal = PopupPanel::insetFrame("jun_tan_bian_hui_an_niu_up.png", kFrameInset, tabSize);
    tab.pressed = PopupPanel::insetFrame("jun_tan_bian_huang_an_niu_down.png", kFrameInset, tabSize);
    // The tab keeps its own pointers to the two frames the button is given, because showTab also
    // uses them to mark the chosen legion.
    tab.button =
        addButton(tab.node,
                  CommonUtils::getButton(
                      tab.normal, tab.pressed, [this, legion] { selectLegion(legion); }, gx::GxSize()),
                  gx::GxPoint(), m_childPriority);
    tab.marker = addSprite(tab.node, "jun_tan_bian_huang_tu_biao.png", gx::GxPoint(80.0f, 0.0f));
    tab.marker->setRotation(180.0f);
    tab.label = gx::GxLabelTTF::create(kLegionNames[legion], kLabelFont, kLabelSize);
    tab.node->addChild(tab.label);
    // showTab uses the marker, both frames and the label unchecked, so it comes after the last of
    // them is made.
    showTab(legion, legion == m_chosenLegion);

    gx::GxNode* powerStrip = gx::GxNode::create();
    powerStrip->setPosition(gx::GxPoint(0.0f, 65.0f));
    row->addChild(powerStrip);
    powerStrip->addChild(
        PopupPanel::insetFrame("ji_ce_pei_zhi_huang_qu.png", kFrameInset, gx::GxSize(370.0f, 40.0f)));
    addSprite(powerStrip, "jun_tan_bian_zhan_dou_zi.png", gx::GxPoint(-100.0f, 0.0f))->setScale(0.85f);
    const std::string power = intToString(CFormationConfig::getInstance()->getArmyPower(legion));
    if (gx::GxLabelBMFont* number = gx::GxLabelBMFont::create(power.c_str(), kNumberFont)) {
        number->setScale(0.85f);
        // Anchored at its left edge, the number grows to the right from x = -20 however many
        // digits it has.
        number->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
        number->setPosition(gx::GxPoint(-20.0f, 0.0f));
        powerStrip->addChild(number);
    } else {
        gx::GxLog("BattleLegionSelectView: the font %s is missing; the power is not shown", kNumberFont);
    }

    gx::GxNode* generalStrip = gx::GxNode::create();
    generalStrip->setPosition(gx::GxPoint(0.0f, -20.0f));
    row->addChild(generalStrip);
    const gx::GxSize stripSize(535.0f, 125.0f);
    generalStrip->addChild(PopupPanel::insetFrame("tan_suo_bei_jing_tou_2.png", kFrameInset, stripSize));
    // 535 - 20 = 515 points wide, while five cells of 95 take 475, so a whole legion fits without
    // scrolling.
    const gx::GxSize tableSize(stripSize.width - 20.0f, kCellSide);
    GxTableView* table = GxTableView::create(this, tableSize);
    table->setPosition(gx::GxPoint(-tableSize.width / 2, -tableSize.height / 2));
    table->setTouchPriority(m_childPriority);
    generalStrip->addChild(table);
    // init builds the rows in the order 0, 1, 2, which makes a table's place in this list its
    // legion; generalAt and getLegionTable rely on that.
    m_legionTables.push_back(table);
}

void BattleLegionSelectView::showTab(int legion, bool chosen) {
    const Tab& tab = m_tabs[legion];
    tab.marker->setVisible(chosen);
    // The two frames are always opposites here: the chosen tab keeps wearing its pressed frame.
    tab.normal->setVisible(!chosen);
    tab.pressed->setVisible(chosen);
    tab.label->setColor(chosen ? kChosenColour : kOtherColour);
}

void BattleLegionSelectView::onEnter() {
    GxLayer::onEnter();
    gx::GxNotificationCenter::sharedNotificationCenter()->addObserver(
        this, gxSelector(&BattleLegionSelectView::onChangeBattleArray), kLegionStored, nullptr);
    setTouchEnabled(true);
}

void BattleLegionSelectView::onExit() {
    setTouchEnabled(false);
    // Also drops the subscription onChangeBattleArray may have added. Entering again restores just
    // the one for the stored legion.
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    GxLayer::onExit();
}

bool BattleLegionSelectView::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void BattleLegionSelectView::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void BattleLegionSelectView::touchEnded(gx::GxTouch*, gx::GxEvent*) {}

gx::GxSize BattleLegionSelectView::cellSizeForTable(GxTableView*) {
    return gx::GxSize(kCellSide, kCellSide);
}

unsigned int BattleLegionSelectView::numberOfCellsInTableView(GxTableView*) {
    // The count is fixed: a legion with fewer generals fills up with empty places, for which
    // generalAt answers 0.
    return kCellsPerLegion;
}

GxTableViewCell* BattleLegionSelectView::tableCellAtIndex(GxTableView* table, unsigned int idx) {
    const int general = generalAt(table, idx);
    GxTableViewCell* cell = table->dequeueCell();
    if (cell) {
        auto* icon = dynamic_cast<BattleLegionGeneralIcon*>(cell->getChildByTag(kIconTag));
        // Only cell 0 bears the first-place mark: a cell recycled from another place is rebuilt.
        const bool marked = icon && icon->getChildByTag(kFirstPlaceTag) != nullptr;
        // The id alone is not enough. An empty cell from place 0, asked for as the empty place 3,
        // has the same id 0 but still bears the mark, so its icon is replaced.
        if (icon && icon->getGeneralId() == general && marked == (idx == 0)) {
            return cell;
        }
        if (icon) {
            // Without this the new icon would lie over the old one, and the tag would stand for
            // two children.
            icon->removeFromParent();
        }
    } else {
        cell = GxTableViewCell::create();
    }
    gx::GxNode* icon = makeIcon(general, idx);
    icon->setTag(kIconTag);
    icon->setPosition(gx::GxPoint(kCellSide / 2, kCellSide / 2));
    cell->addChild(icon);
    return cell;
}

int BattleLegionSelectView::generalAt(GxTableView* table, unsigned int idx) const {
    const auto found = std::find(m_legionTables.begin(), m_legionTables.end(), table);
    if (found == m_legionTables.end()) {
        return 0;
    }
    const std::vector<int>& generals = m_legionGenerals[found - m_legionTables.begin()];
    // For a legion of three generals, idx 3 and 4 give 0, the empty place.
    return idx < generals.size() ? generals[idx] : 0;
}

gx::GxNode* BattleLegionSelectView::makeIcon(int general, unsigned int idx) const {
    BattleLegionGeneralIcon* icon = BattleLegionGeneralIcon::create();
    // Stored for an empty place too, so that the reuse test in tableCellAtIndex can match it.
    icon->setGeneralId(general);
    gx::GxNode* content =
        general != 0
            ? static_cast<gx::GxNode*>(CItemAvatar::create(general, -1, false, true, m_childPriority))
            : pictureOf("ji_ce_pei_zhi_wu_ping_kuang.png");
    // If no avatar could be made, the icon still carries its id and, in place 0, the mark.
    if (content) {
        icon->addChild(content);
    }
    if (idx == 0) {
        addSprite(icon, "jun_tan_bian_zhu_jiang_zi.png", gx::GxPoint(-20.0f, 20.0f))->setTag(kFirstPlaceTag);
    }
    return icon;
}

void BattleLegionSelectView::selectLegion(int legion) {
    if (legion < 0 || legion >= kLegions) {
        return;
    }
    m_tabs[legion].normal->setVisible(true);
    m_tabs[legion].pressed->setVisible(false);
    // Set while changeTips is at work; the choice then stays as it was.
    if (m_busy) {
        return;
    }
    m_busy = true;
    // Goes over all the tabs, so the one chosen before loses its marker and exactly one is left
    // chosen.
    for (int other = 0; other < kLegions; ++other) {
        showTab(other, other == legion);
    }
    // The choice stays in this window for now: the server hears of it in sendLegion, and
    // CFormationConfig once the server has answered.
    m_chosenLegion = legion;
    m_busy = false;
}

void BattleLegionSelectView::changeTips() {
    if (m_busy) {
        return;
    }
    m_busy = true;
    m_tip = RandomTip::draw(kTipsTable);
    // The old bubble may be the one whose touch handling runs this: it lives until the frame's end.
    if (m_tipButton) {
        m_tipButton->retain();
        m_tipButton->autorelease();
        m_tipButton = nullptr;
    }
    // Must follow the retain above, since this drops the holder's reference to the old bubble, and
    // with it the button.
    m_tipHolder->removeAllChildren();
    if (!m_tip.empty()) {
        gx::GxLabelTTF* text =
            gx::GxLabelTTF::create(m_tip.c_str(), kLabelFont, kLabelSize, kTipBox, gx::kGxTextAlignmentLeft);
        const gx::GxSize textSize = text->getContentSize();
        // The margin is the total of both sides: a text of 180 x 60 gets a bubble of 210 x 100.
        const gx::GxSize bubbleSize(textSize.width + kBubbleMargin.width,
                                    textSize.height + kBubbleMargin.height);
        gx::GxNode* bubble = gx::GxNode::create();
        // Half the bubble's height down, so that its upper edge meets the holder: 50 points for a
        // bubble 100 high.
        bubble->setPosition(gx::GxPoint(0.0f, -(textSize.height + kBubbleMargin.height) / 2));
        bubble->addChild(PopupPanel::insetFrame("xuan_guan_bei_jing_6.png", kFrameInset, bubbleSize));
        bubble->addChild(text);
        m_tipButton =
            addButton(bubble, CommonUtils::ButtonNode::create(bubbleSize), gx::GxPoint(), m_childPriority);
        // The bubble acts like the character: a touch on it draws the next tip and replaces the
        // very button that was touched.
        m_tipButton->setEndedCallback([this](bool) { changeTips(); });
        m_tipHolder->addChild(bubble);
    }
    m_busy = false;
}

const BattleStageRecord* BattleLegionSelectView::stage() const {
    return BattleStageTable::getInstance()->find(m_stageId);
}

void BattleLegionSelectView::startBattle() {
    const BattleStageRecord* record = stage();
    // A stage the table lacks ends the start here, before anything is shown or sent.
    if (!record) {
        return;
    }
    // Comes before the checks, so the tutorial hears of the press even when the start is then
    // refused.
    GameGuideManager::getInstance()->trigger("select");
    DB_User* user = DB_User::getInstance();
    switch (record->getBattleType()) {
        case kCampaignStage:
        case kOtherStage:
        case kEliteStage:
            // Exactly enough will do: with a need of 6, 6 passes and 5 is refused. Nothing is
            // deducted here; onBattleCreated does that once the battle exists.
            if (user->getPower() < record->getNeedEnergy()) {
                WindowManager::getInstance()->showToast(kNoStamina);
                return;
            }
            break;
        case kWeeklyEvent:
            // The count is of battles already created: with a limit of 3, a count of 2 passes and
            // 3 is refused. Stamina is not looked at for this type.
            if (user->getWeekBattleCount() >=
                GlobalConfig::getInstance()->getIntValue("WeeklyEventDailyLimit")) {
                WindowManager::getInstance()->showToast(kNoAttemptsLeft);
                return;
            }
            break;
        case kChallengeStage:
            break;
        // A type not listed above sends nothing.
        default:
            return;
    }
    sendLegion();
}

void BattleLegionSelectView::sendLegion() {
    // Sends the zero-based index as text, "0" to "2". The start goes on in onChangeBattleArray
    // when the answer is announced.
    CWeb::getInstance()->ChangeBattleArray(intToString(m_chosenLegion));
}

void BattleLegionSelectView::onChangeBattleArray(gx::GxObject*) {
    const BattleStageRecord* record = stage();
    if (!record) {
        return;
    }
    // Subscribed before the request goes out, so that its answer cannot come unheard.
    gx::GxNotificationCenter::sharedNotificationCenter()->addObserver(
        this, gxSelector(&BattleLegionSelectView::onBattleCreated), kBattleCreated, nullptr);
    // Waits for the server's answer, so the local formation does not change for a choice that was
    // not stored.
    CFormationConfig::getInstance()->selectFormation(m_chosenLegion);
    // The two requests differ, but onBattleCreated takes the answer to either.
    if (record->getBattleType() == kChallengeStage) {
        CWeb::getInstance()->createChallengeBattle_Pve(m_stageId);
    } else {
        NewBattleData::getInstance()->requestBattleStart(m_stageId);
    }
}

void BattleLegionSelectView::onBattleCreated(gx::GxObject*) {
    // Done first, so that a repeated announcement cannot charge the player a second time.
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    const BattleStageRecord* record = stage();
    if (record) {
        DB_User* user = DB_User::getInstance();
        // Only a battle that exists costs one of the day's weekly-event attempts.
        if (record->getBattleType() == kWeeklyEvent) {
            user->addWeekBattleCount(1);
        }
        // Weekly-event and challenge stages come here without a stamina check, so the price is cut
        // to what is left: a need of 8 with 5 left takes 5. A negative need takes 0. The inner max
        // keeps the upper bound from falling below 0, as std::clamp needs bounds in order.
        user->subtractPower(std::clamp(record->getNeedEnergy(), 0, std::max(user->getPower(), 0)));
    }
    // Reached without a stage record too: the window closes, but nothing is charged.
    WindowManager::getInstance()->popWindow(nullptr);
}

gx::GxNode* BattleLegionSelectView::getLegionTab(int legion) const {
    return legion >= 0 && legion < kLegions ? m_tabs[legion].node : nullptr;
}

CommonUtils::ButtonNode* BattleLegionSelectView::getTabButton(int legion) const {
    return legion >= 0 && legion < kLegions ? m_tabs[legion].button : nullptr;
}

GxTableView* BattleLegionSelectView::getLegionTable(int legion) const {
    // Checked against the tables built so far rather than kLegions, so asking before the rows
    // exist gives null.
    return legion >= 0 && legion < static_cast<int>(m_legionTables.size()) ? m_legionTables[legion] : nullptr;
}
