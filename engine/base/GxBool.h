/*
 * Boxes a bool as an object, inheriting its constructors from GxValueBox.
 */
#pragma once

#include "engine/base/GxValueBox.h"

namespace gx {

class GxBool : public GxValueBox<GxBool, bool> {
public:
    using GxValueBox::GxValueBox;
};

}  // namespace gx
