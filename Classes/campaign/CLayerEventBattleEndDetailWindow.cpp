/*
 * Shows how a battle's score is made up, as a scrolling list with a line for the cleared stage,
 * one for each enemy entry and two for technique. The factory passes everything to initWithScores,
 * which looks up the stage, parses the kill text into pairs and only then calls buildList, because
 * the list is laid out from those members. The list is stacked from the bottom upwards, and the
 * heights recorded by addHeader give its total size. Closing plays a shrinking action whose last
 * step takes the window off its parent.
 */
#include "Classes/campaign/CLayerEventBattleEndDetailWindow.h"

#include "Classes/base/TextUtils.h"
#include "Classes/campaign/BattleEndParts.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxScrollView.h"

namespace {

const gx::GxSize kListView(445.0f, 468.0f);
constexpr float kListWidth = 445.0f;
constexpr float kHeaderHeight = 37.0f;
constexpr float kTextSize = 22.0f;
constexpr gx::gxColor3B kCaption{231, 195, 132};
constexpr gx::gxColor3B kLine{238, 204, 119};

// Text in the dialog font starting at x, its middle at y.
gx::GxLabelTTF* addLine(gx::GxNode* parent, const std::string& text, float size, const gx::gxColor3B& colour,
                        float x, float y) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), CommonUtils::kDialogFont, size);
    label->setColor(colour);
    label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    label->setPosition(gx::GxPoint(x, y));
    // Order 2 keeps text above the plates, which addPlate puts at order 1.
    parent->addChild(label, 2);
    return label;
}

// A caption ending at 227 and its value from 230; answers the caption.
gx::GxLabelTTF* addPair(gx::GxNode* parent, const std::string& caption, const gx::gxColor3B& colour,
                        int value, float y) {
    // The caption's width is known only once the label exists, so it is created at 0 and then
    // moved: one 100 wide starts at 127 and ends at 227, leaving a gap of 3 before the value.
    gx::GxLabelTTF* name = addLine(parent, caption, kTextSize, colour, 0.0f, y);
    name->setPositionX(227.0f - name->getContentSize().width);
    addLine(parent, intToString(value), kTextSize, colour, 230.0f, y);
    return name;
}

// The y given is the plate's lower edge, since the anchor is moved to the lower left corner. The
// plate is then reordered to 1 so that it lies beneath the text; a plate that could not be made is
// skipped.
void addPlate(gx::GxNode* content, const char* picture, float height, float y) {
    if (gx::extension::GxScale9Sprite* plate =
            CommonUtils::addStretched(content, picture, gx::GxPoint(22.0f, 8.0f),
                                      gx::GxSize(kListWidth, height), gx::GxPoint(0.0f, y))) {
        plate->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
        content->reorderChild(plate, 1);
    }
}

}  // namespace

CLayerEventBattleEndDetailWindow* CLayerEventBattleEndDetailWindow::create(int stageId,
                                                                           const std::string& killText,
                                                                           int speedScore, int handScore,
                                                                           int touchPriority) {
    auto* window = new CLayerEventBattleEndDetailWindow();
    return gx::gxAutoreleaseIfInit(
        window, window->initWithScores(stageId, killText, speedScore, handScore, touchPriority));
}

bool CLayerEventBattleEndDetailWindow::initWithScores(int stageId, const std::string& killText,
                                                      int speedScore, int handScore, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    const int priority = CommonUtils::priorityBefore(touchPriority, 1);
    // Derived from the window's own priority, not from the caller's, and shared by the list and
    // the close button.
    const int controlPriority = CommonUtils::priorityBefore(priority, 100);
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(priority);
    setTouchEnabled(true);
    m_stageId = stageId;
    m_speedScore = speedScore;
    m_handScore = handScore;
    const BattleStageRecord* stage = BattleStageTable::getInstance()->find(stageId);
    // A stage without a record still gets its line: the id in digits stands for the name and the
    // base merit is 0.
    m_stageName = stage ? stage->getName() : intToString(stageId);
    m_baseMerit = stage ? stage->getBaseCredit() : 0;
    // Entries are parted by semicolons and their numbers by commas: "101,30;102,20;103" gives the
    // pairs (101, 30) and (102, 20), and the last entry is dropped because it has one number.
    // Numbers after the second are ignored. The first is later used as the enemy id, the second is
    // the value shown.
    forEachField(killText, ";", [this](std::string_view entry) {
        const std::vector<int> pair = splitToInts(entry, ",");
        if (pair.size() >= 2) {
            m_kills.emplace_back(pair[0], pair[1]);
        }
    });

    BattleEndParts::addDim(this, 178);
    // The panel's parts hang from this node and the dim does not, so the opening and closing
    // actions scale the panel around (480, 320) while the dim keeps its size.
    m_container = gx::GxNode::create();
    m_container->setPosition(gx::GxPoint(480.0f, 320.0f));
    addChild(m_container);
    CommonUtils::addStretched(m_container, "wu_jiang_xin_zhong_bei_1.png", gx::GxPoint(22.0f, 22.0f),
                              gx::GxSize(452.0f, 490.0f), gx::GxPoint(0.0f, -23.0f));
    m_list = gx::extension::GxScrollView::create(kListView);
    m_list->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    m_list->setClampOffset(true);
    m_list->setTouchPriority(controlPriority);
    // Minus half of the 445 width, which centres the view on the container.
    m_list->setPosition(gx::GxPoint(-222.5f, -259.0f));
    m_container->addChild(m_list, 10);
    // Needs the scores, stage name, merit and kills set above, and m_list, whose container it
    // fills.
    buildList();

    using gx::extension::GxScale9Sprite;
    m_closeButton =
        gx::extension::GxControlButton::create(GxScale9Sprite::create("xin_zhan_dou_guan_bi_an.png"));
    m_closeButton->setBackgroundSpriteForState(GxScale9Sprite::create("xin_zhan_dou_guan_bi_an_down.png"),
                                               gx::extension::GxControlStateHighlighted);
    m_closeButton->setPreferredSize(gx::GxSize(65.0f, 64.0f));
    m_closeButton->setZoomOnTouchDown(false);
    m_closeButton->setPosition(gx::GxPoint(232.5f, 208.0f));
    m_closeButton->setTouchPriority(controlPriority);
    m_closeButton->addTargetWithActionForControlEvents(
        this, gx::gxSelector(&CLayerEventBattleEndDetailWindow::onClose),
        gx::extension::GxControlEventTouchUpInside);
    // One order above the list, whose upper right corner the button overlaps.
    m_container->addChild(m_closeButton, 11);

    // The panel swells to 1.1, dips to 0.95 and settles at 1.0, in 0.24 seconds altogether; the
    // last step has to end at 1.0 for the layout to keep its sizes.
    m_container->runAction(gx::makeSequence(gx::GxScaleTo::create(0.12f, 1.1f),
                                            gx::GxScaleTo::create(0.08f, 0.95f),
                                            gx::GxScaleTo::create(0.04f, 1.0f)));
    return true;
}

void CLayerEventBattleEndDetailWindow::buildList() {
    gx::GxNode* content = m_list->getContainer();
    // Built from the bottom up: technique, kills, clear score.
    addPlate(content, "xuan_guan_bei_jing_4.png", 75.0f, 0.0f);
    // Each value starts 3 after the measured end of its caption: a caption 60 wide puts it at 233.
    gx::GxLabelTTF* speed = addLine(content, "速度:", kTextSize, kCaption, 170.0f, 10.0f);
    addLine(content, intToString(m_speedScore), kTextSize, kCaption, 173.0f + speed->getContentSize().width,
            10.0f);
    gx::GxLabelTTF* hand = addLine(content, "牌型:", kTextSize, kLine, 170.0f, 41.0f);
    addLine(content, intToString(m_handScore), kTextSize, kLine, 173.0f + hand->getContentSize().width,
            41.0f);
    addHeader(content, "技术得分", 90.0f);

    // The plate allows 35 for each kill, so two kills give 72. The rows below advance by the
    // label's real height plus 8, which matches the plate when a label is 27 high.
    addPlate(content, "xuan_guan_bei_jing_4.png", 35.0f * static_cast<float>(m_kills.size()) + 2.0f, 152.0f);
    float y = 157.0f;
    // Rows are placed upwards, so the pairs are walked backwards to leave the first entry of the
    // text at the top.
    for (auto kill = m_kills.rbegin(); kill != m_kills.rend(); ++kill) {
        const EnemyRecord* enemy = EnemyTable::getInstance()->find(kill->first);
        const std::string name = (enemy ? enemy->getName() : intToString(kill->first)) + ":";
        gx::GxLabelTTF* label = addPair(content, name, kLine, kill->second, y);
        y += label->getContentSize().height + 8.0f;
    }
    y += 12.0f;
    addHeader(content, "击杀敌人", y);

    // The header just added is 37 high, so 62 leaves a gap of 25 above it, the same as between the
    // technique header's top at 127 and the kill plate at 152.
    const float clearY = y + 62.0f;
    addPlate(content, "xuan_guan_bei_jing_4.png", 40.0f, clearY);
    addPair(content, m_stageName + ":", kCaption, m_baseMerit, clearY + 9.0f);
    addHeader(content, "通关得分", clearY + 55.0f);

    // The clear score header must be the last one added, because its top edge is taken as the
    // content's height. With five kills and 27 high labels it stands at 461, which gives 498.
    const float height = m_headerYs.back() + kHeaderHeight;
    m_list->setContentSize(gx::GxSize(kListWidth, height));
    // Lines up the content's top with the view's top, so the list opens at the clear score: a
    // height of 498 gives 468 - 498 = -30. A shorter content, such as 323 without kills, gives a
    // positive offset of 145.
    m_list->setContentOffset(gx::GxPoint(0.0f, kListView.height - height));
}

// The title is written twice, black first and gold 2 higher, which gives it a shadow. The recorded
// y is the header's lower edge, from which buildList works out the total height.
void CLayerEventBattleEndDetailWindow::addHeader(gx::GxNode* content, const char* title, float y) {
    addPlate(content, "xuan_guan_bei_jing_3.png", kHeaderHeight, y);
    addLine(content, title, 24.0f, gx::gxColor3B{0, 0, 0}, 170.0f, y + 3.0f);
    addLine(content, title, 24.0f, gx::gxColor3B{252, 208, 35}, 170.0f, y + 5.0f);
    m_headerYs.push_back(y);
}

void CLayerEventBattleEndDetailWindow::onClose(gx::GxObject*, unsigned int) {
    // The window stays on screen for the 0.16 seconds of shrinking; without this test another
    // press in that time would start a second sequence with its own removal.
    if (m_closing) {
        return;
    }
    m_closing = true;
    CAudio::getInstance()->playEffect("click_normal");
    m_container->runAction(gx::makeSequence(
        gx::GxScaleTo::create(0.16f, 0.5f),
        gx::GxCallFunc::create(this, gx::gxSelector(&CLayerEventBattleEndDetailWindow::removeSelf))));
}

// Runs as the last step of the closing sequence, so the shrinking is over before the window leaves
// its parent.
void CLayerEventBattleEndDetailWindow::removeSelf() {
    removeFromParentAndCleanup(true);
}

void CLayerEventBattleEndDetailWindow::onExit() {
    unscheduleAllSelectors();
    GxLayer::onExit();
}
