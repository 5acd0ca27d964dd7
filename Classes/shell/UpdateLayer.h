#pragma once

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
}

// The start screen the loading page shows. For now only its background: the store login, the version
// check, the update download and the start button are not there yet.
class UpdateLayer : public gx::GxLayer {
public:
    // The window factory's shape; neither argument is read yet.
    static UpdateLayer* create(gx::GxArray* args, int touchPriority);

    void buildStartUI();
};
