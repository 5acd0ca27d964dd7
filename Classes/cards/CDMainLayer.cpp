/*
 * Places one general's large picture in a plain layer, a fixed distance below its origin; when the
 * picture cannot be made, creation fails and the caller gets null.
 */
#include "Classes/cards/CDMainLayer.h"

#include "Classes/ui/GeneralImageBig.h"

CDMainLayer* CDMainLayer::create(int generalId) {
    auto* layer = new CDMainLayer();
    return gx::gxAutoreleaseIfInit(layer, layer->initWithGeneral(generalId));
}

bool CDMainLayer::initWithGeneral(int generalId) {
    if (!GxLayer::init()) {
        return false;
    }
    GeneralImageBig* picture = GeneralImageBig::create(generalId);
    if (!picture) {
        return false;
    }
    picture->setPosition(gx::GxPoint(0.0f, kPictureY));
    addChild(picture);
    return true;
}
