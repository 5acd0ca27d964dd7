/*
 * Makes the layer and gives it a single child, a background picture placed at the centre of the
 * design area.
 */
#include "Classes/shell/UpdateLayer.h"

#include "Classes/shell/GameConstants.h"
#include "engine/sprites/GxSprite.h"

namespace {

constexpr const char* kBackground = "deng_lu_jie_mian_bei_jing.png";

}  // namespace

UpdateLayer* UpdateLayer::create(gx::GxArray* args, int touchPriority) {
    auto* layer = new UpdateLayer();
    const bool initialised = layer->init();
    // A layer whose init failed gets no children; the same flag then tells the closing call which
    // outcome it is handling.
    if (initialised) {
        layer->buildStartUI();
    }
    return gx::gxAutoreleaseIfInit(layer, initialised);
}

void UpdateLayer::buildStartUI() {
    gx::GxSprite* background = gx::GxSprite::create(kBackground);
    background->setPosition(DESIGN_CENTER);
    addChild(background);
}
