#pragma once

#include "engine/base/GxObject.h"
#include "engine/nodes/GxNode.h"
#include "engine/sprites/GxSprite.h"

// What stands in for a main-menu button that is not built yet: its normal picture (a sprite frame, else
// the image file, else the white fallback), centred on the node.
template <class Button>
class PlaceholderMenuButton : public gx::GxNode {
public:
    // The town passes the same name twice.
    static Button* create(const char* normalImage, const char* selectedImage) {
        auto* button = new Button();
        return gx::gxAutoreleaseIfInit(button, button->initWithImages(normalImage, selectedImage));
    }

    bool initWithImages(const char* normalImage, const char*) {
        if (!GxNode::init()) {
            return false;
        }
        addChild(gx::GxSprite::create(normalImage));
        return true;
    }
};
