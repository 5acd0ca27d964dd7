/*
 * Gives the training result popups their common body: a dimmed screen, a framed content node, a
 * close button and an animated title. initFrame builds it all with the content still tiny, taking
 * the inner part and the title from buildContent, titlePicture and titleY. onEnter starts the
 * animation once and registers for touches. A touch lock can be passed along: handOverTouchLock
 * marks it, claimHandedOverLock takes the mark, initFrame keeps the flag it is given, and onEnter
 * returns the lock once the popup blocks touches itself.
 */
#include "Classes/cards/TrainResultPopup.h"

#include <cstdint>

#include "Classes/cards/TrainDialogParts.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CItem.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxRotateTo.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxSelectors.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = TrainDialogParts;

// Whether the step opening the next popup handed its touch lock over.
bool s_lockHandedOver = false;

// Opacities out of 255: the dim goes from about 5 to about 70 per cent.
constexpr std::uint8_t kDimStart = 12;
constexpr std::uint8_t kDimEnd = 178;
const gx::GxPoint kCentre(480.0f, 320.0f);
const gx::GxSize kScreen(960.0f, 640.0f);
const gx::GxSize kNameBox(200.0f, 40.0f);
constexpr float kNameSize = 25.0f;
constexpr gx::gxColor3B kWhite{255, 255, 255};

// The scale given here holds only until showTitle, which sets its own on all three sprites.
gx::GxSprite* addHiddenSprite(gx::GxNode* parent, const char* picture, const gx::GxPoint& position,
                              float scale, int z) {
    gx::GxSprite* sprite = gx::GxSprite::create(picture);
    sprite->setPosition(position);
    sprite->setScale(scale);
    sprite->setVisible(false);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

void TrainResultPopup::handOverTouchLock() {
    s_lockHandedOver = true;
}

// Reading clears the mark, so one handover is claimed at most once, and a claim without a handover
// gets false.
bool TrainResultPopup::claimHandedOverLock() {
    const bool held = s_lockHandedOver;
    s_lockHandedOver = false;
    return held;
}

void TrainResultPopup::returnLock(bool held) {
    if (held) {
        CommonUtils::unlockTouches();
    }
}

bool TrainResultPopup::initFrame(int generalId, int touchPriority, bool lockHandedOver) {
    // The same id is looked up in both tables and both must answer, since buildContent takes the
    // two records by reference.
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    const CItem* card = ItemTable::getInstance()->find(generalId);
    if (!general || !card || !GxLayer::init()) {
        return false;
    }
    m_generalId = generalId;
    m_touchPriority = touchPriority;

    m_dim = gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, kDimStart}, kScreen.width, kScreen.height);
    m_dim->setPosition(gx::GxPoint(0.0f, 0.0f));
    // The dim hangs on the popup itself, so the scaling of the content does not touch it.
    addChild(m_dim, -2);
    m_content = gx::GxNode::create();
    m_content->setPosition(kCentre);
    addChild(m_content);
    CommonUtils::addStretched(m_content, "wu_jiang_xin_zhong_bei_1.png", gx::GxPoint(22.0f, 22.0f),
                              gx::GxSize(502.0f, 340.0f), gx::GxPoint(0.0f, 10.0f));
    gx::GxSprite* ornament = gx::GxSprite::create("zhan_dou_shen_li_zhen.png");
    ornament->setScaleX(0.7f);
    ornament->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    ornament->setPosition(gx::GxPoint(-220.0f, 30.0f));
    m_content->addChild(ornament);
    CommonUtils::addStretched(m_content, "xuan_guan_bei_jing_3.png", gx::GxPoint(100.0f, 8.0f),
                              gx::GxSize(440.0f, 130.0f), gx::GxPoint(0.0f, -63.0f));
    buildContent(m_content, *general, *card);

    using gx::extension::GxScale9Sprite;
    m_closeButton =
        gx::extension::GxControlButton::create(GxScale9Sprite::create("xin_zhan_dou_guan_bi_an.png"));
    m_closeButton->setBackgroundSpriteForState(GxScale9Sprite::create("xin_zhan_dou_guan_bi_an_down.png"),
                                               gx::extension::GxControlStateHighlighted);
    m_closeButton->setPosition(gx::GxPoint(248.5f, 160.0f));
    m_closeButton->setZoomOnTouchDown(false);
    m_closeButton->setPreferredSize(gx::GxSize(63.0f, 62.1f));
    // 100 below the popup's own priority, so the button is served first; otherwise touchBegan
    // would claim its touches.
    m_closeButton->setTouchPriority(touchPriority + Parts::kButtonPriorityOffset);
    m_closeButton->addTargetWithActionForControlEvents(this, gx::gxSelector(&TrainResultPopup::onClose),
                                                       gx::extension::GxControlEventTouchUpInside);
    m_content->addChild(m_closeButton);

    m_title = addHiddenSprite(m_content, titlePicture(), gx::GxPoint(0.0f, titleY()), 1.0f, 0);
    m_light = addHiddenSprite(m_content, "wu_jiang_chu_guang.png", gx::GxPoint(0.0f, 183.0f), 0.4f, -1);
    m_flash = addHiddenSprite(m_content, "wu_jiang_flash.png", gx::GxPoint(0.0f, 190.0f), 0.5f, -2);
    // Keeps the content out of sight until popIn runs, 0.08 s after the popup comes on stage.
    m_content->setScale(0.001f);
    CAudio::getInstance()->playEffect("popup_window");
    // Only now: a popup that could not be built gives the lock back through its factory.
    m_lockHeld = lockHandedOver;
    return true;
}

void TrainResultPopup::onEnter() {
    GxLayer::onEnter();
    // Started on stage only: a popup made and dropped unshown holds no running action.
    if (!m_started) {
        m_started = true;
        // The parts follow on: the dim is done at 0.16 s, the content grows from 0.08 s and
        // settles at 0.28 s (0.08 + 0.12 + 0.08), and the title starts there and rests at 0.48 s.
        // A second entry does not replay this.
        m_dim->runAction(gx::GxFadeTo::create(0.16f, kDimEnd));
        runAction(gx::makeSequence(gx::GxDelayTime::create(0.08f),
                                   gx::GxCallFunc::create(this, gx::gxSelector(&TrainResultPopup::popIn))));
        runAction(
            gx::makeSequence(gx::GxDelayTime::create(0.28f),
                             gx::GxCallFunc::create(this, gx::gxSelector(&TrainResultPopup::showTitle))));
    }
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    m_registered = true;
    // Returned only after the popup is registered and blocks touches itself, so none slips through
    // in between. Clearing the flag keeps a later entry from returning the lock twice.
    returnLock(m_lockHeld);
    m_lockHeld = false;
}

void TrainResultPopup::onExit() {
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

// Claims every touch, and as the popup is registered as swallowing, what the close button did not
// take stops here. A tap outside the frame does not close the popup.
bool TrainResultPopup::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void TrainResultPopup::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void TrainResultPopup::touchEnded(gx::GxTouch*, gx::GxEvent*) {}

void TrainResultPopup::onClose(gx::GxObject*, unsigned int) {
    WindowManager::getInstance()->popWindow(nullptr);
}

// Grows past full size to 1.2 and falls back to 1.0.
void TrainResultPopup::popIn() {
    m_content->setScale(0.2f);
    m_content->runAction(
        gx::makeSequence(gx::GxScaleTo::create(0.12f, 1.2f), gx::GxScaleTo::create(0.08f, 1.0f)));
}

void TrainResultPopup::showTitle() {
    for (gx::GxSprite* sprite : {m_title, m_light, m_flash}) {
        sprite->setVisible(true);
        // The fades start from clear; without this the sprites would show at full strength as they
        // become visible.
        sprite->setOpacity(0);
    }
    m_title->setScale(2.0f);
    m_title->runAction(
        gx::makeSequence(gx::makeSpawn(gx::GxScaleTo::create(0.12f, 0.8f), gx::GxFadeIn::create(0.12f)),
                         gx::GxScaleTo::create(0.08f, 1.0f)));
    m_light->setScale(0.65f);
    m_light->runAction(gx::GxFadeIn::create(0.2f));
    m_flash->setScale(0.65f);
    m_flash->runAction(gx::GxFadeIn::create(0.2f));
    // Runs beside the fade as an action of its own, since it never ends. 720 degrees is a whole
    // number of turns, so each round of 8 s ends in the position it began.
    m_flash->runAction(gx::GxRepeatForever::create(gx::GxRotateTo::create(8.0f, 720.0f)));
}

// An icon that cannot be made is left out, and the name is still placed.
void TrainResultPopup::addIconAndName(gx::GxNode* content, const CItem& card, bool useOwnedStar) {
    if (CItemAvatar* icon =
            CItemAvatar::create(card.getId(), -1, true, useOwnedStar, CItemAvatar::kDefaultPriority)) {
        icon->setPosition(gx::GxPoint(-140.0f, 84.5f));
        icon->setScale(0.9f);
        content->addChild(icon);
    }
    addBoxedLabel(content, card.getName(), kNameSize, kNameBox, kWhite, gx::GxPoint(30.0f, 107.0f));
}

// The parent holds the label; the pointer is answered for callers that change it further.
gx::GxLabelTTF* TrainResultPopup::addBoxedLabel(gx::GxNode* parent, const std::string& text, float fontSize,
                                                const gx::GxSize& box, const gx::gxColor3B& colour,
                                                const gx::GxPoint& position, gx::GxTextAlignment alignment) {
    gx::GxLabelTTF* label =
        gx::GxLabelTTF::create(text.c_str(), CommonUtils::kDialogFont, fontSize, box, alignment);
    label->setColor(colour);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}
