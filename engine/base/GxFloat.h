/*
 * Boxes a float as an object, inheriting its constructors from GxValueBox.
 */
#pragma once

#include "engine/base/GxValueBox.h"

namespace gx {

class GxFloat : public GxValueBox<GxFloat, float> {
public:
    using GxValueBox::GxValueBox;
};

}  // namespace gx
