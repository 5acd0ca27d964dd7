/*
 * Draws one general's card and turns a tap on it into the action given at creation. The background
 * hangs on the cell itself and everything else on m_content, which updateCell clears and rebuilds.
 * The state decides what a tap must hit: the whole cell while empty, only the button once filled.
 * Touches are received between onEnter and onExit, and onExit also lets the action go.
 */
#include "Classes/social/LegionGeneralCell.h"

#include <cmath>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr float kDragDistance = 10.0f;
const gx::GxPoint kButtonCentre(77.0f, 36.0f);
const gx::GxSize kButtonSize(140.0f, 63.0f);
const gx::GxPoint kCardCentre(77.0f, 333.0f);
const gx::GxSize kCardSize(137.0f, 317.0f);
constexpr gx::gxColor3B kCaptionColour{68, 51, 51};
constexpr gx::gxColor3B kValueColour{157, 0, 0};

gx::GxSprite* placed(gx::GxNode* parent, const char* picture, const gx::GxPoint& position, int z) {
    gx::GxSprite* sprite = gx::GxSprite::create(picture);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

gx::GxLabelTTF* label(gx::GxNode* parent, const std::string& text, float size, const gx::gxColor3B& colour,
                      const gx::GxPoint& position) {
    gx::GxLabelTTF* caption = gx::GxLabelTTF::create(text.c_str(), CommonUtils::kDialogFont, size);
    caption->setColor(colour);
    caption->setPosition(position);
    parent->addChild(caption, 4);
    return caption;
}

bool contains(const gx::GxPoint& centre, const gx::GxSize& size, const gx::GxPoint& point) {
    // Half the size to each side, edges included: the button covers x from 7 to 147 and y from 4.5
    // to 67.5.
    return std::fabs(point.x - centre.x) <= size.width / 2 &&
           std::fabs(point.y - centre.y) <= size.height / 2;
}

}  // namespace

LegionGeneralCell* LegionGeneralCell::create(int index, int touchPriority, gx::GxCallFunc* action, int mode) {
    auto* cell = new LegionGeneralCell();
    return gx::gxAutoreleaseIfInit(cell, cell->initWithAction(index, touchPriority, action, mode));
}

bool LegionGeneralCell::initWithAction(int index, int touchPriority, gx::GxCallFunc* action, int mode) {
    if (!GxLayer::init()) {
        return false;
    }
    // One below the caller's value, so 0 registers as -1 in onEnter.
    m_touchPriority = touchPriority - 1;
    m_index = index;
    m_mode = mode;
    m_action = action;
    setContentSize(gx::GxSize(kWidth, kHeight));
    m_content = gx::GxNode::create();
    addChild(m_content);
    return true;
}

void LegionGeneralCell::setEmpty(int keepBackground) {
    // Any value but 0 leaves the present background in place; the state changes either way.
    if (keepBackground == 0) {
        setBackground("jun_tan_bian_bei_jing_3.png");
    }
    m_state = kEmpty;
}

void LegionGeneralCell::updateCell(int generalId, int isLeader) {
    m_generalId = generalId;
    m_content->removeAllChildren();
    // The mark was a child of m_content and has just gone with it, so the flag has to follow.
    m_selectedMark = false;
    setBackground("jun_tan_bian_bei_jing_1.png");

    // May be null for an id the table lacks; the card is then drawn with an empty name and a power
    // of 0.
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    // The portrait is found by id: 1001 loads "1001_Icon_Assign.png".
    placed(m_content, (intToString(generalId) + "_Icon_Assign.png").c_str(), kCardCentre, 2);
    m_leader = isLeader == 1;
    if (m_leader) {
        placed(m_content, "jun_tan_bian_zhu_jiang_zi.png", gx::GxPoint(77.0f, 450.0f), 3);
    }
    placed(m_content, "jun_tan_bian_bei_jing_2.png", gx::GxPoint(77.0f, 150.0f), 3);
    label(m_content, general ? general->getName() : "", 24.0f, gx::gxColor3B{255, 255, 255},
          gx::GxPoint(77.0f, 152.0f));
    label(m_content, "等级:", 25.0f, kCaptionColour, gx::GxPoint(50.0f, 112.0f));
    label(m_content, intToString(GeneralStateStore::getInstance()->getLevel(generalId)), 25.0f, kValueColour,
          gx::GxPoint(110.0f, 112.0f));
    label(m_content, "战力:", 25.0f, kCaptionColour, gx::GxPoint(50.0f, 82.0f));
    label(m_content, intToString(general ? general->getPower() : 0), 25.0f, kValueColour,
          gx::GxPoint(110.0f, 82.0f));

    // The dialogs' button picture, stretched to the card's button.
    if (gx::extension::GxScale9Sprite* button = gx::extension::GxScale9Sprite::create(
            m_buttonDisabled ? "wu_jiang_xin_an_niu_hui.png" : "wu_jiang_xin_an_niu_up.png")) {
        button->setContentSize(kButtonSize);
        button->setPosition(kButtonCentre);
        m_content->addChild(button, 2);
    }
    label(m_content, getButtonTitle(), 28.0f, gx::gxColor3B{255, 255, 255}, kButtonCentre);
    m_state = kFilled;
}

void LegionGeneralCell::setButtonDisabled() {
    // Only the flag changes here. The button picture is chosen in updateCell, so this has to come
    // first to show on the card.
    m_buttonDisabled = true;
}

void LegionGeneralCell::showSelectedMark() {
    // Drawn at 100, above the card's other parts, which use 2 to 4. It has to follow updateCell,
    // which would remove it.
    placed(m_content, "xuan_zhe_zhong_zi.png", gx::GxPoint(77.0f, 323.0f), 100);
    m_selectedMark = true;
}

std::string LegionGeneralCell::getButtonTitle() const {
    return m_mode == 1 ? "更换" : "选择";
}

gx::GxPoint LegionGeneralCell::buttonCentre() {
    return kButtonCentre;
}

void LegionGeneralCell::onEnter() {
    GxLayer::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, false);
}

void LegionGeneralCell::onExit() {
    // Nothing sets the action again after init, so a cell that is put back on stage takes touches
    // but has no action to run.
    m_action = nullptr;
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    GxLayer::onExit();
}

bool LegionGeneralCell::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    m_touchStart = touch->getLocation();
    m_moved = false;
    // Every touch is accepted wherever it starts, since the hit test waits for touchEnded and
    // looks at the end point alone.
    return true;
}

void LegionGeneralCell::touchMoved(gx::GxTouch* touch, gx::GxEvent*) {
    // Only sideways movement counts: from x 100, reaching 110 is still a tap and 111 is a drag.
    // Once set, the flag stays for the rest of the touch, even if the finger returns. While the
    // guide layer is shown no movement turns a tap into a drag.
    if (std::fabs(touch->getLocation().x - m_touchStart.x) > kDragDistance &&
        !GameGuideManager::getInstance()->isGuideLayerShown()) {
        m_moved = true;
    }
}

void LegionGeneralCell::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    if (m_moved) {
        return;
    }
    if (m_state == kEmpty ? isInsideCard(touch) : isInsideButton(touch)) {
        fireAction();
    }
}

void LegionGeneralCell::setBackground(const char* picture) {
    // The old picture must go first, or each updateCell would leave another sprite behind the
    // card.
    if (m_background) {
        m_background->removeFromParent();
    }
    m_background = gx::GxSprite::create(picture);
    m_background->setAnchorPoint(gx::GxPointZero);
    m_background->setPosition(gx::GxPoint(0.0f, 1.5f));
    // The negative order keeps the picture behind m_content, although it is added later.
    addChild(m_background, -1);
}

bool LegionGeneralCell::isInsideButton(gx::GxTouch* touch) {
    // Converted to the cell's own coordinates, so the test holds wherever the cell has been moved.
    return contains(kButtonCentre, kButtonSize, convertTouchToNodeSpace(touch));
}

bool LegionGeneralCell::isInsideCard(gx::GxTouch* touch) {
    const gx::GxPoint point = convertTouchToNodeSpace(touch);
    return point.x >= 0 && point.x <= kWidth && point.y >= 0 && point.y <= kHeight;
}

void LegionGeneralCell::fireAction() {
    // The action may take this cell off the stage, which runs onExit and clears m_action. The two
    // local references keep both the cell and the action alive until this method ends.
    const gx::GxRetainRef self(this);
    const gx::GxRetainRef action = m_action;
    if (action) {
        static_cast<gx::GxCallFunc*>(action.get())->execute();
    }
    // Reached without an action too, so the guide is told of the tap in either case, and only
    // after the action has run.
    GameGuideManager::getInstance()->trigger("select");
}
