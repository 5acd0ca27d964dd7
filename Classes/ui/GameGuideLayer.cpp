#include "Classes/ui/GameGuideLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/GuideStep.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxRetainRef.h"
#include "engine/draw/GxDrawNode.h"
#include "engine/gl/GxBlendFactors.h"
#include "engine/input/GxTargetedTouchHandler.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr const char* kPlateFont = CommonUtils::kDialogFont;
constexpr gx::gxColor3B kInk{78, 52, 24};
constexpr float kBusySeconds = 0.3f;
// In the text box's own space (its lower-left corner at 0, 0): the name plate straddles its upper left
// corner, the name 8 points above the plate's middle, the continue mark sits in its lower right corner.
constexpr gx::GxPoint kNamePlateInBox{41.0f, 163.0f};
constexpr float kNameAbovePlate = 8.0f;
constexpr gx::GxPoint kContinueMarkInBox{711.0f, 58.0f};
// Steps whose control must act on the touch that completes them: they complete at touch-down.
constexpr int kCompleteAtTouchDown[] = {1107, 1109, 1111, 1113, 1115, 1153, 1155, 1157, 1159, 1161};
// Circles are drawn about one vertex per half point of outline; a circle too large for that is drawn
// with fewer, so a stray diameter in the script cannot exhaust memory.
constexpr float kCircleVertexSpacing = 0.5f;
constexpr float kMaxCircleVertices = 4096.0f;
constexpr float kPi = 3.14159265358979f;

gx::GxDirector* director() {
    return gx::GxDirector::sharedDirector();
}

// Up and back by the offset, for ever.
gx::GxAction* bobbing(const gx::GxPoint& offset, float seconds) {
    gx::GxMoveBy* move = gx::GxMoveBy::create(seconds, offset);
    return gx::GxRepeatForever::create(gx::makeSequence(move, move->reverse()));
}

gx::GxLayerColor* dimming(const gx::GxSize& size, GLubyte alpha) {
    return gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, alpha}, size.width, size.height);
}

// Counter-clockwise from the top, one vertex per spacing of outline.
std::vector<gx::GxPoint> circleOutline(const GuideCircle& circle) {
    std::vector<gx::GxPoint> points;
    const float r = circle.radius;
    if (!(r > 0.0f) || !std::isfinite(r)) {
        return points;
    }
    const float circumference = 2.0f * kPi * r;
    const float spacing = std::max(kCircleVertexSpacing, circumference / kMaxCircleVertices);
    for (float v = circumference; v > 0.0f; v -= spacing) {
        points.emplace_back(circle.centre.x + r * std::sin(v / r), circle.centre.y + r * std::cos(v / r));
    }
    return points;
}

}  // namespace

GameGuideLayer* GameGuideLayer::create(const GuideStep& step) {
    auto* layer = new GameGuideLayer(step);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameGuideLayer::init() {
    if (!GxLayer::init()) {
        return false;
    }
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification("disableMove");
    addCounsellor();
    if (m_step.hasTextBox()) {
        addTextBox();
    } else {
        // Lines without a box can never be shown: waiting for them would swallow every touch for good.
        m_shownTextLines = static_cast<int>(m_step.texts.size());
    }
    if (!m_step.circles.empty()) {
        addCircles();
    } else if (!m_step.rects.empty()) {
        addRects();
    }
    addHands();
    addNote();
    if (m_step.group == 2 && m_step.preId == -1) {
        GameListener::postEmptyEvent(kEventFirstTownChapter);
    }
    GameGuideManager::getInstance()->setGuideLayerShown(true);
    return true;
}

void GameGuideLayer::addCounsellor() {
    if (m_step.usherPos.x > 0.0f) {
        gx::GxSprite* counsellor = gx::GxSprite::create("dui_hua_kuang_ren_wu.png");
        counsellor->setPosition(m_step.usherPos);
        addChild(counsellor);
    }
}

void GameGuideLayer::addTextBox() {
    addChild(dimming(DESIGN_SIZE, 102), -10);
    // The name plate and the continue mark are the box's own, at its upper left and lower right corners:
    // a step that moves the box (the battle's, to the top of the screen) takes them along.
    gx::GxSprite* box = gx::GxSprite::create("dui_hua_kuang_bei_1.png");
    box->setPosition(m_step.textPos);
    addChild(box);
    m_namePlate = gx::GxSprite::create("dui_hua_kuang_bei_2.png");
    m_namePlate->setPosition(kNamePlateInBox);
    box->addChild(m_namePlate, 10);
    gx::GxLabelTTF* name = gx::GxLabelTTF::create("军师", kPlateFont, 30.0f, gx::GxSize(0.0f, 40.0f),
                                                  gx::kGxTextAlignmentCenter);
    name->setColor(kInk);
    const gx::GxSize plate = m_namePlate->getContentSize();
    name->setPosition(gx::GxPoint(plate.width / 2.0f, plate.height / 2.0f + kNameAbovePlate));
    m_namePlate->addChild(name, 11);
    gx::GxSprite* more = gx::GxSprite::create("dui_hua_kuang_bei_3.png");
    more->setPosition(kContinueMarkInBox);
    box->addChild(more);
    more->runAction(bobbing(gx::GxPoint(0.0f, 20.0f), 0.4f));

    m_dialogLabel = gx::GxLabelTTF::create("", "Helvetica", 30.0f, gx::GxSize(560.0f, 40.0f),
                                           gx::kGxTextAlignmentLeft, gx::kGxVerticalTextAlignmentTop);
    m_dialogLabel->setColor(kInk);
    m_dialogLabel->setAnchorPoint(gx::GxPoint(0.0f, 1.0f));
    const gx::GxSize half = box->getContentSize() / 2.0f;
    m_dialogLabel->setPosition(m_step.textPos + gx::GxPoint(96.0f - half.width, 126.0f - half.height));
    addChild(m_dialogLabel);
    showNextText();
}

// The dimming with lit circles: white drawn with (DST_COLOR, ONE) doubles what lies under it.
void GameGuideLayer::addCircles() {
    addChild(dimming(director()->getWinSize(), 100), -2);
    gx::GxDrawNode* lights = gx::GxDrawNode::create();
    lights->setBlendFunc(gx::gxBlendFunc{gx::kGxBlendDstColor, gx::kGxBlendOne});
    const gx::gxColor4F white{1.0f, 1.0f, 1.0f, 1.0f};
    for (const GuideCircle& circle : m_step.circles) {
        const std::vector<gx::GxPoint> outline = circleOutline(circle);
        if (outline.size() >= 3) {
            lights->drawPolygon(outline.data(), static_cast<unsigned int>(outline.size()), white, 0.0f,
                                white);
        }
    }
    addChild(lights, -1);
}

void GameGuideLayer::addRects() {
    addChild(dimming(director()->getWinSize(), 100), -2);
    for (const gx::GxRect& rect : m_step.rects) {
        gx::GxLayerColor* light =
            gx::GxLayerColor::create(gx::gxColor4B{255, 255, 255, 255}, rect.size.width, rect.size.height);
        light->setPosition(rect.origin);
        light->setBlendFunc(gx::gxBlendFunc{gx::kGxBlendDstColor, gx::kGxBlendOneMinusDstColor});
        addChild(light, -1);
    }
}

void GameGuideLayer::addHands() {
    for (const GuidePointer& pointer : m_step.pointers) {
        // The remainder keeps the direction's sign, so every negative direction takes the left hand.
        const int d = pointer.direction % 360;
        const bool right = d >= 0 && d <= 180;
        gx::GxSprite* hand = gx::GxSprite::create(right ? "hand_Right.png" : "hand_Left.png");
        hand->setRotation(static_cast<float>(right ? d - 90 : d - 270));
        hand->setPosition(pointer.position);
        addChild(hand);
        if (gx::GxAction* action = pointer.getAction()) {
            hand->runAction(action);
        } else {
            const float radians = static_cast<float>(d) * kPi / 180.0f;
            hand->runAction(bobbing(gx::GxPoint(30.0f * std::sin(radians), 30.0f * std::cos(radians)), 0.6f));
        }
    }
}

void GameGuideLayer::addNote() {
    if (m_step.pointerText.empty()) {
        return;
    }
    gx::GxNode* note = gx::GxNode::create();
    note->setPosition(m_step.pointerTextPos);
    gx::extension::GxScale9Sprite* plate = gx::extension::GxScale9Sprite::create(
        "dui_hua_kuang_bei_sdf.png", gx::GxRect(), gx::GxRect(30.0f, 34.0f, 30.0f, 10.0f));
    plate->setPreferredSize(gx::GxSize(316.0f, plate->getOriginalSize().height));
    note->addChild(plate);
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(m_step.pointerText.c_str(), kPlateFont, 25.0f,
                                                   gx::GxSize(0.0f, 40.0f), gx::kGxTextAlignmentCenter);
    label->setPosition(gx::GxPoint(0.0f, 2.0f));
    note->addChild(label);
    addChild(note);
}

void GameGuideLayer::onEnter() {
    GxLayer::onEnter();
    director()->getTouchDispatcher()->setTouchMoveSuppressed(true);
    if (m_step.contentOffset != 0) {
        gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(
            "MainPageContentOffset", gx::GxInteger::create(-m_step.contentOffset));
    }
}

// However the layer leaves (taken down by the tutorial, by its page, or with the scene), drags come back
// and the tutorial stops counting it as shown.
void GameGuideLayer::onExit() {
    director()->getTouchDispatcher()->setTouchMoveSuppressed(false);
    if (GameGuideManager* manager = GameGuideManager::getExistingInstance()) {
        manager->setGuideLayerShown(false);
    }
    GxLayer::onExit();
}

void GameGuideLayer::showNextText() {
    if (m_dialogLabel && hasUnshownText()) {
        m_dialogLabel->setString(m_step.texts[m_shownTextLines].c_str());
        ++m_shownTextLines;
    }
}

bool GameGuideLayer::hasUnshownText() const {
    return m_shownTextLines < static_cast<int>(m_step.texts.size());
}

void GameGuideLayer::setSwallowTouches(bool swallow) {
    if (auto* handler =
            dynamic_cast<gx::GxTargetedTouchHandler*>(director()->getTouchDispatcher()->findHandler(this))) {
        handler->setSwallowsTouches(swallow);
    }
}

bool GameGuideLayer::isSwallowingTouches() const {
    auto* self = const_cast<GameGuideLayer*>(this);
    auto* handler =
        dynamic_cast<gx::GxTargetedTouchHandler*>(director()->getTouchDispatcher()->findHandler(self));
    return !handler || handler->isSwallowsTouches();
}

void GameGuideLayer::clearTouchBusy() {
    m_touchBusy = false;
}

void GameGuideLayer::completeStep() {
    GameGuideManager* manager = GameGuideManager::getInstance();
    manager->completeStep(m_step.id);
    manager->trigger("");
}

bool GameGuideLayer::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    if (m_touchBusy) {
        // Claimed and ignored to its end: its release must not advance the text either.
        m_ignoredTouch = touch;
        return true;
    }
    // Completing the step may take this layer down; it still answers the dispatcher afterwards.
    const gx::GxRetainRef self(this);
    m_touchBusy = true;
    runAction(
        gx::makeSequence(gx::GxDelayTime::create(kBusySeconds),
                         gx::GxCallFunc::create(this, gx::gxSelector(&GameGuideLayer::clearTouchBusy))));
    setSwallowTouches(true);
    if (hasUnshownText()) {
        return true;
    }
    if (m_step.rects.empty()) {
        completeStep();
        return true;
    }
    const gx::GxPoint location = touch->getLocation();
    for (const gx::GxRect& rect : m_step.rects) {
        if (rect.containsPoint(location)) {
            m_hitRect = rect;
            if (std::find(std::begin(kCompleteAtTouchDown), std::end(kCompleteAtTouchDown), m_step.id) !=
                std::end(kCompleteAtTouchDown)) {
                completeStep();
            }
            setSwallowTouches(false);
            break;
        }
    }
    return true;
}

void GameGuideLayer::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void GameGuideLayer::touchCancelled(gx::GxTouch* touch, gx::GxEvent*) {
    if (touch == m_ignoredTouch) {
        m_ignoredTouch = nullptr;
    }
}

void GameGuideLayer::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    if (touch == m_ignoredTouch) {
        m_ignoredTouch = nullptr;
        return;
    }
    if (isSwallowingTouches()) {
        showNextText();
        return;
    }
    if (m_hitRect.containsPoint(touch->getLocation())) {
        // Taking the overlay down drops the scene's hold on this layer, which is still at work.
        const gx::GxRetainRef self(this);
        GameGuideManager::getInstance()->hideGuideLayer();
        completeStep();
        return;
    }
    // The control below sees the touch end far outside itself, and does nothing. Swallowing now would
    // keep the end from it, leaving it holding a touch for good; the next touch-down swallows again.
    touch->setTouchInfo(touch->getID(), 100000.0f, 100000.0f);
}
