#include "Classes/battle/SKAnimationSprite.h"

#include "Classes/shell/TextUtils.h"
#include "engine/sprites/GxSprite.h"

SKAnimationSprite* SKAnimationSprite::create(const std::string& skeletonName, const std::string& atlasName) {
    auto* sprite = new SKAnimationSprite();
    return gx::gxAutoreleaseIfInit(sprite, sprite->initWithNames(skeletonName, atlasName));
}

bool SKAnimationSprite::initWithNames(const std::string& skeletonName, const std::string& atlasName) {
    if (skeletonName.empty() || atlasName.empty() || !GxNode::init()) {
        return false;
    }
    m_skeletonName = skeletonName;
    m_atlasName = atlasName;
    m_picture = gx::GxSprite::create((skeletonName + ".png").c_str());
    addChild(m_picture);
    setVisible(false);
    return true;
}

bool SKAnimationSprite::playAnimation(const std::string& name, bool loop) {
    m_animation = name;
    m_loop = loop;
    setVisible(true);
    return true;
}

bool SKAnimationSprite::playAnimationNumber(int n, bool loop) {
    return playAnimation("animation_" + intToString(n), loop);
}

void SKAnimationSprite::setFacing(int facing) {
    m_facing = facing;
    m_picture->setFlipX(facing != 2);
}
