/*
 * Plays the entrance of a sweep's closing row: three sprites start fully transparent and are
 * brought in by their own actions. Since init starts those actions, a row built anew plays the
 * entrance from its beginning.
 */
#include "Classes/campaign/BattleSweepSuccessCell.h"

#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxRotateBy.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/sprites/GxSprite.h"

namespace {

gx::GxSprite* addHidden(gx::GxNode* parent, const char* name, const gx::GxPoint& position, float scale,
                        int z) {
    gx::GxSprite* sprite = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(name));
    sprite->setPosition(position);
    sprite->setScale(scale);
    sprite->setOpacity(0);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

BattleSweepSuccessCell* BattleSweepSuccessCell::create(int touchPriority) {
    auto* cell = new BattleSweepSuccessCell();
    return gx::gxAutoreleaseIfInit(cell, cell->init(touchPriority));
}

bool BattleSweepSuccessCell::init(int) {
    if (!GxNode::init()) {
        return false;
    }
    m_seal = addHidden(this, "xuan_guan_sao_dang_wan_cheng.png", gx::GxPoint(0.0f, 10.0f), 2.0f, 0);
    gx::GxSprite* glow = addHidden(this, "wu_jiang_chu_guang.png", gx::GxPoint(0.0f, 3.0f), 0.55f, -1);
    m_flash = addHidden(this, "wu_jiang_flash.png", gx::GxPoint(0.0f, 10.0f), 0.55f, -2);
    // The seal shrinks from 2.0 to 0.8 while fading in, then settles at 1.0: 0.12 + 0.08 = 0.2 s,
    // as long as the glow and the flash take to fade in.
    m_seal->runAction(
        gx::makeSequence(gx::makeSpawn(gx::GxScaleTo::create(0.12f, 0.8f), gx::GxFadeIn::create(0.12f)),
                         gx::GxScaleTo::create(0.08f, 1.0f)));
    glow->runAction(gx::GxFadeIn::create(0.2f));
    m_flash->runAction(gx::GxFadeIn::create(0.2f));
    // Runs beside the fade, since an action without an end cannot be followed by another in a
    // sequence; 720 degrees in 8 s is a quarter turn a second.
    m_flash->runAction(gx::GxRepeatForever::create(gx::GxRotateBy::create(8.0f, 720.0f)));
    return true;
}
