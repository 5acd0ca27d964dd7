#pragma once

#include <string>

#include "extensions/spine/spColor.h"

namespace spine {

struct spBoneData;

// The setup state of one slot: the bone that carries it, its tint and what it shows.
struct spSlotData {
    std::string name;
    int index = 0;
    const spBoneData* bone = nullptr;
    spColor color;
    // The skin key of the setup attachment; empty for none.
    std::string attachmentName;
    // Drawn with additive blending (destination factor GL_ONE).
    bool additive = false;
};

}  // namespace spine
