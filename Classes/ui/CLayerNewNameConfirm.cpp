/*
 * Asks for a yes or no on a new name and runs the caller's action on yes. The factory unpacks the
 * argument array, keeps the action retained and builds the panel from the stored name. Both
 * buttons close the window, but only confirm executes the action first. The action's reference is
 * given back when the window leaves the stage, or in the destructor if it was not released before.
 */
#include "Classes/ui/CLayerNewNameConfirm.h"

#include "Classes/shell/CAudio.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"

namespace {

const gx::GxSize kFrameSize(488.0f, 300.0f);
constexpr float kRuleY = -48.0f;
constexpr float kLineY = 60.0f;
// Width 0 leaves a label as wide as its text, which the centring in buildLayout measures.
const gx::GxSize kLineBox(0.0f, 40.0f);
const gx::GxSize kQuestionBox(200.0f, 40.0f);
const gx::GxSize kButtonSize(172.0f, 67.0f);
constexpr float kButtonX = 111.0f;
constexpr float kButtonY = -92.0f;

}  // namespace

gx::GxLayer* CLayerNewNameConfirm::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerNewNameConfirm();
    return gx::gxAutoreleaseIfInit(window, window->initWithArgs(args, touchPriority));
}

CLayerNewNameConfirm::~CLayerNewNameConfirm() {
    releaseAction();
}

bool CLayerNewNameConfirm::initWithArgs(gx::GxObject* args, int touchPriority) {
    auto* array = dynamic_cast<gx::GxArray*>(args);
    auto* name = array ? CommonUtils::argumentAt<gx::GxString>(array, 0) : nullptr;
    if (!name || !GxLayer::init()) {
        return false;
    }
    // Taken only after the checks, so a failed init holds no action. With null here, confirm
    // merely closes.
    m_action = CommonUtils::argumentAt<gx::GxCallFunc>(array, 1);
    if (m_action) {
        // The argument array may be gone by the time a button is tapped, so the window needs its
        // own reference.
        m_action->retain();
    }
    m_touchPriority = touchPriority;
    m_buttonPriority = CommonUtils::priorityBefore(touchPriority, 1);
    m_newName = name->getString();
    CAudio::getInstance()->playEffect("popup_window");
    buildLayout();
    return true;
}

void CLayerNewNameConfirm::buildLayout() {
    using DP = DialogParts;
    DP::makeModal(this, m_touchPriority);
    m_content = DP::addRenamePanel(this, kFrameSize, 0.0f, kRuleY);
    // The two parts of the line meet in the middle, whatever the name's width.
    gx::GxLabelTTF* lead = DP::addText(m_content, "将要使用名字 ", DP::kTextSize, kLineBox,
                                       gx::kGxTextAlignmentLeft, DP::kDarkText, gx::GxPointZero);
    gx::GxLabelTTF* name = DP::addText(m_content, m_newName, DP::kTextSize, kLineBox,
                                       gx::kGxTextAlignmentLeft, DP::kGreenText, gx::GxPointZero);
    // With widths 140 and 100, half is 120: the lead runs from -120 to 20 and the name from 20 to
    // 120. The anchors set below, left for the lead and right for the name, make these the outer
    // edges.
    const float half = (lead->getContentSize().width + name->getContentSize().width) / 2.0f;
    lead->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    lead->setPosition(gx::GxPoint(-half, kLineY));
    name->setAnchorPoint(gx::GxPoint(1.0f, 0.5f));
    name->setPosition(gx::GxPoint(half, kLineY));
    DP::addText(m_content, "确定吗?", DP::kTextSize, kQuestionBox, gx::kGxTextAlignmentCenter, DP::kDarkText,
                gx::GxPoint(0.0f, 25.0f));
    m_confirmButton =
        DP::addTitledButton(m_content, "确定", kButtonSize, gx::GxPoint(kButtonX, kButtonY), m_buttonPriority,
                            this, gx::gxSelector(&CLayerNewNameConfirm::onConfirm));
    m_cancelButton =
        DP::addTitledButton(m_content, "取消", kButtonSize, gx::GxPoint(-kButtonX, kButtonY),
                            m_buttonPriority, this, gx::gxSelector(&CLayerNewNameConfirm::onCancel));
}

void CLayerNewNameConfirm::onExit() {
    // Lets the action go even while someone, such as self in onConfirm, still holds the window.
    releaseAction();
    GxLayer::onExit();
}

bool CLayerNewNameConfirm::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerNewNameConfirm::onConfirm(gx::GxObject*, unsigned int) {
    CAudio::getInstance()->playEffect("click_normal");
    const gx::GxRetainRef self(this);
    if (m_action) {
        // If the action itself takes this window off the stage, onExit releases m_action in the
        // middle of execute; this second reference keeps it alive until the call is over.
        const gx::GxRetainRef action(m_action);
        m_action->execute();
    }
    CommonUtils::closeWindowIfTop(this);
}

void CLayerNewNameConfirm::onCancel(gx::GxObject*, unsigned int) {
    CAudio::getInstance()->playEffect("click_02");
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}

void CLayerNewNameConfirm::releaseAction() {
    // Reached from both onExit and the destructor; the null set below makes the second call do
    // nothing.
    if (m_action) {
        m_action->release();
        m_action = nullptr;
    }
}
