/*
 * Wraps an int by inheriting GxValueBox's constructors and adding nothing itself.
 */
#pragma once

#include "engine/base/GxValueBox.h"

namespace gx {

class GxInteger : public GxValueBox<GxInteger, int> {
public:
    using GxValueBox::GxValueBox;
};

}  // namespace gx
