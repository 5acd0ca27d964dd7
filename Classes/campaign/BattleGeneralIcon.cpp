/*
 * Draws an enemy as a small framed card centred on the node's origin. The frame's size rules the
 * rest: the black ground takes it, the portrait is scaled to it and the star row is placed from
 * its lower edge. The children are added from back to front, and an enemy the table lacks leaves
 * just the portrait out.
 */
#include "Classes/campaign/BattleGeneralIcon.h"

#include <string>

#include "Classes/data/EnemyTable.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/StarLevel.h"
#include "engine/base/GxLog.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr int kStarSpacing = 17;

}  // namespace

BattleGeneralIcon* BattleGeneralIcon::create(int enemyId, int stars, int mode) {
    auto* icon = new BattleGeneralIcon();
    return gx::gxAutoreleaseIfInit(icon, icon->init(enemyId, stars, mode));
}

bool BattleGeneralIcon::init(int enemyId, int stars, int mode) {
    if (!GxNode::init()) {
        return false;
    }
    m_enemyId = enemyId;
    m_stars = stars;
    // Mode 0 is the ordinary one; any other value, negative ones included, counts as elite.
    m_elite = mode != 0;
    gx::GxSprite* frame = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(
        m_elite ? "xuan_guan_wu_jiang_kuang_1.png" : "xuan_guan_wu_jiang_kuang.png"));
    const gx::GxSize size = frame->getContentSize();
    gx::GxLayerColor* ground = gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 255}, size.width, size.height);
    ground->setPosition(gx::GxPoint(-size.width / 2, -size.height / 2));
    addChild(ground);
    const EnemyRecord* enemy = EnemyTable::getInstance()->find(enemyId);
    if (enemy) {
        const std::string picture = enemy->getEnemyPic() + "_icon.png";
        gx::GxSprite* portrait =
            gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(picture.c_str()));
        const float height = portrait->getContentSize().height;
        // Keeps an empty picture from causing a division by zero. With a frame 100 high, a
        // portrait 190 high gets the scale 95 / 190 = 0.5.
        if (height > 0.0f) {
            portrait->setScale((size.height - 5.0f) / height);
        }
        addChild(portrait);
    } else {
        gx::GxLog("BattleGeneralIcon: enemy %d is not in the enemy table; no portrait", enemyId);
    }
    // Added after the portrait so that its border covers the portrait's edges.
    addChild(frame);
    CommonControls::StarLevel* row = CommonControls::StarLevel::create(stars, kStarSpacing);
    row->setPosition(gx::GxPoint(0.0f, -size.height / 2 + 10.0f));
    addChild(row);
    return true;
}
