/*
 * Draws a two-picture button with a reminder dot and turns a touch into a click. The touch
 * dispatcher reaches it between onEnter and onExit: touchBegan claims a touch through its return
 * value, and touchEnded tests the position afresh before it calls onClicked, which a subclass can
 * override to act without a stored action. init has to succeed before anything else, as the
 * sprites it creates are used throughout.
 */
#include "Classes/pages/MainMenuButton.h"

#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/sprites/GxSprite.h"

MainMenuButton* MainMenuButton::create(const char* image, const char* pressedImage, gx::GxCallFunc* onClick) {
    auto* button = new MainMenuButton();
    return gx::gxAutoreleaseIfInit(button, button->init(image, pressedImage, onClick));
}

bool MainMenuButton::init(const char* image, const char* pressedImage, gx::GxCallFunc* onClick) {
    // Not the layer's init: the button keeps a content size of zero, so its anchor is its origin.
    if (!GxNode::init()) {
        return false;
    }
    m_onClick = onClick;
    m_icon = gx::GxSprite::create(image);
    // Anchored at the middle of its bottom edge, the picture stands on the button's origin: one of
    // 80 by 90 covers x -40 to 40 and y 0 to 90.
    m_icon->setAnchorPoint(gx::GxPoint(0.5f, 0.0f));
    addChild(m_icon);
    m_pressedIcon = gx::GxSprite::create(pressedImage);
    m_pressedIcon->setAnchorPoint(gx::GxPoint(0.5f, 0.0f));
    m_pressedIcon->setVisible(false);
    addChild(m_pressedIcon);
    m_redDot = gx::GxSprite::create(kRedDotPicture);
    m_redDot->setVisible(false);
    m_redDot->setPosition(gx::GxPoint(20.0f, 72.0f));
    addChild(m_redDot);
    return true;
}

void MainMenuButton::onClicked() {
    if (m_onClick) {
        // Held while it runs: the window it opens may take the button down.
        gx::GxRetainRef action(m_onClick.get());
        static_cast<gx::GxCallFunc*>(action.get())->execute();
    }
}

void MainMenuButton::setRedDotVisible(bool visible) {
    m_redDot->setVisible(visible);
}

bool MainMenuButton::isRedDotVisible() const {
    return m_redDot->isVisible();
}

void MainMenuButton::centreOnButton() {
    m_icon->setAnchorPoint(gx::GxPoint(0.5f, 0.5f));
    m_pressedIcon->setAnchorPoint(gx::GxPoint(0.5f, 0.5f));
    m_redDot->setPosition(gx::GxPoint(24.0f, 22.5f));
}

void MainMenuButton::onEnter() {
    GxLayer::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
    m_registered = true;
}

void MainMenuButton::onExit() {
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

void MainMenuButton::cleanup() {
    m_onClick = nullptr;
    GxLayer::cleanup();
}

bool MainMenuButton::hits(gx::GxTouch* touch) {
    // The bounding box is in the button's own space, as the picture is its child, so the touch is
    // converted to that space first. The normal picture is measured even while the pressed one
    // shows.
    return m_icon->boundingBox().containsPoint(convertTouchToNodeSpace(touch));
}

void MainMenuButton::showPressed(bool pressed) {
    m_icon->setVisible(!pressed);
    m_pressedIcon->setVisible(pressed);
}

bool MainMenuButton::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    m_touchedInside = hits(touch);
    if (m_touchedInside) {
        showPressed(true);
    }
    return m_touchedInside;
}

void MainMenuButton::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void MainMenuButton::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    showPressed(false);
    m_touchedInside = hits(touch);
    if (m_touchedInside) {
        // Nothing of the button is used after this call, since the click may take it down.
        onClicked();
    }
}

void MainMenuButton::touchCancelled(gx::GxTouch*, gx::GxEvent*) {
    showPressed(false);
    m_touchedInside = false;
}
