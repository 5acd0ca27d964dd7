/*
 * Plays the results of a mint request as a list that grows line by line. show cuts the reply into
 * records, resets the list and calls addLine, which draws one record and schedules itself until
 * m_shownCount reaches the number of records. The wait for the next line runs on the window and
 * the bounce on the scroll view's container, so each can be stopped without the other. A touch
 * lock handed to show goes back once: at the last line, on an empty reply, on a new show or in
 * onExit, whichever comes first.
 */
#include "Classes/quests/MintResultWindow.h"

#include <algorithm>

#include "Classes/base/TextUtils.h"
#include "Classes/quests/MintRules.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxLog.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxScrollView.h"

namespace {

constexpr const char* kPanel = "wu_jiang_xin_zhong_bei_1.png";
constexpr float kPanelInset = 22.0f;
const gx::GxSize kPanelSize(554.0f, 160.0f);
const gx::GxPoint kPanelAt(0.0f, -188.0f);
// The view's lower left corner: the centre (2, -185) less half of 490 by 140, which gives (-243,
// -255). The halves are written out, so they must follow kViewWidth and kViewHeight.
const gx::GxPoint kViewAt(2.0f - 245.0f, -185.0f - 70.0f);
// The lines hang from the top of the view while this many or fewer are listed.
constexpr int kHangingLines = 3;
constexpr float kLineSize = 25.0f;
constexpr float kLineGap = 9.0f;
constexpr gx::gxColor3B kWordColour{254, 211, 123};
constexpr gx::gxColor3B kGemColour{79, 205, 242};
constexpr gx::gxColor3B kCopperColour{225, 179, 100};
// The bounce: a pause, up by kBounce, back.
constexpr float kBounceWait = 0.04f;
// Pause and both moves take 0.04 + 0.12 + 0.08 = 0.24 s. That must stay below kLineDelay's 0.28 s,
// since the next addLine stops the container's actions and would cut a longer bounce short.
constexpr float kBounceUp = 0.12f;
constexpr float kBounceBack = 0.08f;

gx::GxLabelTTF* lineLabel(const std::string& text, gx::gxColor3B colour) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), CommonUtils::kDialogFont, kLineSize);
    label->setColor(colour);
    label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    return label;
}

// The anchor at the left middle makes x the child's left edge at whatever scale, and y the centre
// of the line.
void place(gx::GxNode* parent, gx::GxNode* child, float x, float y, float scale = 1.0f) {
    child->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    child->setPosition(gx::GxPoint(x, y));
    child->setScale(scale);
    parent->addChild(child);
}

}  // namespace

MintResultWindow* MintResultWindow::create() {
    auto* window = new MintResultWindow();
    return gx::gxAutoreleaseIfInit(window, window->init());
}

bool MintResultWindow::init() {
    if (!GxLayer::init()) {
        return false;
    }
    m_root = gx::GxNode::create();
    addChild(m_root);
    m_panel = PopupPanel::insetFrame(kPanel, kPanelInset, kPanelSize);
    m_panel->setPosition(kPanelAt);
    m_panel->setVisible(false);
    m_root->addChild(m_panel);
    return true;
}

// Stopping the actions also drops the waiting addLine, so a list cut off here stays short until
// the next show.
void MintResultWindow::onExit() {
    // A page switch in the middle of the list must not leave touches locked.
    stopAllActions();
    giveLockBack();
    GxLayer::onExit();
}

void MintResultWindow::setTouchPriority(int priority) {
    // A scroll view that is already built keeps its old priority; the next show uses the new one.
    m_touchPriority = priority;
}

std::vector<std::string> MintResultWindow::recordsOf(const std::string& records, int asked) {
    // An asked of 0 counts as 1 and one of 25 as 10, so a long reply cannot make a longer list.
    // With asked 2, "a%%b%c" keeps a and b and counts c as left out; the empty field counts as
    // neither.
    const size_t most = static_cast<size_t>(std::clamp(asked, 1, kMostLines));
    std::vector<std::string> kept;
    size_t leftOut = 0;
    forEachField(records, "%", [&](std::string_view record) {
        if (record.empty()) {
            return;
        }
        if (kept.size() < most) {
            kept.emplace_back(record);
        } else {
            ++leftOut;
        }
    });
    if (leftOut > 0) {
        gx::GxLog("MintResultWindow: %zu records past the %zu mints asked for are left out", leftOut, most);
    }
    return kept;
}

void MintResultWindow::show(const std::string& records, bool withLock, int asked) {
    // Must come before m_records is replaced: an addLine still waiting from the last list would
    // otherwise go on in the new one.
    stopAllActions();
    // m_holdsLock can stand for one lock, so the last list's goes back before the new one is
    // noted; overwriting the flag would lose an unlock.
    giveLockBack();
    m_holdsLock = withLock;
    m_panel->setVisible(true);
    m_records = recordsOf(records, asked);
    m_lines.clear();
    m_shownCount = 0;
    if (m_scrollView) {
        m_scrollView->removeFromParentAndCleanup(true);
        m_scrollView = nullptr;
    }
    if (m_records.empty()) {
        giveLockBack();
        return;
    }
    m_scrollView = gx::extension::GxScrollView::create(gx::GxSize(kViewWidth, kViewHeight));
    m_scrollView->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    m_scrollView->setTouchPriority(m_touchPriority);
    m_scrollView->setPosition(kViewAt);
    m_root->addChild(m_scrollView, 2);
    m_contentHeight = 0.0f;
    m_scrollOffsetY = 0.0f;
    // The first line comes at once; the delay applies from the second on.
    addLine();
}

void MintResultWindow::addLine() {
    // The index is in range because show returns on an empty list and a further call is scheduled
    // only while records remain.
    const std::string& record = m_records[static_cast<size_t>(m_shownCount)];
    m_lines.push_back(record);
    ++m_shownCount;
    gx::GxNode* content = m_scrollView->getContainer();
    // The bounce of the line before has ended; the container is laid out afresh below.
    content->stopAllActions();

    std::vector<int> numbers = splitToInts(record, ",");
    // Padded to three and never cut, so indexes 0 to 2 exist below: "1200,10" reads as multiplier
    // 0 and gets no badge.
    numbers.resize(std::max<size_t>(numbers.size(), 3), 0);
    gx::GxLabelTTF* used = lineLabel("使用", kWordColour);
    const float height = used->getContentSize().height;
    // The newest line goes at the bottom: those before it move up by its height.
    const float rise = height + kLineGap;
    // Done before the new line's nodes are added, so that they are not shifted along with the
    // older ones.
    for (auto* child : gx::GxArrayOf<gx::GxNode>(content->getChildren())) {
        child->setPositionY(child->getPositionY() + rise);
    }
    const float y = height / 2.0f;
    place(content, used, 0.0f, y);
    gx::GxLabelTTF* gems = lineLabel(intToString(numbers[1]), kGemColour);
    place(content, gems, 55.0f, y);
    // The icon follows the number's width with a gap of 10: a label 30 wide runs from 55 to 85 and
    // the icon starts at 95.
    place(content, gx::GxSprite::create("zhu_jie_mian_yun_zuan_shi.png"),
          gems->getContentSize().width + 65.0f, y, 0.7f);
    place(content, lineLabel("获得", kWordColour), 145.0f, y);
    place(content, gx::GxSprite::create("zhu_jie_mian_tong_zi.png"), 200.0f, y, 0.8f);
    place(content, lineLabel(intToString(numbers[0]), kCopperColour), 245.0f, y);
    // A multiplier without a picture, such as 3, still shows the badge, just with nothing beside
    // it.
    if (numbers[2] >= 2) {
        place(content, gx::GxSprite::create(kCriticalBadge), 390.0f, y, 0.6f);
        if (const char* multiplier = criticalMultiplierImage(numbers[2])) {
            place(content, gx::GxSprite::create(multiplier), 440.0f, y, 0.7f);
        }
    }
    m_contentHeight += rise;

    const bool hanging = static_cast<int>(m_lines.size()) <= kHangingLines;
    if (hanging) {
        // Puts the content's top at the view's top. With labels 30 high a line takes 39, so two
        // lines make 78 and the offset is 140 - 78 = 62. The offset drops by what the older lines
        // rose, so they stay still on screen.
        m_scrollOffsetY = kViewHeight - m_contentHeight;
    }
    m_scrollView->setContentSize(gx::GxSize(kViewWidth, m_contentHeight));
    m_scrollView->setContentOffset(gx::GxPoint(0.0f, m_scrollOffsetY), false);

    gx::GxFiniteTimeAction* next = nullptr;
    // The lock goes back as soon as the last line is placed, without waiting for its bounce.
    if (m_shownCount >= static_cast<int>(m_records.size())) {
        giveLockBack();
    } else {
        next = gx::makeSequence(gx::GxDelayTime::create(kLineDelay),
                                gx::GxCallFunc::create(this, gx::gxSelector(&MintResultWindow::addLine)));
    }
    // The fourth line starts from the offset the third left: with lines of 39 that is 23, then 8,
    // then rest at 0, where the newest line lies at the view's bottom. Later lines go from 0 to
    // -15 and back.
    if (!hanging) {
        // Runs beside the wait for the next line, and ends before it.
        content->runAction(
            gx::makeSequence(gx::GxDelayTime::create(kBounceWait),
                             gx::GxMoveTo::create(kBounceUp, gx::GxPoint(0.0f, m_scrollOffsetY - kBounce)),
                             gx::GxMoveTo::create(kBounceBack, gx::GxPoint(0.0f, 0.0f))));
        m_scrollOffsetY = 0.0f;
    }
    // Run on the window so that the stopAllActions in show and onExit reaches it.
    if (next) {
        runAction(next);
    }
}

const char* MintResultWindow::criticalMultiplierImage(int multiplier) {
    switch (multiplier) {
        case 2:
            return "dian_jin_bao_ji_2.png";
        case 5:
            return "dian_jin_bao_ji_5.png";
        case 10:
            return "dian_jin_bao_ji_10.png";
        default:
            return nullptr;
    }
}

// The flag is cleared with the unlock, so the several places that end a list can call this without
// unlocking twice.
void MintResultWindow::giveLockBack() {
    if (m_holdsLock) {
        m_holdsLock = false;
        CommonUtils::unlockTouches();
    }
}
