/*
 * Builds one card of a legion strip and turns a touch on it into the owner's action or the
 * general's page. create makes a bare card; the owner then calls setEmpty or updateCell, and
 * m_state decides how touches are read. touchBegan shows the press, touchMoved marks a drag, and
 * touchEnded undoes the press and acts unless it was a drag. setButtonDisabled has to come before
 * updateCell and showSelectedMark after it.
 */
#include "Classes/battle/LegionGeneralCell.h"

#include <cmath>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/GameWindow.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/LegionCard.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using gx::GxPoint;
using gx::GxSize;
using gx::extension::GxScale9Sprite;

constexpr float kDragDistance = 10.0f;
constexpr float kPressedScale = 0.98f;
// Centres and sizes are in the cell's space. The button reaches from y 4.5 to 67.5 and the card
// from 174.5 to 491.5, so a touch cannot hit both.
const GxPoint kButtonCentre(77.0f, 36.0f);
const GxSize kButtonSize(140.0f, 63.0f);
const GxPoint kCardCentre(77.0f, 333.0f);
const GxSize kCardSize(137.0f, 317.0f);
const GxSize kValueBox(100.0f, 30.0f);
constexpr gx::gxColor3B kCaptionColour{68, 51, 51};
constexpr gx::gxColor3B kValueColour{157, 0, 0};
// The page's priority hint is the handler's less 100.
constexpr int kPageHintOffset = -100;

// The position is the middle of the box, not the start of the text: a left-aligned value in a 100
// wide box at x 130 starts at x 80.
gx::GxLabelTTF* boxedLabel(gx::GxNode* parent, const std::string& text, float size, const GxSize& box,
                           gx::GxTextAlignment alignment, const gx::gxColor3B& colour,
                           const GxPoint& position, int z) {
    gx::GxLabelTTF* label =
        gx::GxLabelTTF::create(text.c_str(), CommonUtils::kDialogFont, size, box, alignment);
    label->setColor(colour);
    label->setPosition(position);
    parent->addChild(label, z);
    return label;
}

// Null when the picture cannot be made, so the callers test the result before they add it.
GxScale9Sprite* stretched(const char* picture, const GxSize& size, const GxPoint& position) {
    GxScale9Sprite* sprite = GxScale9Sprite::create(picture);
    if (sprite) {
        sprite->setContentSize(size);
        sprite->setPosition(position);
    }
    return sprite;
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
    // Kept already lowered by one, and openGeneralPage counts from this value: a touchPriority of
    // -200 gives a handler at -201 and a page hint of -301.
    m_touchPriority = touchPriority - 1;
    m_index = index;
    m_mode = mode;
    m_action = action;
    setContentSize(GxSize(kWidth, kHeight));
    // Holds what updateCell builds, apart from the cell itself, so that one removeAllChildren
    // clears the old general's labels and pictures before the next is shown.
    m_content = gx::GxNode::create();
    addChild(m_content);
    return true;
}

void LegionGeneralCell::setEmpty(int keepBackground) {
    if (keepBackground == 0) {
        setBackground("jun_tan_bian_bei_jing_3.png", this, 0);
    }
    m_state = kEmpty;
}

void LegionGeneralCell::updateCell(int generalId, int isLeader) {
    m_generalId = generalId;
    m_content->removeAllChildren();
    m_card = nullptr;
    m_border = m_buttonUp = m_buttonDown = nullptr;
    m_typeFrame = nullptr;
    m_selectedMark = false;
    // Under the card and the plates, in the content.
    setBackground("jun_tan_bian_bei_jing_1.png", m_content, 1);

    m_card = LegionCard::create(generalId, 0, 0, false);
    // Just the value 1 makes a leader; another non-zero number does not. The flag is set even when
    // the card picture cannot be made.
    m_leader = isLeader == 1;
    if (m_card) {
        m_card->setPosition(kCardCentre);
        m_content->addChild(m_card, 2);
        if (m_leader) {
            m_card->addLeaderMark();
        }
    }
    // Invisible: it only measures where the card takes a touch.
    m_border = stretched("general_card_border_1.png", kCardSize, kCardCentre);
    if (m_border) {
        m_border->setOpacity(0);
        m_content->addChild(m_border);
    }
    addNamePlate(generalId);

    // A general missing from the table does not stop the card: its power shows as 0, its name
    // stays blank and its type counts as 0.
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    boxedLabel(m_content, "等级:", 25.0f, kValueBox, gx::kGxTextAlignmentCenter, kCaptionColour,
               GxPoint(50.0f, 112.0f), 4);
    boxedLabel(m_content, intToString(GeneralStateStore::getInstance()->getLevel(generalId)), 25.0f,
               kValueBox, gx::kGxTextAlignmentLeft, kValueColour, GxPoint(130.0f, 112.0f), 4);
    boxedLabel(m_content, "战力:", 25.0f, kValueBox, gx::kGxTextAlignmentCenter, kCaptionColour,
               GxPoint(50.0f, 82.0f), 4);
    boxedLabel(m_content, intToString(general ? general->getPower() : 0), 25.0f, kValueBox,
               gx::kGxTextAlignmentLeft, kValueColour, GxPoint(130.0f, 82.0f), 4);
    addButton();
    m_state = kFilled;
}

// Without the plate picture there is neither a name nor a type frame, as both are children of the
// plate.
void LegionGeneralCell::addNamePlate(int generalId) {
    gx::GxSprite* plate = gx::GxSprite::create("jun_tan_bian_bei_jing_2.png");
    if (!plate) {
        return;
    }
    plate->setPosition(GxPoint(77.0f, 150.0f));
    m_content->addChild(plate, 3);
    const CGeneral* general = GeneralTable::getInstance()->find(generalId);
    const std::string name = general ? general->getName() : "";
    const GxSize box(160.0f, 30.0f);
    // The name is drawn twice at the same z: black at y 19 first, then white at y 21 on top, which
    // leaves a dark edge of two points below the letters.
    boxedLabel(plate, name, 24.0f, box, gx::kGxTextAlignmentCenter, gx::gxColor3B{0, 0, 0},
               GxPoint(90.0f, 19.0f), 4);
    boxedLabel(plate, name, 24.0f, box, gx::kGxTextAlignmentCenter, gx::gxColor3B{255, 255, 255},
               GxPoint(90.0f, 21.0f), 4);
    const int type = general ? general->getType3() : 0;
    // The type is part of the file name: type 3 asks for color_type_3.png.
    const std::string frame = "color_type_" + intToString(type) + ".png";
    m_typeFrame = gx::GxSprite::create(frame.c_str());
    if (!m_typeFrame) {
        gx::GxLog("LegionGeneralCell: no frame %s for general %d", frame.c_str(), generalId);
        return;
    }
    m_typeFrame->setScale(0.85f);
    m_typeFrame->setPosition(GxPoint(23.0f, 20.0f));
    plate->addChild(m_typeFrame, 4);
}

void LegionGeneralCell::addButton() {
    // The picture is chosen here, once per updateCell, so a later change of m_buttonDisabled does
    // not alter a button already built. A disabled button uses the grey picture for both states
    // and looks the same when pressed.
    m_buttonUp = stretched(m_buttonDisabled ? "wu_jiang_xin_an_niu_hui.png" : "wu_jiang_xin_an_niu_up.png",
                           kButtonSize, kButtonCentre);
    m_buttonDown =
        stretched(m_buttonDisabled ? "wu_jiang_xin_an_niu_hui.png" : "wu_jiang_xin_an_niu_down.png",
                  kButtonSize, kButtonCentre);
    for (GxScale9Sprite* image : {m_buttonUp, m_buttonDown}) {
        if (image) {
            m_content->addChild(image, 2);
        }
    }
    // Both pictures lie at the same place and z. The pressed one was added last and so covers the
    // other when touchBegan makes it visible; the normal one is never hidden.
    if (m_buttonDown) {
        m_buttonDown->setVisible(false);
    }
    gx::GxLabelTTF* title = gx::GxLabelTTF::create(getButtonTitle().c_str(), "GurmukhiMN-Bold", 28.0f);
    title->setPosition(kButtonCentre);
    m_content->addChild(title, 3);
}

void LegionGeneralCell::setButtonDisabled() {
    m_buttonDisabled = true;
}

void LegionGeneralCell::showSelectedMark() {
    if (gx::GxSprite* mark = gx::GxSprite::create("xuan_zhe_zhong_zi.png")) {
        mark->setPosition(GxPoint(77.0f, 323.0f));
        // The mark lives in the content, so the next updateCell removes it and clears the flag.
        // Its z of 100 keeps it above the card, the plate and the button.
        m_content->addChild(mark, 100);
    }
    m_selectedMark = true;
}

std::string LegionGeneralCell::getButtonTitle() const {
    // Any mode other than 1 gives the second title.
    return m_mode == 1 ? "更换" : "选择";
}

gx::GxPoint LegionGeneralCell::buttonCentre() {
    return kButtonCentre;
}

gx::GxPoint LegionGeneralCell::cardCentre() {
    return kCardCentre;
}

void LegionGeneralCell::onEnter() {
    GxLayer::onEnter();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, false);
}

void LegionGeneralCell::onExit() {
    // Lets go of the owner's action, which ends a cycle if the action in turn holds the strip. A
    // card that enters the screen again has no action left, and its tap then just triggers the
    // guide.
    m_action = nullptr;
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    GxLayer::onExit();
}

bool LegionGeneralCell::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    m_touchStart = touch->getLocation();
    m_moved = false;
    // An empty card shrinks as a whole; a filled one shrinks its legion card or shows the pressed
    // button, depending on where the touch lies.
    if (m_state == kEmpty) {
        if (isInsideCell(touch)) {
            setScale(kPressedScale);
        }
    } else if (isInside(m_border, touch)) {
        if (m_card) {
            m_card->setScale(kPressedScale);
        }
    } else if (isInside(m_buttonUp, touch) && m_buttonDown) {
        m_buttonDown->setVisible(true);
    }
    // Claims every touch, even one outside the card, so the later move and end arrive here;
    // touchEnded decides whether it was a tap.
    return true;
}

void LegionGeneralCell::touchMoved(gx::GxTouch* touch, gx::GxEvent*) {
    // Compares the horizontal distance from the start of the touch: from x 200, a move to 210 is
    // still a tap and one to 211 is a drag. Once set, the mark stays until the next touch begins,
    // even if the finger returns. Vertical movement does not count.
    if (std::fabs(touch->getLocation().x - m_touchStart.x) > kDragDistance &&
        !GameGuideManager::getInstance()->isGuideLayerShown()) {
        m_moved = true;
    }
}

void LegionGeneralCell::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    // The action or the page may take the strip, and this card with it, away.
    const gx::GxRetainRef self(this);
    // The pressed look is undone before the drag test, or a cancelled tap would leave the card
    // shrunk. The scale must also be back to 1 before isInsideCell converts the touch, since the
    // conversion takes the cell's scale into account.
    setScale(1.0f);
    if (m_card) {
        m_card->setScale(1.0f);
    }
    if (m_buttonDown) {
        m_buttonDown->setVisible(false);
    }
    if (m_moved) {
        return;
    }
    // The place where the finger lifts counts, not where it came down: a press begun on the card
    // and ended on the button runs the action.
    if (m_state == kEmpty) {
        if (isInsideCell(touch)) {
            fireAction();
        }
    } else if (isInside(m_border, touch)) {
        openGeneralPage();
    } else if (isInside(m_buttonUp, touch)) {
        fireAction();
    }
}

void LegionGeneralCell::openGeneralPage() {
    // The page reads its arguments by place: the general's id first, the priority hint second.
    auto* args = gx::GxArray::create();
    args->addObject(gx::GxInteger::create(m_generalId));
    args->addObject(gx::GxInteger::create(m_touchPriority + kPageHintOffset));
    WindowManager::getInstance()->pushWindow(WindowManager::factoryOf(GameWindow::TrainSecPage), args);
    GameGuideManager::getInstance()->trigger("select");
}

void LegionGeneralCell::setBackground(const char* picture, gx::GxNode* parent, int z) {
    if (m_background) {
        m_background->removeFromParent();
    }
    m_background = gx::GxSprite::create(picture);
    if (m_background) {
        // With the anchor at the lower left, the position puts that corner of the picture 1.5
        // points above the parent's origin, for the cell and the content alike.
        m_background->setAnchorPoint(gx::GxPointZero);
        m_background->setPosition(GxPoint(0.0f, 1.5f));
        parent->addChild(m_background, z);
    }
}

bool LegionGeneralCell::isInside(gx::GxNode* node, gx::GxTouch* touch) const {
    // The border or the button may be null when its picture could not be made; such a part takes
    // no touch.
    if (!node) {
        return false;
    }
    // The node's box in the space of its parent, which the touch is taken to.
    const GxPoint point = node->getParent()->convertTouchToNodeSpace(touch);
    return node->boundingBox().containsPoint(point);
}

bool LegionGeneralCell::isInsideCell(gx::GxTouch* touch) {
    // The empty slot's background covers the whole cell.
    const GxPoint point = convertTouchToNodeSpace(touch);
    // The edges count as inside, so x 0 and x 158 both hit.
    return point.x >= 0 && point.x <= kWidth && point.y >= 0 && point.y <= kHeight;
}

void LegionGeneralCell::fireAction() {
    const gx::GxRetainRef self(this);
    // A second reference taken before the call: if the action closes the strip, onExit clears
    // m_action while the action is still running.
    const gx::GxRetainRef action = m_action;
    if (action) {
        static_cast<gx::GxCallFunc*>(action.get())->execute();
    }
    // The guide is told after the action has run, and also when there is no action.
    GameGuideManager::getInstance()->trigger("select");
}
