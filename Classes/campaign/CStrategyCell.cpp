/*
 * Builds a strategy card from its item record, decides while building whether the card can be
 * used, and turns a touch into a confirmation and then a use. Control runs from init through
 * initUI, later from touchBegan by way of touchMoved to endPress, which opens the confirmation
 * window; that window is handed an action leading back to onConfirm. m_pressed carries the press
 * between the touch callbacks, and m_disabled chooses between a toast and the confirmation. The
 * item and strategy records are looked up again by m_strategyId when needed, not kept in the cell.
 */
#include "Classes/campaign/CStrategyCell.h"

#include <cmath>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/StrategyManager.h"
#include "Classes/campaign/StrategyMultiple.h"
#include "Classes/campaign/StrategyRadio.h"
#include "Classes/campaign/StrategySelectMini.h"
#include "Classes/campaign/StrategySelectNumber.h"
#include "Classes/campaign/StrategyUseViewFriendSelect.h"
#include "Classes/data/CItem.h"
#include "Classes/data/CStrategy.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/StrategyTable.h"
#include "Classes/net/CWeb.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouch.h"
#include "engine/labels/GxLabelBMFont.h"

namespace {

const gx::GxPoint kContainerPosition(89.0f, 95.0f);
const gx::GxSize kCardSize(165.0f, 190.0f);
const gx::GxPoint kFrameCorner(22.0f, 22.0f);
const gx::GxSize kBandSize(165.0f, 32.0f);
constexpr float kNameY = 70.0f;
constexpr float kNameSize = 26.0f;
const gx::GxSize kNameBox(200.0f, 25.0f);
constexpr float kCostWordSize = 23.0f;
const gx::GxSize kCostWordBox(50.0f, 25.0f);
const gx::GxPoint kCostWordPosition(-23.0f, -64.0f);
constexpr gx::gxColor3B kCostWordColour{79, 63, 31};
const gx::GxPoint kCostPosition(29.0f, -69.0f);
constexpr float kCostWidth = 50.0f;
constexpr int kCostZ = 2;
constexpr const char* kNoPointsText = "计策值不足";
constexpr const char* kOncePerBattleText = "一场战斗只能使用1次";

}  // namespace

CStrategyCell* CStrategyCell::create(int strategyId, int touchPriority) {
    auto* cell = new CStrategyCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(strategyId, touchPriority));
}

// Clears shown first, so a caller gets an empty text on each path that finds no cost. For example
// "5,30" returns 30 and shows "30", "0" returns 0 and shows nothing, and "7" is logged and returns
// 0.
int CStrategyCell::costOf(const std::string& itemValue, std::string* shown) {
    if (shown) {
        shown->clear();
    }
    if (itemValue.empty() || itemValue == "0") {
        return 0;
    }
    const std::vector<std::string> numbers = splitString(itemValue, ",");
    if (numbers.size() < 2) {
        gx::GxLog("strategy list: the value \"%s\" names no cost", itemValue.c_str());
        return 0;
    }
    if (shown) {
        *shown = numbers[1];
    }
    return stringToInt(numbers[1]);
}

bool CStrategyCell::init(int strategyId, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_strategyId = strategyId;
    DialogParts::makeModal(this, touchPriority);
    return initUI();
}

// Fails before adding any child when the item record is missing, which makes init fail too. The
// picture, name and cost go into m_container, so the press scale in touchBegan shrinks them
// together.
bool CStrategyCell::initUI() {
    const CItem* item = ItemTable::getInstance()->find(m_strategyId);
    if (!item) {
        return false;
    }
    m_container = gx::GxNode::create();
    m_container->setPosition(kContainerPosition);
    addChild(m_container);
    CommonUtils::addStretched(m_container, "xuan_guan_bei_jing.png", kFrameCorner, kCardSize, gx::GxPoint());
    setContentSize(kCardSize);
    // The avatar's own touch is switched off so that the press is left to the card.
    if (CItemAvatar* avatar =
            CItemAvatar::create(m_strategyId, -1, false, false, CItemAvatar::kDefaultPriority)) {
        avatar->disableTouch();
        m_container->addChild(avatar);
    }
    CommonUtils::addStretched(m_container, "ji_ce_pei_zhi_huang_qu.png", kFrameCorner, kBandSize,
                              gx::GxPoint(0.0f, kNameY));
    DialogParts::addText(m_container, item->getName(), kNameSize, kNameBox, gx::kGxTextAlignmentCenter,
                         DialogParts::kWhite, gx::GxPoint(0.0f, kNameY));
    DialogParts::addText(m_container, "消耗", kCostWordSize, kCostWordBox, gx::kGxTextAlignmentRight,
                         kCostWordColour, kCostWordPosition);
    std::string shownCost;
    m_cost = costOf(item->getItemValue(), &shownCost);
    if (gx::GxLabelBMFont* cost = gx::GxLabelBMFont::create(shownCost.c_str(), "skill_number.fnt", kCostWidth,
                                                            gx::kGxTextAlignmentCenter)) {
        cost->setPosition(kCostPosition);
        m_container->addChild(cost, kCostZ);
    }
    // Usability is judged here once, after m_cost is set: a gauge equal to the cost is enough, so
    // 30 points pay for a cost of 30 and 29 grey the card. A later change of the gauge does not
    // alter the card.
    const NewBattleData* battle = NewBattleData::getInstance();
    if (battle->getStrategyGauge() < m_cost ||
        (m_strategyId == kFriendAssistId && battle->isFriendAttackUsed())) {
        setDisabled();
    }
    return true;
}

// The cover is a child of the cell and not of m_container, so it keeps its size when the container
// is scaled. The early return keeps a second call from stacking another cover.
void CStrategyCell::setDisabled() {
    if (m_disabled) {
        return;
    }
    CommonUtils::addStretched(this, "xuan_guan_bei_jing_1.png", kFrameCorner, kCardSize, kContainerPosition);
    m_disabled = true;
}

// Drops a press left over from an earlier time on stage, so a release without a new touchBegan is
// not taken for a tap.
void CStrategyCell::onEnter() {
    GxLayer::onEnter();
    m_pressed = false;
}

bool CStrategyCell::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    const gx::GxPoint point = convertTouchToNodeSpace(touch);
    // The box is centred on the container's position, in the cell's own space: x from 6.5 to 171.5
    // and y from 0 to 190. It ignores the container's scale, so the touch area is the same while
    // pressed.
    const gx::GxRect box(kContainerPosition.x - kCardSize.width / 2.0f,
                         kContainerPosition.y - kCardSize.height / 2.0f, kCardSize.width, kCardSize.height);
    m_pressed = isVisible() && box.containsPoint(point);
    if (m_pressed) {
        m_container->setScale(kPressedScale);
        // The start is kept as the touch's location, not in node space, so the distance in
        // touchMoved still counts when the card scrolls along with the finger.
        m_touchStartX = touch->getLocation().x;
    }
    return m_pressed;
}

void CStrategyCell::touchMoved(gx::GxTouch* touch, gx::GxEvent*) {
    // A shift of exactly 10 still counts as a tap. Once the limit is passed the press is gone for
    // good: moving back does not restore it, and endPress then does nothing but reset the scale.
    if (m_pressed && std::abs(touch->getLocation().x - m_touchStartX) > kDragLimit) {
        m_pressed = false;
        m_container->setScale(1.0f);
    }
}

void CStrategyCell::touchEnded(gx::GxTouch*, gx::GxEvent*) {
    endPress(true);
}

void CStrategyCell::touchCancelled(gx::GxTouch*, gx::GxEvent*) {
    endPress(false);
}

void CStrategyCell::endPress(bool act) {
    m_container->setScale(1.0f);
    // The tap is worked out before m_pressed is cleared, and the flag is cleared before any window
    // opens, so each press is answered at most once.
    const bool tapped = act && m_pressed;
    m_pressed = false;
    if (!tapped) {
        return;
    }
    if (m_disabled) {
        // The used friend assist is tested first, so its message wins even when the points are
        // short as well.
        const bool usedUp =
            m_strategyId == kFriendAssistId && NewBattleData::getInstance()->isFriendAttackUsed();
        WindowManager::getInstance()->showToast(usedUp ? kOncePerBattleText : kNoPointsText);
        return;
    }
    const CItem* item = ItemTable::getInstance()->find(m_strategyId);
    if (!item) {
        return;
    }
    // The confirmation's arguments go by position: first the item's text and name joined by "#",
    // then the action to run on confirming.
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxString::create(item->getText() + "#" + item->getName()));
    args->addObject(gx::GxCallFunc::create(this, gx::gxSelector(&CStrategyCell::onConfirm)));
    WindowManager::getInstance()->pushWindow(&CLayerConfirmationDialog::create, args);
}

void CStrategyCell::onConfirm() {
    const CStrategy* strategy = StrategyTable::getInstance()->find(m_strategyId);
    if (!strategy) {
        return;
    }
    // Replacing the list takes this cell off the screen: it stays until the call returns.
    const gx::GxRetainRef keep(this);
    WindowFactory target = nullptr;
    switch (strategy->getPanelType()) {
        case CStrategy::kPanelNone:
            // The touches are locked and the lock handed over before the request goes out. This
            // case returns instead of breaking, so it skips the window replacement below.
            CommonUtils::lockTouches();
            StrategyManager::getInstance()->acceptTouchLock();
            CWeb::getInstance()->strategySelect(m_strategyId, "", 0);
            return;
        case CStrategy::kPanelFriendSelect:
            target = &StrategyUseViewFriendSelect::create;
            break;
        case CStrategy::kPanelSelectMini:
            target = &StrategySelectMini::create;
            break;
        case CStrategy::kPanelMultiple:
            target = &StrategyMultiple::create;
            break;
        case CStrategy::kPanelRadio:
            target = &StrategyRadio::create;
            break;
        case CStrategy::kPanelSelectNumber:
            target = &StrategySelectNumber::create;
            break;
        default:
            // An unknown panel type leaves the list open and sends nothing. The cases that break
            // have each set target, so it is not null at the replacement, and each target window
            // receives the strategy id.
            return;
    }
    WindowManager::getInstance()->replaceTopWindow(target, gx::GxInteger::create(m_strategyId));
}
