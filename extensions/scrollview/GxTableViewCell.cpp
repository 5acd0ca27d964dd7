/*
 * Makes autoreleased row cells, and clears a cell's row number so it can be reused.
 */
#include "extensions/scrollview/GxTableViewCell.h"

namespace gx::extension {

GxTableViewCell* GxTableViewCell::create() {
    auto* cell = new GxTableViewCell();
    return gxAutoreleaseIfInit(cell, cell->init());
}

void GxTableViewCell::reset() {
    m_idx = kGxInvalidIndex;
}

}  // namespace gx::extension
