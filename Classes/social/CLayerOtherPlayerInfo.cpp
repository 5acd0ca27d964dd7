/*
 * Builds a modal popup from an argument array and closes it at most once. The argument check comes
 * first, then the frame with its buttons, then the profile on the same content node, so later
 * steps can rely on what earlier ones checked or made. Whether a second action was passed decides
 * which buttons exist. Clicks are wired up on entering the stage, and leaving it drops the
 * actions. The button handlers and the close handler share one closed flag, so whichever comes
 * first wins and later ones do nothing.
 */
#include "Classes/social/CLayerOtherPlayerInfo.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CItem.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/CStrangerManage.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CGeneralAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = SocialWindowParts;

constexpr const char* kFont = SocialWindowParts::kListFont;
// With the content at x 166, the middle of this frame falls at 166 + 628 / 2 = 480, the centre of
// a 960-point design width. Positions inside the content are measured from the frame's lower left
// corner, so its middle is x 314.
const gx::GxSize kFrameSize(628.0f, 438.0f);
const gx::GxPoint kContentAt(166.0f, 77.0f);
const gx::GxSize kButtonSize(170.0f, 54.0f);
constexpr int kButtonFontSize = 25;
constexpr gx::gxColor3B kButtonTitleColour{255, 207, 17};
const gx::GxSize kCaptionBox(100.0f, 40.0f);
constexpr float kCaptionSize = 27.0f;

void addRule(gx::GxNode* parent, const gx::gxColor4B& colour, float y) {
    gx::GxLayerColor* rule = gx::GxLayerColor::create(colour, 583.0f, 2.0f);
    rule->setPosition(gx::GxPoint(22.5f, y));
    parent->addChild(rule);
}

void addSprite(gx::GxNode* parent, const std::string& picture, const gx::GxPoint& position) {
    // A picture that cannot be loaded is left out and the rest of the popup is still built.
    if (gx::GxSprite* sprite = gx::GxSprite::create(picture.c_str())) {
        sprite->setPosition(position);
        parent->addChild(sprite);
    }
}

// A caption and its value on one line.
void addCaptionAndValue(gx::GxNode* parent, const char* caption, const std::string& value, float y) {
    // The two boxes are 100 wide but their positions are 75 apart, so they overlap by 25 points; a
    // longer caption would run into the value.
    Parts::addText(parent, caption, kFont, kCaptionSize, kCaptionBox, gx::kGxTextAlignmentLeft,
                   Parts::kCaptionColour, gx::GxPoint(473.0f, y));
    Parts::addText(parent, value, kFont, kCaptionSize, kCaptionBox, gx::kGxTextAlignmentLeft,
                   Parts::kValueColour, gx::GxPoint(548.0f, y));
}

}  // namespace

gx::GxLayer* CLayerOtherPlayerInfo::create(gx::GxObject* args, int touchPriority) {
    auto* popup = new CLayerOtherPlayerInfo();
    return gx::gxAutoreleaseIfInit(popup, popup->initWithArgs(args, touchPriority));
}

bool CLayerOtherPlayerInfo::initWithArgs(gx::GxObject* args, int touchPriority) {
    auto* array = dynamic_cast<gx::GxArray*>(args);
    auto* id = array ? CommonUtils::argumentAt<gx::GxInteger>(array, 0) : nullptr;
    auto* first = array ? CommonUtils::argumentAt<gx::GxCallFunc>(array, 1) : nullptr;
    // Everything that can refuse the popup is tested before any member is set. The player lookup
    // here is what lets showPlayer use the profile without a null check of its own.
    if (!id || !first || !COtherPlayer::getInstance()->findPlayer(id->getValue()) || !GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_playerId = id->getValue();
    m_firstAction = first;
    // A missing second action is no failure: it selects the layout with the single button.
    gx::GxCallFunc* second = CommonUtils::argumentAt<gx::GxCallFunc>(array, 2);
    m_secondAction = second;
    m_hasSecondAction = second != nullptr;
    // The order matters: initFrame reads the priority, the player id and the second-action flag
    // set above, and creates the content node that showPlayer fills.
    initFrame();
    showPlayer();
    DialogParts::growIn(this);
    return true;
}

void CLayerOtherPlayerInfo::initFrame() {
    Parts::makeModal(this, m_touchPriority);
    m_content = gx::GxNode::create();
    m_content->setPosition(kContentAt);
    addChild(m_content);
    if (auto* frame = CommonUtils::addStretched(m_content, "hao_you_lei_bei_jing.png",
                                                gx::GxPoint(310.0f, 20.0f), kFrameSize, gx::GxPointZero)) {
        // The frame was placed at the content's origin, so anchoring it at its lower left corner
        // makes both share one coordinate system.
        frame->setAnchorPoint(gx::GxPointZero);
    }

    Parts::addTitleBand(this, "查看好友详细", gx::GxPoint(492.0f, 552.0f), 342.0f, 642.0f, 2.0f);

    CommonUtils::addStretched(m_content, "hao_you_lei_bei_chang.png", gx::GxPoint(3.0f, 20.0f),
                              gx::GxSize(598.0f, 74.0f), gx::GxPoint(314.0f, 376.0f));
    addSprite(m_content, "wu_jiang_xin_xi_xiao_chang_bei_1.png", gx::GxPoint(159.0f, 380.0f));
    // The two rules are 2 points high and 2 points apart, a dark one at 91 directly above a light
    // one at 89, so they read as one engraved line.
    addRule(m_content, gx::gxColor4B{147, 134, 121, 127}, 91.0f);
    addRule(m_content, gx::gxColor4B{255, 255, 255, 76}, 89.0f);
    CommonUtils::addStretched(m_content, "ji_ce_pei_zhi_huang_qu.png", gx::GxPoint(35.0f, 15.0f),
                              gx::GxSize(602.0f, 48.0f), gx::GxPoint(314.0f, 307.0f));
    Parts::addShadowed(m_content, "好友主将", kFont, 32.0f, gx::GxSize(190.0f, 28.0f),
                       gx::kGxTextAlignmentCenter, Parts::kWhite, gx::GxPoint(314.0f, 310.0f),
                       gx::GxPoint(314.0f, 308.0f));
    addSprite(m_content, "wu_jiang_xin_xi_xiao_chang_bei_1.png", gx::GxPoint(343.0f, 239.0f));

    // The button's height is 438 - 28.5 = 409.5, close below the frame's top edge, and its x is
    // the frame's right edge.
    m_closeButton =
        Parts::addCloseButton(m_content, gx::GxPoint(kFrameSize.width, kFrameSize.height - 28.5f),
                              m_touchPriority, this, gx::gxSelector(&CLayerOtherPlayerInfo::onClose));

    // The click actions are given on entering the stage: held before, they would keep the popup alive.
    const auto button = [this](const char* title, float x) {
        CommonControls::ButtonNormal* made = CommonControls::ButtonNormal::addTo(
            m_content, title, kButtonSize, kButtonFontSize, Parts::buttonPriority(m_touchPriority),
            gx::GxPoint(x, 50.0f));
        if (made) {
            made->setTitleColor(kButtonTitleColour);
        }
        return made;
    };
    // The pair stands at 120 and 508, each 194 points from the middle at 314, where the single
    // button goes in the other layout. The buttons not made here stay null, and onEnter skips
    // them.
    if (m_hasSecondAction) {
        m_writeButton = button("发信", 120.0f);
        m_deleteButton = button("删除好友", 508.0f);
    } else {
        m_addButton = button("添加好友", 314.0f);
        // The invitation is looked up once, while the button is built; onAddFriend asks again at
        // the click, because the answer may have changed by then.
        if (m_addButton && CStrangerManage::getInstance()->isInvited(m_playerId)) {
            m_addButton->setEnabled(false);
            m_addButton->getTitleLabel()->setColor(Parts::kWhite);
        }
    }
}

void CLayerOtherPlayerInfo::showPlayer() {
    const OtherPlayerInfo* player = COtherPlayer::getInstance()->findPlayer(m_playerId);
    Parts::addNameLine(m_content, player->getName(), 30.0f, gx::GxPoint(55.0f, 380.0f));
    Parts::addText(m_content, "上次登陆" + player->getLastOnlineText(), kFont, 30.0f,
                   gx::GxSize(250.0f, 40.0f), gx::kGxTextAlignmentRight, Parts::kLastLoginColour,
                   gx::GxPoint(468.0f, 380.0f));
    addCaptionAndValue(m_content, "等级：", intToString(player->getLevel()), 250.0f);

    // One id serves two lookups: the general in GeneralTable and, further down, the card in
    // ItemTable that gives the name.
    const int avatarId = player->getAvatarId();
    const CGeneral* general = GeneralTable::getInstance()->find(avatarId);
    // Without a general the popup stops here, with the name, last login and level already shown.
    // The office grade is skipped too, since it belongs to the block below.
    if (!general) {
        return;
    }
    addSprite(m_content, "wu_jiang_xin_xi_xiao_chang_bei_2.png", gx::GxPoint(85.0f, 195.0f));
    // m_portrait is set once the portrait has been added, so it stays null if no portrait could be
    // made.
    if (CGeneralAvatar* portrait = CGeneralAvatar::create(avatarId)) {
        portrait->setPosition(gx::GxPoint(102.0f, 122.0f));
        m_content->addChild(portrait);
        m_portrait = portrait;
    }
    // The general's type is part of the file name: type 3 gives "color_type_3.png".
    addSprite(m_content, "color_type_" + intToString(general->getType3()) + ".png",
              gx::GxPoint(208.0f, 239.0f));
    if (const CItem* card = ItemTable::getInstance()->find(avatarId)) {
        Parts::addNameLine(m_content, card->getName(), 30.0f, gx::GxPoint(240.0f, 240.0f));
    }
    addCaptionAndValue(m_content, "官职：", getGradeName(player->getOfficeGrade()), 215.0f);
    Parts::addText(m_content, "武将技:", kFont, kCaptionSize, kCaptionBox, gx::kGxTextAlignmentLeft,
                   Parts::kCaptionColour, gx::GxPoint(238.0f, 185.0f));
    // The box fixes the width at 390 and gives the height as 0, leaving it to the wrapped text.
    // Anchored at its top left corner, the label keeps its first line at y 165 and grows downwards
    // however long the title is.
    gx::GxLabelTTF* skill = gx::GxLabelTTF::create(general->getIntroTitle().c_str(), kFont, kCaptionSize,
                                                   gx::GxSize(390.0f, 0.0f), gx::kGxTextAlignmentLeft,
                                                   gx::kGxVerticalTextAlignmentTop);
    skill->setAnchorPoint(gx::GxPoint(0.0f, 1.0f));
    skill->setColor(Parts::kValueColour);
    skill->setPosition(gx::GxPoint(185.0f, 165.0f));
    m_content->addChild(skill);
}

void CLayerOtherPlayerInfo::onEnter() {
    GxLayer::onEnter();
    // Paired with the removal in onExit, so the popup hears of deleted friends just while it is on
    // the stage.
    addListener(kEventFriendDeleted, this);
    // Takes a button that may be null, because each layout makes only some of the three.
    const auto clickOf = [this](CommonControls::ButtonNormal* button,
                                void (CLayerOtherPlayerInfo::*action)()) {
        if (button) {
            button->setClickAction(gx::GxCallFunc::create(this, gx::gxSelector(action)));
        }
    };
    clickOf(m_writeButton, &CLayerOtherPlayerInfo::onFirstAction);
    clickOf(m_deleteButton, &CLayerOtherPlayerInfo::onSecondAction);
    clickOf(m_addButton, &CLayerOtherPlayerInfo::onAddFriend);
    CAudio::getInstance()->playEffect("popup_window");
    GameGuideManager::getInstance()->trigger("popupView");
}

void CLayerOtherPlayerInfo::onExit() {
    GameGuideManager::getInstance()->trigger("closeView");
    removeListener(kEventFriendDeleted, this);
    // Dropping the actions here releases their hold on the windows they point to. closeAndRun
    // therefore works on its own copy, as closing can bring control here before the action has
    // run.
    m_firstAction = nullptr;
    m_secondAction = nullptr;
    GxLayer::onExit();
}

// Claims every touch offered to the layer, wherever it lands; the position is not looked at.
bool CLayerOtherPlayerInfo::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerOtherPlayerInfo::onEvent(int eventId, std::string) {
    // The payload is not read, so the deletion of any friend closes the popup. If a button has
    // already closed it, onClose returns at once.
    if (eventId == kEventFriendDeleted) {
        onClose();
    }
}

void CLayerOtherPlayerInfo::onFirstAction() {
    closeAndRun(m_firstAction);
}

void CLayerOtherPlayerInfo::onSecondAction() {
    closeAndRun(m_secondAction);
}

void CLayerOtherPlayerInfo::onAddFriend() {
    // Returns before the closed flag is set, so the popup stays open and its other controls go on
    // working.
    if (CStrangerManage::getInstance()->isInvited(m_playerId)) {
        return;
    }
    closeAndRun(m_firstAction);
}

void CLayerOtherPlayerInfo::onClose(gx::GxObject*, unsigned int) {
    // The flag is not reset, so a second click or an event arriving during the close cannot close
    // another window or play the sound again.
    if (m_closed) {
        return;
    }
    m_closed = true;
    // Closing may release the last outside reference; this one keeps the popup alive until the
    // method returns.
    const gx::GxRetainRef self(this);
    CAudio::getInstance()->playEffect("click_02");
    CommonUtils::closeWindowIfTop(this);
}

// The parameter refers to the member m_firstAction or m_secondAction itself, not to a copy of it.
void CLayerOtherPlayerInfo::closeAndRun(const gx::GxRetainRef& chosen) {
    if (m_closed) {
        return;
    }
    m_closed = true;
    const gx::GxRetainRef self(this);
    // Copied before closing: onExit nulls the member that chosen refers to, and the action would
    // be lost without its own reference.
    const gx::GxRetainRef action(chosen);
    CAudio::getInstance()->playEffect("click_normal");
    CommonUtils::closeWindowIfTop(this);
    // The action runs after the close, so a window it opens is not the one that closeWindowIfTop
    // acts on. A null action leaves just the close.
    if (action) {
        static_cast<gx::GxCallFunc*>(action.get())->execute();
    }
}
