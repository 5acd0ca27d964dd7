/*
 * Makes labels and nine-slice panels, adds each to the given parent and returns it for later
 * changes. Nothing is stored here, and addShadowedText is simply addText run twice.
 */
#include "Classes/cards/StrategyPageParts.h"

#include "Classes/ui/CommonUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/nineslice/GxScale9Sprite.h"

gx::GxLabelTTF* StrategyPageParts::addText(gx::GxNode* parent, const std::string& text, float size,
                                           const gx::GxSize& box, gx::GxTextAlignment alignment,
                                           const gx::GxPoint& position, const gx::gxColor3B& colour) {
    gx::GxLabelTTF* label =
        gx::GxLabelTTF::create(text.c_str(), CommonUtils::kDialogFont, size, box, alignment);
    label->setColor(colour);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

gx::GxLabelTTF* StrategyPageParts::addShadowedText(gx::GxNode* parent, const std::string& text, float size,
                                                   const gx::GxSize& box, gx::GxTextAlignment alignment,
                                                   const gx::GxPoint& position, const gx::gxColor3B& colour,
                                                   gx::GxLabelTTF** shadow) {
    // The shadow is added first so that the face is drawn over it: a face at y 100 has its shadow
    // at 98. The two are separate labels, so a caller that changes the text later has to change
    // both.
    gx::GxLabelTTF* under =
        addText(parent, text, size, box, alignment, gx::GxPoint(position.x, position.y - 2.0f), kBlack);
    if (shadow) {
        *shadow = under;
    }
    return addText(parent, text, size, box, alignment, position, colour);
}

gx::extension::GxScale9Sprite* StrategyPageParts::addPanel(gx::GxNode* parent, const char* picture,
                                                           float insetX, float insetY, const gx::GxSize& size,
                                                           const gx::GxPoint& position) {
    auto* panel = gx::extension::GxScale9Sprite::create(picture);
    // Opposite edges share one inset, and only the part between them stretches: with insetX 20, a
    // panel 200 wide keeps two 20-point edges and stretches the middle to 160.
    panel->setInsetLeft(insetX);
    panel->setInsetRight(insetX);
    panel->setInsetTop(insetY);
    panel->setInsetBottom(insetY);
    panel->setPreferredSize(size);
    panel->setPosition(position);
    parent->addChild(panel);
    return panel;
}
