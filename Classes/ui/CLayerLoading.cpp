#include "Classes/ui/CLayerLoading.h"

#include "Classes/shell/GameScene.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/base/GxSelectors.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/nodes/GxScene.h"

namespace {

CLayerLoading* s_instance = nullptr;

}  // namespace

CLayerLoading* CLayerLoading::getInstance() {
    if (!s_instance) {
        s_instance = new CLayerLoading();
        s_instance->init();
    }
    return s_instance;
}

void CLayerLoading::destroyInstance() {
    if (s_instance) {
        // Only the node goes. Its touch lock belongs to the director, which the close path has already
        // purged: unlocking would make a new one.
        s_instance->removeFromParentAndCleanup(true);
        s_instance->release();
        s_instance = nullptr;
    }
}

bool CLayerLoading::init() {
    if (!GxLayer::init()) {
        return false;
    }
    m_pendingCount = 0;
    m_shown = false;
    return true;
}

void CLayerLoading::show() {
    ++m_pendingCount;
    if (m_shown) {
        return;
    }
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (auto* game = dynamic_cast<GameScene*>(scene)) {
        game->addPopup(this, GameScene::kPopupZOrder, [this] {
            m_pendingCount = 0;
            takeDown();
        });
    } else if (scene) {
        scene->addChild(this, GameScene::kPopupZOrder);
    }
    scheduleOnce(gxSelector(&CLayerLoading::buildVisuals), kVisualsDelay);
    CommonUtils::lockTouches();
    m_shown = true;
}

void CLayerLoading::hide() {
    if (--m_pendingCount > 0) {
        return;
    }
    m_pendingCount = 0;
    if (m_shown) {
        takeDown();
    }
}

void CLayerLoading::takeDown() {
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    removeFromParentAndCleanup(true);
    CommonUtils::unlockTouches();
    m_shown = false;
}

void CLayerLoading::buildVisuals(float) {
    const gx::GxSize size = gx::GxDirector::sharedDirector()->getWinSize();
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 89}, size.width, size.height), 0);
    gx::GxLabelTTF* text = gx::GxLabelTTF::create("读取中", "", 40.0f);
    text->setPosition(gx::GxPoint(480.0f, 220.0f));
    addChild(text, 1);
}
