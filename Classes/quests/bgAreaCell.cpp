/*
 * Builds a picture with text on it and turns touches into a call of a stored action. create makes
 * the layer and its background sprite, then one of the two show methods hangs its labels on that
 * sprite, so they shrink and grow with it. onEnter and onExit bracket the time in which the cell
 * hears touches, and the touch handlers share m_moved to tell a tap from a scroll. The action is
 * held by one retain, which cleanup or the destructor gives back, whichever comes first.
 */
#include "Classes/quests/bgAreaCell.h"

#include <cmath>

#include "Classes/base/TextUtils.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "Classes/ui/OutlinedLabel.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr const char* kFont = "HelveticaNeue-Medium";
constexpr const char* kCreditFont = "num_jun_tuan_02.fnt";
constexpr const char* kRankFont = "num_huo_dong_zhu_ye.fnt";
constexpr gx::gxColor3B kText{68, 51, 51};
constexpr gx::gxColor3B kRed{252, 41, 41};
constexpr int kContentZ = 2;
constexpr float kPressedScale = 0.98f;
const gx::GxSize kCaptionBox(200.0f, 40.0f);
// Just after "剩余时间:" (18 points, centred at 99).
constexpr float kCountdownLeft = 140.0f;
const gx::GxSize kLineBox(0.0f, 40.0f);
const gx::GxPoint kLeftMiddle(0.0f, 0.5f);

gx::GxLabelTTF* addLabel(gx::GxNode* picture, const std::string& text, float size, const gx::GxSize& box,
                         const gx::gxColor3B& colour, const gx::GxPoint& position) {
    // The box width picks the alignment: kCaptionBox, 200 wide, centres its text, while kLineBox
    // and GxSizeZero, with width 0, align theirs to the left.
    const gx::GxTextAlignment alignment =
        box.width > 0.0f ? gx::kGxTextAlignmentCenter : gx::kGxTextAlignmentLeft;
    return DialogParts::addText(picture, text, size, box, alignment, colour, position, kContentZ, kFont);
}

// Left-aligned and anchored at its left middle: how the panels' message lines sit.
gx::GxLabelTTF* addLine(gx::GxNode* picture, const std::string& text, float size, const gx::gxColor3B& colour,
                        const gx::GxPoint& position) {
    gx::GxLabelTTF* label = addLabel(picture, text, size, gx::GxSizeZero, colour, position);
    label->setAnchorPoint(kLeftMiddle);
    return label;
}

// A bitmap-font number at the position, scaled; nothing when the font cannot be loaded.
void addNumber(gx::GxNode* picture, const std::string& text, const char* font, const gx::GxPoint& position,
               float scale) {
    if (gx::GxLabelBMFont* number =
            gx::GxLabelBMFont::create(text.c_str(), font, 23.0f, gx::kGxTextAlignmentCenter)) {
        number->setScale(scale);
        number->setPosition(position);
        picture->addChild(number, kContentZ);
    }
}

}  // namespace

bgAreaCell* bgAreaCell::create(const std::string& image, int basePriority, gx::GxCallFuncO* action) {
    auto* cell = new bgAreaCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(image, basePriority, action));
}

bgAreaCell::~bgAreaCell() {
    releaseAction();
}

bool bgAreaCell::init(const std::string& image, int basePriority, gx::GxCallFuncO* action) {
    if (!GxLayer::init()) {
        return false;
    }
    // Set before anything reads it: both the reward icon and the registration in onEnter take
    // their priority from getTouchPriority.
    setTouchPriority(CommonUtils::priorityBefore(basePriority, 1));
    if (action) {
        action->retain();
        m_action = action;
    }
    m_background = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(image.c_str()));
    const gx::GxSize size = m_background->getContentSize();
    // The centre anchor makes the press shrink the picture towards its middle: one 200 points wide
    // loses 2 points on each side at 0.98. Placing it at half its size keeps its lower left corner
    // on the cell's origin.
    m_background->setAnchorPoint(gx::GxPoint(0.5f, 0.5f));
    m_background->setPosition(gx::GxPoint(size.width / 2.0f, size.height / 2.0f));
    addChild(m_background);
    setContentSize(size);
    return true;
}

// Clearing the pointer makes a second call harmless, which matters because cleanup and later the
// destructor both come through here.
void bgAreaCell::releaseAction() {
    if (m_action) {
        m_action->release();
        m_action = nullptr;
    }
}

void bgAreaCell::showCreditInfo(int credit, int rewardItem, int target, bool hasNext) {
    // Nothing removes earlier content, so another call would draw a second set of labels over the
    // first.
    m_kind = kCredit;
    addLabel(m_background, "离下个奖励:", 23.0f, kCaptionBox, kText, gx::GxPoint(121.5f, 106.0f));
    addNumber(m_background, intToString(credit), kCreditFont, gx::GxPoint(121.5f, 166.0f), 0.85f);
    // With no reward left there is nothing to count towards, so the icon and the difference are
    // skipped and target goes unused.
    if (!hasNext) {
        addLine(m_background, "最好的奖励已经", 20.0f, kText, gx::GxPoint(29.0f, 68.0f));
        addLine(m_background, "被你拿走了!", 20.0f, kText, gx::GxPoint(99.0f, 43.0f));
        return;
    }
    if (rewardItem != 0) {
        if (CItemAvatar* icon = CItemAvatar::create(rewardItem, -1, false, false, getTouchPriority())) {
            icon->setScale(0.7f);
            icon->setPosition(gx::GxPoint(54.0f, 40.0f));
            m_background->addChild(icon, kContentZ);
        }
    }
    // The label is kept for its measured width, which shifts the red number to the right so that
    // it follows the words whatever their rendered size.
    gx::GxLabelTTF* still =
        addLabel(m_background, "还差", 23.0f, kLineBox, kText, gx::GxPoint(123.0f, 53.0f));
    // The merit still missing: a target of 500 with a credit of 320 shows 180.
    addLabel(m_background, intToString(target - credit), 23.0f, kLineBox, kRed,
             gx::GxPoint(123.0f + still->getContentSize().width, 53.0f));
}

void bgAreaCell::showRankInfo(int rank, int target) {
    m_kind = kRank;
    addNumber(m_background, rank == 0 ? "-" : intToString(rank), kRankFont, gx::GxPoint(121.5f, 165.0f),
              1.0f);
    addLabel(m_background, "剩余时间:", 18.0f, kCaptionBox, DialogParts::kBlack, gx::GxPoint(99.0f, 106.0f));
    m_countdownLabel = OutlinedLabel::create("", DialogParts::kWhite, 18);
    // It starts where the caption's words end, so the caption stays whole whatever the countdown's width.
    m_countdownLabel->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    m_countdownLabel->setPosition(gx::GxPoint(kCountdownLeft, 104.0f));
    m_background->addChild(m_countdownLabel, kContentZ);
    if (rank == 0) {
        addLine(m_background, "你尚未获得任何名次", 20.0f, kText, gx::GxPoint(34.0f, 55.5f));
    } else if (rank == 1) {
        addLine(m_background, "主公威武", 20.0f, kText, gx::GxPoint(29.0f, 68.0f));
        addLine(m_background, "已经战胜了所有对手!", 20.0f, kText, gx::GxPoint(29.0f, 43.0f));
    } else if (rank >= 2) {
        // x runs along the line: each piece is anchored at its left edge and adds its own width,
        // so the next one starts where it ends, however many digits the number has.
        float x = 73.0f;
        x += addLine(m_background, "还差", 24.0f, kText, gx::GxPoint(x, 68.0f))->getContentSize().width;
        // The places still to climb: rank 15 with target 10 shows 5.
        x += addLine(m_background, intToString(rank - target), 24.0f, kRed, gx::GxPoint(x, 68.0f))
                 ->getContentSize()
                 .width;
        addLine(m_background, "名", 24.0f, kText, gx::GxPoint(x, 68.0f));
        addLine(m_background, "获得更好的奖励!", 24.0f, kText, gx::GxPoint(37.0f, 43.0f));
    }
}

void bgAreaCell::onEnter() {
    GxLayer::onEnter();
    // The last argument, false, means the touch is not swallowed, so delegates of lower precedence
    // still receive it.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                                false);
    m_registered = true;
}

void bgAreaCell::onExit() {
    // The flag pairs each removal with a registration made in onEnter; leaving and entering again
    // registers the cell anew.
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

void bgAreaCell::cleanup() {
    releaseAction();
    GxLayer::cleanup();
}

bool bgAreaCell::isOnPicture(gx::GxTouch* touch) {
    // Both sides are in the cell's own coordinates, since the picture is its child. The box
    // follows the picture's current scale, so it is slightly smaller while pressed.
    return m_background->boundingBox().containsPoint(convertTouchToNodeSpace(touch));
}

bool bgAreaCell::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    if (isOnPicture(touch)) {
        m_background->setScale(kPressedScale);
    }
    // Each touch starts as a possible tap; without the reset, one scroll would block every later
    // tap.
    m_moved = false;
    return true;
}

void bgAreaCell::touchMoved(gx::GxTouch* touch, gx::GxEvent*) {
    // The distance is measured from where the finger came down, and the flag is not taken back:
    // moving 12 points aside and returning is still a scroll, while exactly 10 points is still a
    // tap.
    if (std::fabs(touch->getLocation().x - touch->getStartLocation().x) > kTapSlop) {
        m_moved = true;
    }
}

void bgAreaCell::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    // Restored before the hit test, so that isOnPicture measures the picture at full size and a
    // tap near its edge still counts.
    m_background->setScale(1.0f);
    if (!m_moved && m_action && isOnPicture(touch)) {
        // The action may close the card that holds this cell.
        const gx::GxRetainRef self(this);
        // If the action leads to this cell's cleanup, releaseAction drops the cell's own retain
        // and clears m_action; this reference keeps the action alive until execute returns.
        const gx::GxRetainRef action(m_action);
        m_action->execute();
    }
}

void bgAreaCell::touchCancelled(gx::GxTouch*, gx::GxEvent*) {
    m_background->setScale(1.0f);
    m_moved = true;
}
