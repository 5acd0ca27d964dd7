#pragma once

#include "engine/nodes/GxNode.h"
#include "extensions/scrollview/GxSortableObject.h"

namespace gx::extension {

// One row of a table view. The table places it (anchor (0, 0), at its row's offset) and numbers it;
// a recycled cell has kGxInvalidIndex until the table places it again. Its id is its row.
class GxTableViewCell : public GxNode, public GxSortableObject {
public:
    static GxTableViewCell* create();

    unsigned int getIdx() const { return m_idx; }
    void setIdx(unsigned int idx) { m_idx = idx; }
    // Forgets the row, as the cell goes to the table's free list.
    virtual void reset();

    void setObjectID(unsigned int objectID) override { m_idx = objectID; }
    unsigned int getObjectID() const override { return m_idx; }

private:
    unsigned int m_idx = kGxInvalidIndex;
};

}  // namespace gx::extension
