/*
 * Builds window pieces straight into the node passed in and keeps no state between calls. The
 * larger helpers rest on the smaller ones: the rename panel starts with the dim, a shadowed text
 * is two plain texts, and a titled button is a plain button with a text laid over it. The labels,
 * buttons and content root handed back already hang on their parent, so the caller must not add
 * them again.
 */
#include "Classes/ui/DialogParts.h"

#include <utility>

#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayer.h"
#include "engine/nodes/GxLayerColor.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr gx::gxColor4B kDim{0, 0, 0, 178};
constexpr float kDesignWidth = 960.0f;
constexpr float kDesignHeight = 640.0f;
// Below both the default order 0 and -1, so a window can still put something of its own between
// the dim and its content.
constexpr int kDimZ = -2;
// Tiny but not zero, which keeps the node's transform invertible while it grows.
constexpr float kGrowFrom = 0.001f;
constexpr float kGrowSeconds = 0.15f;

constexpr const char* kRenameFrame = "hao_you_lei_fang_bei.png";
const gx::GxPoint kRenameFrameCorner(25.0f, 30.0f);
constexpr float kRuleWidth = 446.0f;
constexpr float kRuleHeight = 2.0f;
constexpr gx::gxColor4B kRuleShade{147, 134, 121, 127};
constexpr gx::gxColor4B kRuleLight{255, 255, 255, 76};
constexpr const char* kButtonUp = "wu_jiang_xin_an_niu_up.png";
constexpr const char* kButtonDown = "wu_jiang_xin_an_niu_down.png";
constexpr float kButtonTitleSize = 33.0f;
const gx::GxSize kButtonTitleBox(100.0f, 50.0f);
constexpr int kButtonTitleZ = 2;

}  // namespace

// The dim starts at the window's own origin and spans 960 by 640 from there, so it covers the
// design area only when that origin is the area's lower-left corner.
void DialogParts::addDim(gx::GxNode* window) {
    window->addChild(gx::GxLayerColor::create(kDim, kDesignWidth, kDesignHeight), kDimZ);
}

// Mode and priority are set before touches are enabled, so that the window registers with both
// already in place.
void DialogParts::makeModal(gx::GxLayer* window, int touchPriority) {
    window->setTouchMode(gx::kGxTouchesOneByOne);
    window->setTouchPriority(touchPriority);
    window->setTouchEnabled(true);
}

// The growth ends at scale 1 whatever the scale was before, so a node meant to rest at another
// scale loses it here.
void DialogParts::growIn(gx::GxNode* node) {
    node->setScale(kGrowFrom);
    node->runAction(gx::GxScaleTo::create(kGrowSeconds, 1.0f));
}

gx::GxLabelTTF* DialogParts::addText(gx::GxNode* parent, const std::string& text, float size,
                                     const gx::GxSize& box, gx::GxTextAlignment alignment,
                                     const gx::gxColor3B& colour, const gx::GxPoint& position, int z,
                                     const char* font) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), font ? font : CommonUtils::kDialogFont, size,
                                                   box, alignment, gx::kGxVerticalTextAlignmentCenter);
    label->setColor(colour);
    label->setPosition(position);
    parent->addChild(label, z);
    return label;
}

// Both copies share one z-order, so the black one must be added first to lie underneath. With y
// 100 and a drop of 2 it sits at y 98. Only the coloured label is returned: changing its text
// later leaves the black copy with the old one.
gx::GxLabelTTF* DialogParts::addShadowed(gx::GxNode* parent, const std::string& text, float size,
                                         const gx::GxSize& box, gx::GxTextAlignment alignment,
                                         const gx::gxColor3B& colour, const gx::GxPoint& position, float drop,
                                         int z, const char* font) {
    addText(parent, text, size, box, alignment, kBlack, gx::GxPoint(position.x, position.y - drop), z, font);
    return addText(parent, text, size, box, alignment, colour, position, z, font);
}

gx::GxNode* DialogParts::addRenamePanel(gx::GxLayer* window, const gx::GxSize& frameSize, float frameY,
                                        float ruleY) {
    addDim(window);
    gx::GxNode* content = gx::GxNode::create();
    // From here on the panel counts from the screen's centre, (480, 320) in design points, so
    // callers place their own children on the returned node with (0, 0) as the middle.
    content->setPosition(gx::GxPoint(kDesignWidth / 2.0f, kDesignHeight / 2.0f));
    window->addChild(content, 0);
    CommonUtils::addStretched(content, kRenameFrame, kRenameFrameCorner, frameSize,
                              gx::GxPoint(0.0f, frameY));
    // The two strips touch without overlapping: with ruleY at 50 the shade fills y 50 to 52 and
    // the light one y 48 to 50. Half the width to the left, x -223, centres them on the content
    // root.
    for (const auto& [colour, y] :
         {std::pair{kRuleShade, ruleY}, std::pair{kRuleLight, ruleY - kRuleHeight}}) {
        gx::GxLayerColor* rule = gx::GxLayerColor::create(colour, kRuleWidth, kRuleHeight);
        rule->setPosition(gx::GxPoint(-kRuleWidth / 2.0f, y));
        content->addChild(rule);
    }
    return content;
}

gx::extension::GxControlButton* DialogParts::addTitledButton(
    gx::GxNode* parent, const std::string& caption, const gx::GxSize& size, const gx::GxPoint& position,
    int touchPriority, gx::GxObject* target, gx::GxControlSelector action, gx::GxLabelTTF** title) {
    gx::extension::GxControlButton* button =
        addButton(parent, kButtonUp, kButtonDown, size, position, touchPriority, target, action);
    // The title is a sibling of the button, not its child, so moving, hiding or removing the
    // button later leaves the title where it is. A caller that does so needs the label through the
    // title argument.
    gx::GxLabelTTF* label = addText(parent, caption, kButtonTitleSize, kButtonTitleBox,
                                    gx::kGxTextAlignmentCenter, kButtonTitleColour, position, kButtonTitleZ);
    if (title) {
        *title = label;
    }
    return button;
}

gx::extension::GxControlButton* DialogParts::addButton(gx::GxNode* parent, const char* picture,
                                                       const char* highlighted, const gx::GxSize& size,
                                                       const gx::GxPoint& position, int touchPriority,
                                                       gx::GxObject* target, gx::GxControlSelector action) {
    using gx::extension::GxScale9Sprite;
    GxScale9Sprite* normal = GxScale9Sprite::create(picture);
    auto* button = normal ? gx::extension::GxControlButton::create(normal) : nullptr;
    // Leaves before the parent is touched, so a caller has nothing to undo but must check for null
    // before using the button.
    if (!button) {
        return nullptr;
    }
    // A missing highlighted picture is tolerated: no separate background is then set for the
    // pressed state.
    if (GxScale9Sprite* pressed = GxScale9Sprite::create(highlighted)) {
        button->setBackgroundSpriteForState(pressed, gx::extension::GxControlStateHighlighted);
    }
    button->setZoomOnTouchDown(false);
    button->setPreferredSize(size);
    button->setTouchPriority(touchPriority);
    button->addTargetWithActionForControlEvents(target, action, gx::extension::GxControlEventTouchUpInside);
    button->setPosition(position);
    parent->addChild(button);
    return button;
}
