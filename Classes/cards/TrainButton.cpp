/*
 * Keeps one node whose control button is thrown away and made again on each change of selection,
 * while its label and glow stay. Type and touch priority are plain fields that build reads, so a
 * change to either shows only at the next build, which comes when the entering transition ends or
 * from setSelected. Notices heard between onEnter and onExit deselect the button and drive the
 * glow. A press goes from the control button through onPressed to the click action.
 */
#include "Classes/cards/TrainButton.h"

#include "Classes/cards/TrainDialogParts.h"

#include "engine/actions/GxCallFuncN.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using gx::GxPoint;
using gx::GxSize;
using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

constexpr const char* kTexts[] = {"详细信息", "训练", "获取", "升官"};
// Counted from the table, so a text added there also widens the range that defaultText accepts.
constexpr int kTypes = sizeof(kTexts) / sizeof(kTexts[0]);
constexpr float kHeight = 57.0f;
constexpr float kWidth = 120.0f;
constexpr float kDetailsWidth = 160.0f;
constexpr gx::gxColor3B kSelectedColour{255, 204, 17};
constexpr int kLabelZ = 10;
constexpr int kGlowZ = 20;
constexpr float kMarkScale = 0.71f;
constexpr float kMarkInset = 8.0f;
constexpr GLubyte kFullGlow = 255;
constexpr GLubyte kHalfGlow = 127;

}  // namespace

TrainButton* TrainButton::create() {
    auto* button = new TrainButton();
    return gx::gxAutoreleaseIfInit(button, button->init());
}

bool TrainButton::init() {
    return GxNode::init();
}

const char* TrainButton::defaultText(int type) {
    return type >= 0 && type < kTypes ? kTexts[type] : "";
}

void TrainButton::setClickAction(gx::GxCallFuncO* action) {
    m_clickAction = action;
}

void TrainButton::setText(const std::string& text) {
    m_text = text;
    if (m_label) {
        m_label->setString(text.c_str());
    }
}

std::string TrainButton::getText() const {
    // An empty m_text means no override: type 1 without one answers "训练".
    return m_text.empty() ? defaultText(m_type) : m_text;
}

void TrainButton::setSelected(bool selected) {
    m_selected = selected;
    build();
}

void TrainButton::build() {
    // The old control must go first, or each change of selection would stack another one on the
    // node.
    if (m_button) {
        m_button->removeFromParentAndCleanup(true);
        m_button = nullptr;
    }
    const char* normal = m_selected ? "wu_jiang_xin_an_huang_1_up.png" : "wu_jiang_xin_an_niu_up.png";
    const char* pressed = m_selected ? "wu_jiang_xin_an_huang_1_down.png" : "wu_jiang_xin_an_niu_down.png";
    // Type 0 has a text of four characters against two for the others, hence the wider button. The
    // side marks below are placed from the same width.
    const float width = m_type == 0 ? kDetailsWidth : kWidth;
    m_button = GxControlButton::create(GxScale9Sprite::create(normal));
    if (m_button) {
        if (GxScale9Sprite* down = GxScale9Sprite::create(pressed)) {
            m_button->setBackgroundSpriteForState(down, gx::extension::GxControlStateHighlighted);
        }
        m_button->setPreferredSize(GxSize(width, kHeight));
        m_button->setZoomOnTouchDown(false);
        m_button->setTouchPriority(m_touchPriority);
        m_button->addTargetWithActionForControlEvents(this, gx::gxSelector(&TrainButton::onPressed),
                                                      gx::extension::GxControlEventTouchUpInside);
        // Added at the default z of 0, so a rebuilt control stays under the label at 10 and the
        // glow at 20 although it joins the node after them.
        addChild(m_button);
    }
    // Made once and kept through rebuilds; a text given before the label existed is applied just
    // below.
    if (!m_label) {
        m_label = gx::GxLabelTTF::create(defaultText(m_type), "Arial-BoldMT", 25.0f);
        addChild(m_label, kLabelZ);
    }
    if (!m_text.empty()) {
        m_label->setString(m_text.c_str());
    }
    // Old marks go on every build, so selecting twice does not leave two pairs and deselecting
    // leaves none.
    for (gx::GxSprite* mark : {m_leftMark, m_rightMark}) {
        if (mark) {
            mark->removeFromParent();
        }
    }
    m_leftMark = m_rightMark = nullptr;
    if (!m_selected) {
        m_label->setColor(gx::gxColor3B{255, 255, 255});
        return;
    }
    m_label->setColor(kSelectedColour);
    m_leftMark = gx::GxSprite::create("jun_tan_bian_huang_tu_biao.png");
    m_rightMark = gx::GxSprite::create("jun_tan_bian_huang_tu_biao.png");
    if (!m_leftMark || !m_rightMark) {
        // The marks come as a pair or not at all. Neither has a parent yet to keep it alive, so
        // the pointers are cleared, and hasSideMarks then answers false.
        m_leftMark = m_rightMark = nullptr;
        return;
    }
    m_leftMark->setScale(kMarkScale);
    m_leftMark->setFlipX(true);
    // With a width of 120 the marks sit at -52 and 52, with 160 at -72 and 72.
    m_leftMark->setPosition(GxPoint(-width / 2.0f + kMarkInset, 0.0f));
    m_rightMark->setScale(kMarkScale);
    m_rightMark->setPosition(GxPoint(width / 2.0f - kMarkInset, 0.0f));
    addChild(m_leftMark, kLabelZ);
    addChild(m_rightMark, kLabelZ);
}

void TrainButton::onEnter() {
    GxNode::onEnter();
    gx::GxNotificationCenter* centre = gx::GxNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, gx::gxSelector(&TrainButton::onUnselected), kUnselectedNotice, nullptr);
    centre->addObserver(this, gx::gxSelector(&TrainButton::onHighLight), kHighLightNotice, nullptr);
    centre->addObserver(this, gx::gxSelector(&TrainButton::onUnHighLight), kUnHighLightNotice, nullptr);
    centre->addObserver(this, gx::gxSelector(&TrainButton::onHalfHighLight), kHalfHighLightNotice, nullptr);
    centre->addObserver(this, gx::gxSelector(&TrainButton::onUnHalfHighLight), kUnHalfHighLightNotice,
                        nullptr);
}

void TrainButton::onEnterTransitionDidFinish() {
    GxNode::onEnterTransitionDidFinish();
    build();
}

void TrainButton::onExit() {
    // Notices posted while the button is off stage are not heard, so the selection and the glow
    // stay as they were.
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    // The action holds the page and this button: off stage it goes, and the page gives a new one.
    m_clickAction = nullptr;
    GxNode::onExit();
}

void TrainButton::onUnselected(gx::GxObject*) {
    // There is no type test, so the notice deselects every button that hears it; the one to be
    // selected has to be set after the notice, not before.
    setSelected(false);
}

bool TrainButton::isMyType(gx::GxObject* type) const {
    // A null or an object of another class fails the cast and counts as no match.
    auto* value = dynamic_cast<gx::GxInteger*>(type);
    return value && value->getValue() == m_type;
}

void TrainButton::onHighLight(gx::GxObject* type) {
    // A repeated notice must not make a second glow: it would overwrite m_glow, and the first
    // sprite could no longer be removed.
    if (!isMyType(type) || m_glow) {
        return;
    }
    // The callback clears m_glow along with the sprite when the animation ends; a sprite that only
    // removed itself would leave the pointer dangling.
    m_glow =
        TrainDialogParts::makeGlow(gx::GxCallFuncN::create(this, gx::gxSelector(&TrainButton::onGlowEnded)));
    if (!m_glow) {
        return;
    }
    // On the node, not the control button, so that a rebuild keeps it.
    addChild(m_glow, kGlowZ);
}

// Works on m_glow and ignores its argument, so onUnHighLight can call it with null to stop the
// glow early.
void TrainButton::onGlowEnded(gx::GxNode*) {
    if (m_glow) {
        m_glow->removeFromParent();
        m_glow = nullptr;
    }
}

void TrainButton::onUnHighLight(gx::GxObject* type) {
    if (isMyType(type)) {
        onGlowEnded(nullptr);
    }
}

// Dims whatever glow there is, for any type, and leaves the animation running; onUnHalfHighLight
// brings back full opacity.
void TrainButton::onHalfHighLight(gx::GxObject*) {
    if (m_glow) {
        m_glow->setOpacity(kHalfGlow);
    }
}

void TrainButton::onUnHalfHighLight(gx::GxObject*) {
    if (m_glow) {
        m_glow->setOpacity(kFullGlow);
    }
}

void TrainButton::onPressed(gx::GxObject*, unsigned int) {
    // The action may take the page, and this button with it, away.
    const gx::GxRetainRef self(this);
    // The local reference is needed because onExit clears m_clickAction, which can happen while
    // the action is still executing.
    const gx::GxRetainRef action = m_clickAction;
    if (auto* call = static_cast<gx::GxCallFuncO*>(action.get())) {
        // The object is set at each press, so the action receives this button whatever object it
        // was created with. The cast above holds because setClickAction takes nothing but a
        // GxCallFuncO.
        call->setObject(this);
        call->execute();
    }
}
