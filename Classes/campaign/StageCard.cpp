/*
 * Turns touches on a card into either a choice or a drag, and draws the card's face. The touch
 * handlers share one record kept in the card: the begin handler sets it up, moves can mark it as
 * dragged, and the release reads the mark before resetting it. The face helpers are static and
 * keep nothing; they add their pictures and labels to the node they are given, at places measured
 * from that node's origin.
 */
#include "Classes/campaign/StageCard.h"

#include <cmath>
#include <string>
#include <utility>

#include "Classes/campaign/StagePanel.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/EnemyRecord.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/input/GxTouch.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr gx::gxColor3B kCaptionColour{68, 51, 51};
constexpr gx::gxColor3B kCostColour{157, 0, 8};

gx::GxLabelTTF* addLabel(gx::GxNode* parent, const std::string& text, const gx::GxPoint& position) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), StagePanel::kFont, StagePanel::kFontSize);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

}  // namespace

void StageCard::installTouches(std::function<void()> chosen) {
    // The card holds the handlers, so its touch state outlives them.
    Touch* touch = &m_touch;
    setTouchBeganHandler([touch](CommonUtils::ButtonNode* node, gx::GxTouch* finger, gx::GxEvent*) {
        if (!node->isTouchInside(finger)) {
            return false;
        }
        // Moves are measured from this first x and not from the previous one, so a slow drag adds
        // up: a start at 100 and moves to 103 and 106 give 6, which is over the limit of 5. The
        // mark stays even if the finger comes back to 100.
        touch->startX = finger->getLocation().x;
        touch->dragged = false;
        node->setScale(0.98f);
        return true;
    });
    setTouchMovedHandler([touch](CommonUtils::ButtonNode*, gx::GxTouch* finger, gx::GxEvent*) {
        if (std::abs(finger->getLocation().x - touch->startX) > kDragLimit) {
            touch->dragged = true;
        }
    });
    setTouchEndedHandler(
        [touch, chosen = std::move(chosen)](CommonUtils::ButtonNode* node, gx::GxTouch*, gx::GxEvent*) {
            node->setScale(1.0f);
            if (!touch->dragged) {
                chosen();
            }
            touch->dragged = false;
        });
    // A cancelled touch undoes the shrink as a release does, but does not call chosen.
    setTouchCancelledHandler([touch](CommonUtils::ButtonNode* node, gx::GxTouch*, gx::GxEvent*) {
        node->setScale(1.0f);
        touch->dragged = false;
    });
}

StageCard::Face StageCard::addFace(gx::GxNode* parent, const BattleStageRecord* stage,
                                   const EnemyRecord* enemy) {
    Face face;
    gx::extension::GxScale9Sprite* strip = PopupPanel::insetFrame(
        "ji_ce_pei_zhi_huang_qu.png", StagePanel::kFrameInset, gx::GxSize(211.0f, 34.0f));
    strip->setPosition(gx::GxPoint(0.0f, 110.0f));
    parent->addChild(strip);
    face.stageName = addLabel(parent, stage ? stage->getName() : "", gx::GxPoint(0.0f, 110.0f));
    gx::GxSprite* plate =
        gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame("xuan_guan_ming_zi.png"));
    plate->setPosition(gx::GxPoint(0.0f, -60.0f));
    parent->addChild(plate);
    face.enemyName = addLabel(parent, enemy ? enemy->getName() : "", gx::GxPoint(0.0f, -60.0f));
    face.cost =
        addLabel(parent, stage ? std::to_string(stage->getNeedEnergy()) : "", gx::GxPoint(20.0f, -110.0f));
    // Anchored at its left edge, so a longer cost grows to the right, away from the caption that
    // starts at x -90.
    face.cost->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    face.cost->setColor(kCostColour);
    return face;
}

gx::GxLabelTTF* StageCard::addCostCaption(gx::GxNode* card) {
    gx::GxLabelTTF* caption = addLabel(card, "消耗体力：", gx::GxPoint(-90.0f, -110.0f));
    caption->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    caption->setColor(kCaptionColour);
    return caption;
}
