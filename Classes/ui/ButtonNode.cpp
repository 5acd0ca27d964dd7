/*
 * Turns raw touches into began, moved, ended and cancelled reports for a rectangle around a node,
 * and builds two-picture buttons on top of that. The node registers with the dispatcher when it
 * enters the stage and leaves it on exit. A touch claimed by touchBegan has its later phases sent
 * through report, which picks the handler or else the callback. getButton fills the four callbacks
 * so that the pictures follow the finger and a click needs a release inside.
 */
#include "Classes/ui/ButtonNode.h"

#include <utility>

#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/sprites/GxSprite.h"

namespace {

// What getButton adds to its normal picture's size when it is given none.
constexpr float kButtonTouchMargin = 5.0f;

void showPressed(gx::GxNode* normal, gx::GxNode* pressed, bool down) {
    normal->setVisible(!down);
    pressed->setVisible(down);
}

}  // namespace

CommonUtils::ButtonNode* CommonUtils::ButtonNode::create(const gx::GxSize& touchSize) {
    auto* node = new ButtonNode();
    return gx::gxAutoreleaseIfInit(node, node->initWithTouchSize(touchSize));
}

bool CommonUtils::ButtonNode::initWithTouchSize(const gx::GxSize& touchSize) {
    if (!GxNode::init()) {
        return false;
    }
    m_touchSize = touchSize;
    return true;
}

void CommonUtils::ButtonNode::onEnter() {
    GxNode::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority,
                                                                                m_swallowTouches);
}

void CommonUtils::ButtonNode::onExit() {
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    GxNode::onExit();
}

void CommonUtils::ButtonNode::setTouchPriority(int priority) {
    if (priority == m_touchPriority) {
        return;
    }
    m_touchPriority = priority;
    gx::GxTouchDispatcher* dispatcher = gx::GxDirector::sharedDirector()->getTouchDispatcher();
    // Off stage there is no registration to change: the stored value is enough, because onEnter
    // registers with it.
    if (dispatcher->findHandler(this)) {
        dispatcher->setPriority(priority, this);
    }
}

bool CommonUtils::ButtonNode::isTouchInside(gx::GxTouch* touch) {
    if (!getParent()) {
        return false;
    }
    // The node's position is in its parent's space, so the touch is brought into that space before
    // the two are compared. The node's own scale plays no part.
    const gx::GxPoint point = getParent()->convertTouchToNodeSpace(touch);
    const gx::GxPoint& centre = getPosition();
    const float halfWidth = m_touchSize.width / 2;
    const float halfHeight = m_touchSize.height / 2;
    // A touch size of 100 by 40 at (200, 50) takes x between 150 and 250 and y between 30 and 70,
    // the edges themselves being outside.
    return centre.x - halfWidth < point.x && point.x < centre.x + halfWidth &&
           centre.y - halfHeight < point.y && point.y < centre.y + halfHeight;
}

bool CommonUtils::ButtonNode::touchBegan(gx::GxTouch* touch, gx::GxEvent* event) {
    if (!m_touchEnabled) {
        return false;
    }
    // A began handler decides alone: its answer claims or refuses the touch, and neither the
    // bounds test nor the began callback is reached.
    if (m_beganHandler) {
        return m_beganHandler(this, touch, event);
    }
    if (!isTouchInside(touch)) {
        return false;
    }
    if (m_beganCallback) {
        m_beganCallback(true);
    }
    return true;
}

void CommonUtils::ButtonNode::touchMoved(gx::GxTouch* touch, gx::GxEvent* event) {
    report(m_movedHandler, m_movedCallback, touch, event);
}

void CommonUtils::ButtonNode::touchEnded(gx::GxTouch* touch, gx::GxEvent* event) {
    report(m_endedHandler, m_endedCallback, touch, event);
}

void CommonUtils::ButtonNode::touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) {
    report(m_cancelledHandler, m_cancelledCallback, touch, event);
}

void CommonUtils::ButtonNode::report(const Handler& handler, const Callback& callback, gx::GxTouch* touch,
                                     gx::GxEvent* event) {
    // Tested again after the claim, so a node disabled in the middle of a touch reports nothing
    // more of it.
    if (!m_touchEnabled) {
        return;
    }
    // Copies: what is called may replace itself. The dispatcher keeps the node alive through the call.
    if (handler) {
        const Handler call = handler;
        call(this, touch, event);
    } else if (callback) {
        const Callback call = callback;
        // The bounds are tested anew for each report: a finger that slides off and comes back
        // gives false, then true.
        call(isTouchInside(touch));
    }
}

// The two-picture buttons of CommonUtils are built here, with the node they are made of.

CommonUtils::ButtonNode* CommonUtils::getButton(gx::GxNode* normal, gx::GxNode* pressed,
                                                std::function<void()> onClick, const gx::GxSize& touchSize) {
    if (!normal || !pressed) {
        return nullptr;
    }
    gx::GxSize size = touchSize;
    // A size below 1 in either direction counts as not given, as with the default size
    // getImageButton passes. A picture of 100 by 40 then gets a touch size of 105 by 45, which is
    // 2.5 more on each side.
    if (size.width < 1.0f || size.height < 1.0f) {
        size = normal->getContentSize();
        size.width += kButtonTouchMargin;
        size.height += kButtonTouchMargin;
    }
    ButtonNode* button = ButtonNode::create(size);
    if (!button) {
        return nullptr;
    }
    pressed->setVisible(false);
    button->addChild(normal);
    button->addChild(pressed);
    // The pictures are the button's children: they live as long as its callbacks can run.
    button->setBeganCallback([normal, pressed](bool) { showPressed(normal, pressed, true); });
    button->setMovedCallback([normal, pressed](bool inside) { showPressed(normal, pressed, inside); });
    button->setEndedCallback([normal, pressed, onClick = std::move(onClick)](bool inside) {
        // The normal picture is restored before the click runs, so nothing here touches the
        // pictures after onClick, which may remove the button.
        showPressed(normal, pressed, false);
        if (inside && onClick) {
            onClick();
        }
    });
    // A touch taken away (a touch lock) would otherwise leave the button pressed.
    button->setCancelledCallback([normal, pressed](bool) { showPressed(normal, pressed, false); });
    return button;
}

CommonUtils::ButtonNode* CommonUtils::getImageButton(const char* normalImage, const char* pressedImage,
                                                     std::function<void()> onClick) {
    // If either sprite comes back null, getButton answers null before it creates a node.
    return getButton(gx::GxSprite::create(normalImage), gx::GxSprite::create(pressedImage),
                     std::move(onClick), gx::GxSize());
}
