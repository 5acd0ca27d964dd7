/*
 * Builds and animates the nodes a battle's end windows are made of. The functions keep no state:
 * the first three make a node and hang it on the parent they are given, and the last three set a
 * node's starting look and then start actions on it. A picture from addPicture can therefore go
 * straight on to turnForever or popCaption, which use their pointer unchecked.
 */
#include "Classes/campaign/BattleEndParts.h"

#include "Classes/cards/StrategyPageParts.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxRotateTo.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/nodes/GxRGBAProtocol.h"
#include "engine/sprites/GxSprite.h"

void BattleEndParts::addDim(gx::GxNode* parent, std::uint8_t opacity, int z) {
    gx::GxLayerColor* dim = gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, opacity}, 960.0f, 640.0f);
    // The layer grows from its lower left corner, so it covers the design when parent's own origin
    // lies in that corner.
    dim->setPosition(gx::GxPoint(0.0f, 0.0f));
    parent->addChild(dim, z);
}

gx::GxSprite* BattleEndParts::addPicture(gx::GxNode* parent, const char* picture, const gx::GxPoint& position,
                                         int z, bool visible) {
    gx::GxSprite* sprite = gx::GxSprite::create(picture);
    if (!sprite) {
        // A missing picture leaves an empty place: the window still works.
        sprite = gx::GxSprite::create();
    }
    sprite->setPosition(position);
    sprite->setVisible(visible);
    parent->addChild(sprite, z);
    return sprite;
}

gx::GxLabelTTF* BattleEndParts::addBoxedLabel(gx::GxNode* parent, const std::string& text, float size,
                                              const gx::GxSize& box, gx::GxTextAlignment alignment,
                                              const gx::gxColor3B& colour, const gx::GxPoint& position) {
    return StrategyPageParts::addText(parent, text, size, box, alignment, position, colour);
}

void BattleEndParts::turnForever(gx::GxSprite* flash) {
    flash->runAction(gx::GxRepeatForever::create(gx::GxRotateTo::create(8.0f, 720.0f)));
}

void BattleEndParts::popCaption(gx::GxSprite* caption) {
    caption->setOpacity(0);
    caption->setScale(1.4f);
    // The fade and the scale sequence are two separate actions running side by side: the caption
    // is opaque after 0.12 s, at scale 0.8, and settles at 0.12 + 0.08 + 0.08 = 0.28 s.
    caption->runAction(gx::GxFadeIn::create(0.12f));
    caption->runAction(gx::makeSequence(gx::GxScaleTo::create(0.12f, 0.8f),
                                        gx::GxScaleTo::create(0.08f, 1.15f),
                                        gx::GxScaleTo::create(0.08f, 1.0f)));
}

void BattleEndParts::fadeInFromClear(gx::GxNode* node, float duration) {
    node->setVisible(true);
    // A node without the opacity interface skips the clearing step but still gets the action.
    if (auto* rgba = dynamic_cast<gx::GxRGBAProtocol*>(node)) {
        rgba->setOpacity(0);
    }
    node->runAction(gx::GxFadeIn::create(duration));
}
