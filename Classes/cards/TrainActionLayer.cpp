/*
 * Carries the steps that dialogs with a glowing action button share. A derived dialog calls
 * initForGeneral first, since addActionButton uses the priority stored there, and supplies
 * refreshGlow. That method runs once when the button is added and again on each notice heard
 * between onEnter and onExit.
 */
#include "Classes/cards/TrainActionLayer.h"

#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/cards/TrainDialogParts.h"
#include "engine/base/GxLog.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"

namespace {

constexpr const char* kRefreshNotice = "RefreshTrainButton";

}  // namespace

void TrainActionLayer::onEnter() {
    GxLayer::onEnter();
    gx::GxNotificationCenter::sharedNotificationCenter()->addObserver(
        this, gx::gxSelector(&TrainActionLayer::refreshGlow), kRefreshNotice, nullptr);
}

void TrainActionLayer::onExit() {
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    GxLayer::onExit();
}

bool TrainActionLayer::initForGeneral(int generalId, int touchPriority, const char* dialogName) {
    if (!GxLayer::init()) {
        return false;
    }
    m_info = GeneralInfoManager::getInstance()->getInfo(generalId);
    if (!m_info) {
        gx::GxLog("%s: general %d has no record", dialogName, generalId);
        return false;
    }
    m_generalId = generalId;
    m_touchPriority = touchPriority;
    return true;
}

bool TrainActionLayer::addActionButton(const char* title, gx::GxControlSelector action) {
    using Parts = TrainDialogParts;
    m_button = Parts::addButton(this, title, Parts::kButtonFaceColour,
                                m_touchPriority + Parts::kButtonPriorityOffset, this, action);
    if (!m_button) {
        return false;
    }
    m_glow = Parts::addGlow(m_button);
    // A missing glow does not fail the button, so refreshGlow has to cope with a null m_glow.
    if (m_glow) {
        m_glow->setVisible(false);
    }
    // This reaches the derived dialog's version, so whatever it reads must be set before
    // addActionButton is called.
    refreshGlow();
    return true;
}
