#pragma once

#include "engine/base/GxObject.h"
#include "engine/base/GxTypes.h"

namespace gx::extension {

// A colour boxed as an object, for the tables that hold objects (a button's title colours).
class GxColor3bObject : public GxObject {
public:
    explicit GxColor3bObject(const gxColor3B& color) : value(color) {}

    static GxColor3bObject* create(const gxColor3B& color) {
        auto* object = new GxColor3bObject(color);
        object->autorelease();
        return object;
    }

    gxColor3B value;
};

}  // namespace gx::extension
