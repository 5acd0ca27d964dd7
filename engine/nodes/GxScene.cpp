#include "engine/nodes/GxScene.h"

#include "engine/GxDirector.h"

namespace gx {

GxScene* GxScene::create() {
    auto* scene = new GxScene();
    return gxAutoreleaseIfInit(scene, scene->init());
}

bool GxScene::init() {
    setContentSize(GxDirector::sharedDirector()->getWinSize());
    return true;
}

}  // namespace gx
