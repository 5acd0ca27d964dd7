/*
 * Stacks a frame, an icon and a highlight in that drawing order and turns a touch into one run of
 * the retained action. touchBegan clears the moved flag, touchMoved may set it, and touchEnded
 * reads it before testing the frame. The touch delegate and the event listener live from onEnter
 * to onExit, and onExit also drops the action, after which touchEnded does nothing.
 */
#include "Classes/cards/StrategyPageAvatar.h"

#include <cmath>

#include "Classes/base/TextUtils.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr const char* kFramePicture = "ji_ce_pei_zhi_wu_ping_kuang.png";
constexpr const char* kHighlightPicture = "ji_ce_pei_zhi_xuan_zhong.png";

// While the tutorial points at a cell, a shaky finger must not lose the tap it asks for.
bool tutorialStepShown() {
    const GameGuideManager* guide = GameGuideManager::getExistingInstance();
    return guide && guide->isGuideLayerShown();
}

}  // namespace

StrategyPageAvatar::~StrategyPageAvatar() {
    // Covers a cell that was initialised but never left the stage; after onExit the pointer is
    // already null.
    gx::gxReleaseNull(m_action);
}

bool StrategyPageAvatar::initWithItem(int itemId, int touchPriority, bool selected, gx::GxCallFuncO* action) {
    if (!GxLayer::init()) {
        return false;
    }
    m_itemId = itemId;
    setTouchPriority(touchPriority);
    m_selected = selected;
    gx::gxAssignRetained(m_action, action);
    initUI();
    return true;
}

void StrategyPageAvatar::initUI() {
    m_frame = gx::GxSprite::create(kFramePicture);
    m_frame->setPosition(m_look.centre);
    if (!m_look.frameVisible) {
        // Made transparent rather than left out, because touchEnded still needs the frame's box as
        // the hit area.
        m_frame->setOpacity(0);
    }
    addChild(m_frame);
    // An id of 0 or less gives an empty cell that still has its frame and highlight.
    if (m_itemId > 0) {
        CItemAvatar* icon = CItemAvatar::create(m_itemId, -1, false, false, CItemAvatar::kDefaultPriority);
        if (icon) {
            icon->setPosition(m_look.centre);
            addChild(icon);
        }
    }
    m_highlight = gx::GxSprite::create(kHighlightPicture);
    m_highlight->setPosition(m_look.centre);
    m_highlight->setVisible(m_selected);
    addChild(m_highlight);
}

void StrategyPageAvatar::onEnter() {
    GxLayer::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                                false);
    m_registered = true;
    GameListener::addListener(m_look.selectionEvent, this);
}

void StrategyPageAvatar::onExit() {
    gx::gxReleaseNull(m_action);
    GameListener::removeListener(m_look.selectionEvent, this);
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

void StrategyPageAvatar::onEvent(int eventId, std::string payload) {
    if (eventId == m_look.selectionEvent) {
        // Each cell on stage compares the payload with its own id, so one event both lights the
        // new cell and darkens the old one.
        m_highlight->setVisible(stringToInt(payload) == m_itemId);
    }
}

bool StrategyPageAvatar::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    m_moved = false;
    return true;
}

void StrategyPageAvatar::touchMoved(gx::GxTouch* touch, gx::GxEvent*) {
    // The distance is taken from where the touch began, and the flag stays set: a finger that goes
    // 15 points aside and comes back has still lost its tap. Exactly 10 points is still a tap, and
    // vertical movement does not count.
    if (std::fabs(touch->getLocation().x - touch->getStartLocation().x) > kTapSlop && !tutorialStepShown()) {
        m_moved = true;
    }
}

void StrategyPageAvatar::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    if (m_moved || !m_action) {
        return;
    }
    // The frame is a child of this layer, so its box is in the layer's coordinates and the touch
    // must be converted to them first.
    const gx::GxPoint point = convertToNodeSpace(touch->getLocation());
    if (!m_frame->boundingBox().containsPoint(point)) {
        return;
    }
    // The action may rebuild what holds this cell, and the cell's onExit lets go of the action.
    gx::GxCallFuncO* action = m_action;
    action->retain();
    retain();
    action->execute();
    release();
    action->release();
}
