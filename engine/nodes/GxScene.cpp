/*
 * Makes a window-sized root node: its centre anchor serves scaling and rotation, while the ignore
 * flag lets the position place the origin.
 */
#include "engine/nodes/GxScene.h"

#include "engine/GxDirector.h"

namespace gx {

GxScene* GxScene::create() {
    auto* scene = new GxScene();
    return gxAutoreleaseIfInit(scene, scene->init());
}

GxScene::GxScene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(GxPoint(0.5f, 0.5f));
}

bool GxScene::init() {
    setContentSize(GxDirector::sharedDirector()->getWinSize());
    return true;
}

}  // namespace gx
