/*
 * Builds the action button, its glow and the label rows of the training dialogs. Each maker adds
 * its nodes to the given parent, except makeGlow, which returns a sprite that the caller must add.
 * addGlow wraps makeGlow for the button size used here, while a caller with another size or its
 * own follow-up action uses makeGlow directly. No node is remembered here; the glow frames stay in
 * the shared sprite frame cache.
 */
#include "Classes/cards/TrainDialogParts.h"

#include <string>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "engine/actions/GxAnimate.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxAnimation.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr const char* kGlowSheet = "anniu";
constexpr int kGlowFrames = 14;
// One turn of 14 frames takes 0.56 seconds.
constexpr float kGlowFrameSeconds = 0.04f;
// As good as for ever: the glow lives as long as its button.
constexpr unsigned int kGlowLoops = 2147483646u;
// The frames are 120 x 57; the button 170 x 61.
constexpr float kGlowScaleX = 170.0f / 120.0f;
// About 1.07 upwards against 1.42 across: the axes are scaled separately so that the frame covers
// the button exactly.
constexpr float kGlowScaleY = 61.0f / 57.0f;
constexpr int kGlowZ = 20;

const gx::GxSize kButtonSize(170.0f, 61.0f);
const gx::GxPoint kButtonPosition(0.0f, -147.0f);
// Half of kButtonSize, in the button's own coordinates. A new button size needs new values here,
// in the title shadow and in the glow scales.
const gx::GxPoint kButtonCentre(85.0f, 30.5f);
const gx::GxPoint kTitleShadow(85.0f, 28.5f);
constexpr float kTitleSize = 28.0f;
constexpr gx::gxColor3B kWhite{255, 255, 255};
constexpr gx::gxColor3B kBlack{0, 0, 0};

}  // namespace

gx::extension::GxControlButton* TrainDialogParts::addButton(gx::GxNode* parent, const char* title,
                                                            const gx::gxColor3B& face, int touchPriority,
                                                            gx::GxObject* target,
                                                            gx::GxControlSelector action) {
    using gx::extension::GxScale9Sprite;
    auto* button =
        gx::extension::GxControlButton::create(GxScale9Sprite::create("wu_jiang_xin_an_huang_up.png"));
    if (!button) {
        return nullptr;
    }
    button->setBackgroundSpriteForState(GxScale9Sprite::create("wu_jiang_xin_an_huang_down.png"),
                                        gx::extension::GxControlStateHighlighted);
    button->setZoomOnTouchDown(false);
    button->setPreferredSize(kButtonSize);
    button->setTouchPriority(touchPriority);
    // Without a target or an action the button is still made and shown, but a press reports to
    // nobody.
    if (target && action) {
        button->addTargetWithActionForControlEvents(target, action,
                                                    gx::extension::GxControlEventTouchUpInside);
    }
    button->setPosition(kButtonPosition);
    // The order matters: the black copy is added first, 2 points lower, and the face is then drawn
    // over it.
    for (const auto& [position, colour] : {std::pair{kTitleShadow, kBlack}, std::pair{kButtonCentre, face}}) {
        gx::GxLabelTTF* label = gx::GxLabelTTF::create(title, kCaptionFont, kTitleSize);
        label->setColor(colour);
        label->setPosition(position);
        button->addChild(label);
    }
    parent->addChild(button);
    return button;
}

gx::GxSprite* TrainDialogParts::makeGlow(gx::GxFiniteTimeAction* then) {
    gx::GxSpriteFrameCache* cache = gx::GxSpriteFrameCache::sharedSpriteFrameCache();
    // Has to come before the loop, which only looks names up in the cache.
    cache->addSpriteFramesWithFile((std::string(kGlowSheet) + ".plist").c_str());
    gx::GxArray* frames = gx::GxArray::create();
    for (int n = 0; n < kGlowFrames; ++n) {
        const std::string name = std::string(kGlowSheet) + "_" + intToString(n) + ".png";
        // The names run from anniu_0.png to anniu_13.png. A missing one is skipped and the
        // animation is just shorter: 12 frames turn in 0.48 seconds.
        if (gx::GxSpriteFrame* frame = cache->spriteFrameByName(name.c_str())) {
            frames->addObject(frame);
        }
    }
    // Without this check the read of frame 0 below would go past the end of an empty array.
    if (frames->count() == 0) {
        return nullptr;
    }
    // The first frame gives the sprite its picture and size before the animation takes its first
    // step.
    gx::GxSprite* glow =
        gx::GxSprite::createWithSpriteFrame(static_cast<gx::GxSpriteFrame*>(frames->objectAtIndex(0)));
    gx::GxAnimation* animation = gx::GxAnimation::createWithSpriteFrames(frames, kGlowFrameSeconds);
    animation->setLoops(kGlowLoops);
    // The follow-up action runs only once all the loops are done, at 0.56 seconds each about 38
    // years on; in practice the glow ends by being removed.
    glow->runAction(gx::GxSequence::createWithTwoActions(gx::GxAnimate::create(animation), then));
    return glow;
}

gx::GxSprite* TrainDialogParts::addGlow(gx::GxNode* button) {
    gx::GxSprite* glow = makeGlow(gx::GxRemoveSelf::create(true));
    if (!glow) {
        return nullptr;
    }
    glow->setScaleX(kGlowScaleX);
    glow->setScaleY(kGlowScaleY);
    // The glow is a child of the button, so it is centred in the button's coordinates, not in the
    // dialog's.
    glow->setPosition(kButtonCentre);
    button->addChild(glow, kGlowZ);
    return glow;
}

gx::GxLabelTTF* TrainDialogParts::addLabel(gx::GxNode* parent, const char* text, const char* font, float size,
                                           const gx::gxColor3B& colour, const gx::GxPoint& position) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text, font, size);
    // Anchored at the lower left corner, so the position is where the text starts; addNowNextRow
    // relies on this to lay its parts out from left to right.
    label->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
    label->setColor(colour);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

gx::GxLabelTTF* TrainDialogParts::addNowNextRow(gx::GxNode* parent, int now, int next,
                                                const gx::GxPoint& position, float arrowGap, float nextGap) {
    gx::GxLabelTTF* value =
        addLabel(parent, intToString(now).c_str(), kValueFont, kFontSize, kWhite, position);
    gx::GxSprite* arrow = gx::GxSprite::create("wu_jiang_xin_jian_tou.png");
    arrow->setAnchorPoint(gx::GxPoint(0.0f, 0.0f));
    // The measured width of the first number moves the rest along. With x 100, a number 40 wide
    // and an arrowGap of 10 the arrow starts at 150; an arrow 30 wide and a nextGap of 10 then put
    // the second number at 190.
    const float arrowX = position.x + value->getContentSize().width + arrowGap;
    arrow->setPosition(gx::GxPoint(arrowX, position.y));
    parent->addChild(arrow);
    // Only the label of the next value is returned; the current value and the arrow are left to
    // the parent.
    return addLabel(parent, intToString(next).c_str(), kValueFont, kFontSize, kNextColour,
                    gx::GxPoint(arrowX + arrow->getContentSize().width + nextGap, position.y));
}
