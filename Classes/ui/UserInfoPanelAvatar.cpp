/*
 * Builds the avatar panel once in init; later changes only rewrite what is there, through
 * onChanged and refresh. The icon, name and level are children of the frame and are placed in its
 * space, while the frame itself stands in the panel's. Notices and touches reach the panel between
 * onEnter and onExit, which register and unregister it. A touch sets a flag when it begins and
 * uses it up when it ends, so one touch runs the click action at most once.
 */
#include "Classes/ui/UserInfoPanelAvatar.h"

#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/UserInfoPanel.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"

namespace {

// The picture is named after the lead general's number: 12 gives "12_icon.png".
std::string leadGeneralIcon() {
    return intToString(CFormationConfig::getInstance()->getLeadGeneral()) + "_icon.png";
}

}  // namespace

UserInfoPanelAvatar* UserInfoPanelAvatar::create(gx::GxCallFunc* onClick, int touchPriority) {
    auto* panel = new UserInfoPanelAvatar();
    return gx::gxAutoreleaseIfInit(panel, panel->init(onClick, touchPriority));
}

bool UserInfoPanelAvatar::init(gx::GxCallFunc* onClick, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    // Only kept here; onEnter hands it to the touch dispatcher.
    m_touchPriority = touchPriority;
    m_onClick = onClick;
    m_touchBeganInside = false;

    m_frame = gx::GxSprite::create(kFramePicture);
    addChild(m_frame);
    // Children are placed by their distance below the frame's top edge: in a frame 140 high the
    // icon's centre lies at 140 - 48 = 92.
    const float h = m_frame->getContentSize().height;
    DB_User* user = DB_User::getInstance();
    m_generalIcon =
        gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(leadGeneralIcon().c_str()));
    m_generalIcon->setPosition(gx::GxPoint(53.5f, h - 48.0f));
    m_generalIcon->setScale(0.6952381f);
    // The negative order draws the icon before the frame's own picture, so the frame lies over it.
    m_frame->addChild(m_generalIcon, -1);
    m_nameLabel = gx::GxLabelTTF::create(user->getName().c_str(), "Arial", 22.0f, gx::GxSize(0.0f, 27.0f),
                                         gx::kGxTextAlignmentCenter);
    m_nameLabel->setPosition(gx::GxPoint(83.0f, h - 112.5f));
    m_frame->addChild(m_nameLabel);
    m_levelLabel = UserInfoPanel::numberLabel(intToString(user->getLevel()), UserInfoPanel::kWhiteFont);
    m_levelLabel->setPosition(gx::GxPoint(123.0f, h - 67.0f));
    m_frame->addChild(m_levelLabel);
    return true;
}

void UserInfoPanelAvatar::refresh() {
    DB_User* user = DB_User::getInstance();
    m_levelLabel->setString(intToString(user->getLevel()).c_str());
    // Only the picture is swapped, so the sprite keeps the position and scale that init gave it.
    m_generalIcon->setDisplayFrame(CommonUtils::getSpriteFrame(leadGeneralIcon().c_str()));
    m_nameLabel->setString(user->getName().c_str());
}

void UserInfoPanelAvatar::onEnter() {
    GxLayer::onEnter();
    gx::GxNotificationCenter* notices = gx::GxNotificationCenter::sharedNotificationCenter();
    notices->addObserver(this, gx::gxSelector(&UserInfoPanelAvatar::onChanged), DB_User::kUserInfoChanged,
                         nullptr);
    notices->addObserver(this, gx::gxSelector(&UserInfoPanelAvatar::onChanged), kLegionSavedNotice, nullptr);
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    m_registered = true;
}

void UserInfoPanelAvatar::onExit() {
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    // Drops both subscriptions at once; onEnter makes them anew if the panel returns to the stage.
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    GxLayer::onExit();
}

void UserInfoPanelAvatar::cleanup() {
    m_onClick = nullptr;
    GxLayer::cleanup();
}

void UserInfoPanelAvatar::onChanged(gx::GxObject*) {
    refresh();
}

bool UserInfoPanelAvatar::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    // The bounding box is in the space of the frame's parent, this panel, so the touch is
    // converted to the same space.
    m_touchBeganInside = m_frame->boundingBox().containsPoint(convertTouchToNodeSpace(touch));
    return m_touchBeganInside;
}

void UserInfoPanelAvatar::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void UserInfoPanelAvatar::touchEnded(gx::GxTouch*, gx::GxEvent*) {
    if (!m_touchBeganInside) {
        return;
    }
    m_touchBeganInside = false;
    if (m_onClick) {
        // The action may take the panel down, and cleanup then empties m_onClick; this second
        // reference keeps the action alive until execute returns.
        gx::GxRetainRef action(m_onClick.get());
        static_cast<gx::GxCallFunc*>(action.get())->execute();
    }
}

void UserInfoPanelAvatar::touchCancelled(gx::GxTouch*, gx::GxEvent*) {
    m_touchBeganInside = false;
}
