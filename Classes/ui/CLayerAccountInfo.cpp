/*
 * Shows the account's data in a modal window and passes its buttons on to the rename dialog, the
 * user centre or its own closing. init runs buildLayout, which hangs the panel's pictures, texts
 * and buttons on m_content, so that one growIn enlarges them together. The texts are read from
 * DB_User once, while building. After that just the name is refreshed, through a notice the window
 * listens to from onEnter to onExit.
 */
#include "Classes/ui/CLayerAccountInfo.h"

#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/PlatformBridge.h"
#include "Classes/net/PublishManager.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerChangeName.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/base/GxRetainRef.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr float kTextSize = 26.0f;
const gx::GxSize kTextBox(200.0f, 40.0f);
constexpr gx::gxColor3B kValueColour{252, 208, 35};
constexpr float kShadowDrop = 2.0f;
const gx::GxPoint kPortrait(-168.5f, 104.5f);
constexpr float kIconScale = 0.6952381f;
constexpr float kButtonTitleSize = 23.0f;
const gx::GxSize kButtonTitleBox(100.0f, 40.0f);
// A title is a label of its own on m_content, not a part of its button, so its drawing order is
// given separately.
constexpr int kButtonTitleZ = 2;
const gx::GxSize kButtonSize(110.0f, 56.0f);
constexpr const char* kButtonUp = "wu_jiang_xin_an_niu_up.png";
constexpr const char* kButtonDown = "wu_jiang_xin_an_niu_down.png";

gx::GxSprite* addPicture(gx::GxNode* parent, const std::string& name, const gx::GxPoint& position,
                         int z = 0) {
    gx::GxSprite* picture = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name.c_str()));
    picture->setPosition(position);
    parent->addChild(picture, z);
    return picture;
}

// Gives the name, the figures and the top-level note one size, box and colour; they differ in text
// and place alone.
gx::GxLabelTTF* addValue(gx::GxNode* parent, const std::string& text, const gx::GxPoint& position) {
    return DialogParts::addText(parent, text, kTextSize, kTextBox, gx::kGxTextAlignmentLeft, kValueColour,
                                position);
}

}  // namespace

gx::GxLayer* CLayerAccountInfo::create(gx::GxObject*, int touchPriority) {
    auto* window = new CLayerAccountInfo();
    return gx::gxAutoreleaseIfInit(window, window->init(touchPriority));
}

bool CLayerAccountInfo::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    // Both priorities must be set before buildLayout, which hands them on. The buttons are asked
    // one step before the window, since its touchBegan takes whatever touch reaches it.
    m_buttonPriority = CommonUtils::priorityBefore(touchPriority, 1);
    buildLayout();
    CAudio::getInstance()->playEffect("popup_window");
    return true;
}

void CLayerAccountInfo::buildLayout() {
    DialogParts::makeModal(this, m_touchPriority);
    // Added to the window and not to m_content, so the dim does not grow with the panel.
    DialogParts::addDim(this);
    // The root of the panel: its children count from the point (480, 320). The close button at
    // (248.5, 160) thus ends up at (728.5, 480) in the window once the panel is at full size.
    m_content = gx::GxNode::create();
    m_content->setPosition(gx::GxPoint(480.0f, 320.0f));
    addChild(m_content);
    addPictures();
    addTexts();
    addButtons();
    DialogParts::growIn(m_content);
}

void CLayerAccountInfo::addPictures() {
    CommonUtils::addStretched(m_content, "wu_jiang_xin_zhong_bei_1.png", gx::GxPoint(22.0f, 22.0f),
                              gx::GxSize(502.0f, 350.0f), gx::GxPoint(0.0f, 5.0f));
    gx::GxSprite* decoration =
        addPicture(m_content, "zhan_dou_shen_li_zhen.png", gx::GxPoint(-220.0f, 30.0f));
    decoration->setScaleX(0.7f);
    // With the anchor at the left middle, the narrowing to 0.7 pulls in the right side, and the
    // left edge stays at x = -220.
    decoration->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    CommonUtils::addStretched(m_content, "xuan_guan_bei_jing_3.png", gx::GxPoint(100.0f, 8.0f),
                              gx::GxSize(440.0f, 178.0f), gx::GxPoint(0.0f, -68.0f));
    // When the picture cannot be made the bar is left out, and the name is still drawn at its
    // place.
    if (auto* bar = gx::extension::GxScale9Sprite::create("xuan_guan_bei_jing_3.png")) {
        bar->setPosition(gx::GxPoint(12.5f, 108.0f));
        bar->setContentSize(gx::GxSize(370.0f, 50.0f));
        m_content->addChild(bar);
    }
    // Three pictures share one point and are ordered by z: this one at 0, the general's icon at 1,
    // the other at 2. The icon therefore lies between them although it is added last.
    addPicture(m_content, "zhu_jie_mian_tou_xiang_2.png", kPortrait);
    addPicture(m_content, "zhu_jie_mian_tou_xiang_1.png", kPortrait, 2);
    // The picture's name is made from the lead general's id: id 12 gives "12_icon.png".
    m_generalIcon =
        addPicture(m_content, intToString(CFormationConfig::getInstance()->getLeadGeneral()) + "_icon.png",
                   kPortrait, 1);
    m_generalIcon->setScale(kIconScale);
}

void CLayerAccountInfo::addTexts() {
    const DB_User* user = DB_User::getInstance();
    m_nameLabel = addValue(m_content, user->getName(), gx::GxPoint(-15.0f, 108.0f));
    const struct {
        const char* caption;
        float y;
    } captions[] = {
        {"军团等级:", -13.0f}, {"军团经验:", -52.0f}, {"训练上限:", -89.0f}, {"账号ID:", -126.0f}};
    // The captions stand at x = -20 and their values at x = 120, placed one by one below. A
    // caption moved to another height needs its value moved too.
    for (const auto& caption : captions) {
        DialogParts::addShadowed(m_content, caption.caption, kTextSize, kTextBox, gx::kGxTextAlignmentLeft,
                                 DialogParts::kWhite, gx::GxPoint(-20.0f, caption.y), kShadowDrop);
    }
    // One text for two rows, as the training cap equals the level: at level 35 both show 35.
    const std::string level = intToString(user->getLevel());
    m_levelLabel = addValue(m_content, level, gx::GxPoint(120.0f, -13.5f));
    m_expLabel =
        addValue(m_content, int64ToString(user->getExp()) + " / " + int64ToString(user->getExpToNextLevel()),
                 gx::GxPoint(120.0f, -52.5f));
    m_trainingCapLabel = addValue(m_content, level, gx::GxPoint(120.0f, -89.5f));
    // A level beyond the top one counts as the top as well. The note is a separate label, 50
    // points to the right of the level.
    if (user->getLevel() >= user->getMaxLevel()) {
        m_maxLevelLabel = addValue(m_content, kMaxLevelNote, gx::GxPoint(170.0f, -13.5f));
    }
    m_accountIdLabel =
        addValue(m_content, std::to_string(user->getAccountId()), gx::GxPoint(120.0f, -126.0f));
}

void CLayerAccountInfo::addButtons() {
    // The last column is the address of the member that receives the button. It lets one loop fill
    // both members, and it also tells the loop which row is the user centre's.
    const struct {
        const char* title;
        float y;
        gx::GxControlSelector action;
        gx::extension::GxControlButton** button;
    } buttons[] = {
        {"改名", 108.0f, gx::gxSelector(&CLayerAccountInfo::onRenameClicked), &m_renameButton},
        {"用户中心", -27.0f, gx::gxSelector(&CLayerAccountInfo::onUserCenterClicked), &m_userCenterButton}};
    for (const auto& button : buttons) {
        // Where the platform has no user centre its button would only cover the experience value.
        if (button.button == &m_userCenterButton && !hasUserCenter()) {
            continue;
        }
        // One point for the button and its title, so the two cannot drift apart.
        const gx::GxPoint at(162.0f, button.y);
        *button.button = DialogParts::addButton(m_content, kButtonUp, kButtonDown, kButtonSize, at,
                                                m_buttonPriority, this, button.action);
        DialogParts::addShadowed(m_content, button.title, kButtonTitleSize, kButtonTitleBox,
                                 gx::kGxTextAlignmentCenter, DialogParts::kWhite, at, kShadowDrop,
                                 kButtonTitleZ);
    }
    // Kept out of the table because it has pictures and a size of its own and no title.
    m_closeButton =
        DialogParts::addButton(m_content, "xin_zhan_dou_guan_bi_an.png", "xin_zhan_dou_guan_bi_an_down.png",
                               gx::GxSize(63.0f, 62.1f), gx::GxPoint(248.5f, 160.0f), m_buttonPriority, this,
                               gx::gxSelector(&CLayerAccountInfo::onCloseClicked));
}

void CLayerAccountInfo::onEnter() {
    GxLayer::onEnter();
    // init has built the labels by now, so refreshName can rely on m_nameLabel whenever a notice
    // arrives.
    gx::GxNotificationCenter::sharedNotificationCenter()->addObserver(
        this, gx::gxSelector(&CLayerAccountInfo::refreshName), DB_User::kUserInfoChanged, nullptr);
}

void CLayerAccountInfo::onExit() {
    gx::GxNotificationCenter::sharedNotificationCenter()->removeObserver(this, DB_User::kUserInfoChanged);
    GxLayer::onExit();
}

bool CLayerAccountInfo::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerAccountInfo::refreshName(gx::GxObject*) {
    // The level, the experience and the other values keep what they showed when the window was
    // built.
    m_nameLabel->setString(DB_User::getInstance()->getName().c_str());
}

void CLayerAccountInfo::onRenameClicked(gx::GxObject*, unsigned int) {
    // This window stays on the stack beneath the dialog. A new name comes back through the notice,
    // not through a result of this call.
    WindowManager::getInstance()->pushWindow(&CLayerChangeName::create, nullptr);
}

void CLayerAccountInfo::onUserCenterClicked(gx::GxObject*, unsigned int) {
    PublishManager::getInstance()->openUserCenter();
}

void CLayerAccountInfo::onCloseClicked(gx::GxObject*, unsigned int) {
    // Held to the end of the method: closing may drop the last reference to the window while its
    // own code still runs.
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}
