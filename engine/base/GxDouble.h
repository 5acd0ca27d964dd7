#pragma once

#include "engine/base/GxValueBox.h"

namespace gx {

// The engine never makes one; configuration lookups test for it.
class GxDouble : public GxValueBox<GxDouble, double> {
public:
    using GxValueBox::GxValueBox;
};

}  // namespace gx
