/*
 * Shows one row per legion, a button and a strip of its generals, and reports the tapped row
 * through the caller's callback. buildLayout makes the whole tree at init with the panel shrunk
 * almost to nothing, and onEnter grows it and starts listening for touches and the server's event.
 * The popup claims each touch itself and remembers in touchBegan which button and menu took it, so
 * that the later touch calls reach the same receivers. Choosing a legion does not close anything
 * here: closing waits for the event, the close button or a touch outside.
 */
#include "Classes/battle/CLayerLegionTeamSel.h"

#include "Classes/battle/LegionTeamList.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/net/WebEvent.h"
#include "Classes/shell/CAudio.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/menus/GxMenu.h"
#include "engine/menus/GxMenuItemSprite.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

// Handed to priorityBefore together with the popup's own priority to place the legion buttons
// ahead of it.
constexpr int kButtonsBefore = 100;
const gx::GxPoint kPanelPosition(480.0f, 311.5f);
const gx::GxSize kPanelSize(778.0f, 467.0f);
const gx::GxSize kButtonSize(164.0f, 80.0f);
// Rows go downwards from the panel's centre: the buttons sit at y 146.5, 1.5 and -143.5, and their
// strips at 56.5, -88.5 and -233.5.
constexpr float kRowStep = 145.0f;
// Kept above zero because touchBegan converts touches into the panel's space, and a scale of zero
// has no inverse.
constexpr float kGrowFrom = 0.001f;
constexpr float kGrowTime = 0.15f;
constexpr gx::gxColor3B kSelectedColour{255, 204, 17};
constexpr gx::gxColor3B kOtherColour{241, 213, 186};

GxControlButton* legionButton(const std::string& name, bool selected, int priority) {
    const char* normal = selected ? "jun_tan_bian_huang_an_niu_up.png" : "jun_tan_bian_hui_an_niu_up.png";
    const char* pressed =
        selected ? "jun_tan_bian_huang_an_niu_down.png" : "jun_tan_bian_hui_an_niu_down.png";
    GxControlButton* button = GxControlButton::create(GxScale9Sprite::create(normal));
    button->setBackgroundSpriteForState(GxScale9Sprite::create(pressed),
                                        gx::extension::GxControlStateHighlighted);
    button->setZoomOnTouchDown(false);
    button->setPreferredSize(kButtonSize);
    button->setTouchPriority(priority);
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(name.c_str(), CommonUtils::kDialogFont, 30.0f);
    label->setColor(selected ? kSelectedColour : kOtherColour);
    label->setPosition(gx::GxPoint(kButtonSize.width / 2, kButtonSize.height / 2));
    button->addChild(label, 1);
    return button;
}

}  // namespace

gx::GxLayer* CLayerLegionTeamSel::create(gx::GxObject* args, int touchPriority) {
    auto* popup = new CLayerLegionTeamSel();
    return gx::gxAutoreleaseIfInit(popup, popup->init(args, touchPriority));
}

CLayerLegionTeamSel::~CLayerLegionTeamSel() {
    gx::gxReleaseNull(m_legionButtons);
}

bool CLayerLegionTeamSel::init(gx::GxObject* args, int touchPriority) {
    auto* values = dynamic_cast<gx::GxArray*>(args);
    if (!values || !GxLayer::init()) {
        return false;
    }
    // Only a call with one object can take the index.
    auto* callback = CommonUtils::argumentAt<gx::GxCallFuncO>(values, 0);
    // A callback without a target is dropped, which leaves m_callback empty and makes
    // onLegionChosen stop after its sound.
    if (callback && callback->getCallbackTarget()) {
        m_callback = callback;
    }
    m_touchPriority = touchPriority;
    buildLayout();
    return true;
}

void CLayerLegionTeamSel::onEnter() {
    GxLayer::onEnter();
    CAudio::getInstance()->playEffect("popup_window");
    GameListener::addListener(kWebEventLegionChosen, this);
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    // Started here, not when built: a running action holds its node.
    m_panel->runAction(gx::GxScaleTo::create(kGrowTime, 1.0f));
}

void CLayerLegionTeamSel::onExit() {
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    GameListener::removeListener(kWebEventLegionChosen, this);
    // A touch still in progress is forgotten, so an end that arrives after the popup has left the
    // screen is not passed to a button.
    m_trackedButton = nullptr;
    m_menuTookTouch = false;
    GxLayer::onExit();
}

bool CLayerLegionTeamSel::touchBegan(gx::GxTouch* touch, gx::GxEvent* event) {
    // The menu is asked first, but its answer does not stop the loop below: the menu and one
    // legion button can both follow the same touch.
    m_menuTookTouch = m_closeMenu && m_closeMenu->touchBegan(touch, event);
    m_trackedButton = nullptr;
    for (unsigned int i = 0; i < m_legionButtons->count(); ++i) {
        auto* button = static_cast<GxControlButton*>(m_legionButtons->objectAtIndex(i));
        // The first button to accept wins, and the rest are not asked.
        if (button->touchBegan(touch, event)) {
            m_trackedButton = button;
            return true;
        }
    }
    // The background is a child of the panel, so its bounding box and the converted touch are in
    // the same space, even while the panel is still growing.
    if (!m_menuTookTouch &&
        !m_background->boundingBox().containsPoint(m_panel->convertTouchToNodeSpace(touch))) {
        onClose();
    }
    return true;
}

void CLayerLegionTeamSel::touchMoved(gx::GxTouch* touch, gx::GxEvent* event) {
    if (m_trackedButton) {
        m_trackedButton->touchMoved(touch, event);
    }
    if (m_menuTookTouch) {
        m_closeMenu->touchMoved(touch, event);
    }
}

void CLayerLegionTeamSel::touchEnded(gx::GxTouch* touch, gx::GxEvent* event) {
    // Either may close the popup.
    const gx::GxRetainRef self(this);
    GxControlButton* button = m_trackedButton;
    // Both records are cleared before the touch is passed on, because the handlers can close the
    // popup or open other windows; what runs inside them finds no touch in progress.
    m_trackedButton = nullptr;
    const bool menu = m_menuTookTouch;
    m_menuTookTouch = false;
    if (button) {
        button->touchEnded(touch, event);
    }
    if (menu) {
        m_closeMenu->touchEnded(touch, event);
    }
}

void CLayerLegionTeamSel::touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) {
    GxControlButton* button = m_trackedButton;
    m_trackedButton = nullptr;
    const bool menu = m_menuTookTouch;
    m_menuTookTouch = false;
    if (button) {
        button->touchCancelled(touch, event);
    }
    if (menu) {
        m_closeMenu->touchCancelled(touch, event);
    }
}

void CLayerLegionTeamSel::onEvent(int eventId, std::string) {
    if (eventId == kWebEventLegionChosen) {
        // Closing goes through a delayed action instead of a direct call, so onExit does not
        // remove this listener while the event is still being delivered.
        runAction(gx::GxSequence::createWithTwoActions(
            gx::GxDelayTime::create(kCloseDelay),
            gx::GxCallFunc::create(this, gx::gxSelector(&CLayerLegionTeamSel::onClose))));
    }
}

void CLayerLegionTeamSel::onClose() {
    CAudio::getInstance()->playEffect("click_02");
    // If another window has come on top by then, the sound plays but the popup stays.
    CommonUtils::closeWindowIfTop(this);
}

void CLayerLegionTeamSel::onLegionChosen(gx::GxObject* sender, unsigned int) {
    CAudio::getInstance()->playEffect("click_normal");
    auto* button = dynamic_cast<gx::GxNode*>(sender);
    if (!button || !m_callback) {
        return;
    }
    // The caller may open or close windows: the popup and the call are held until it returns.
    const gx::GxRetainRef self(this);
    const gx::GxRetainRef held(m_callback);
    auto* callback = static_cast<gx::GxCallFuncO*>(m_callback.get());
    // The tag was set to the row's index in buildLayout, so a tap on the second button hands over
    // 1.
    callback->setObject(gx::GxInteger::create(button->getTag()));
    callback->execute();
}

void CLayerLegionTeamSel::loadLegionNames() {
    m_legionNames = {"第一军团", "第二军团", "第三军团"};
}

void CLayerLegionTeamSel::buildLayout() {
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 204}, 960.0f, 640.0f), -2);
    m_panel = gx::GxNode::create();
    m_panel->setPosition(kPanelPosition);
    addChild(m_panel);

    m_background = GxScale9Sprite::create("jun_tan_bian_bei_jing_6.png");
    const gx::GxSize picture = m_background->getOriginalSize();
    // Keeps 385 points at the left and right and 25 at the top and bottom unstretched. A picture
    // of 800 by 100, for example, would leave a centre of 30 by 50 to stretch.
    m_background->setCapInsets(gx::GxRect(385.0f, 25.0f, picture.width - 770.0f, picture.height - 50.0f));
    m_background->setPreferredSize(kPanelSize);
    m_background->setPosition(gx::GxPointZero);
    m_panel->addChild(m_background);

    loadLegionNames();
    // Read once while building: the gold button does not change if the selection does while the
    // popup is open.
    const int selected = CFormationConfig::getInstance()->getCurrentIndex();
    const int buttonPriority = CommonUtils::priorityBefore(m_touchPriority, kButtonsBefore);
    // The member holds its own reference to the array, which the destructor gives back.
    gx::gxAssignRetained(m_legionButtons, gx::GxArray::create());
    gx::GxNode* rows = gx::GxNode::create();
    // Bounded by the names and by kArmies, so neither a missing name nor a legion that does not
    // exist gets a row.
    for (size_t i = 0; i < m_legionNames.size() && i < CFormationConfig::kArmies; ++i) {
        const int index = static_cast<int>(i);
        GxControlButton* button = legionButton(m_legionNames[i], index == selected, buttonPriority);
        button->setTag(index);
        button->setPosition(gx::GxPoint(-279.0f, 146.5f - kRowStep * index));
        button->addTargetWithActionForControlEvents(this,
                                                    gx::gxSelector(&CLayerLegionTeamSel::onLegionChosen),
                                                    gx::extension::GxControlEventTouchUpInside);
        rows->addChild(button);
        // touchBegan walks this array, so a button left out of it would not be offered touches by
        // the popup.
        m_legionButtons->addObject(button);

        LegionTeamList* strip = LegionTeamList::create(index, m_touchPriority);
        strip->setPosition(gx::GxPoint(-184.0f, 56.5f - kRowStep * index));
        rows->addChild(strip);
    }
    m_panel->addChild(rows);

    gx::GxMenuItemSprite* close =
        gx::GxMenuItemSprite::create(gx::GxSprite::create("xin_zhan_dou_guan_bi_an.png"),
                                     gx::GxSprite::create("xin_zhan_dou_guan_bi_an_down.png"), this,
                                     gx::gxSelector(&CLayerLegionTeamSel::onCloseItem));
    close->setPosition(gx::GxPoint(389.0f, 205.0f));
    m_closeMenu = gx::makeMenu(close);
    m_closeMenu->setPosition(gx::GxPointZero);
    m_panel->addChild(m_closeMenu);

    // Only the starting size is set here; until onEnter runs the growing action the panel stays
    // practically invisible.
    m_panel->setScale(kGrowFrom);
}

void CLayerLegionTeamSel::onCloseItem(gx::GxObject*) {
    onClose();
}
