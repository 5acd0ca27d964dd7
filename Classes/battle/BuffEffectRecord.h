#pragma once

#include <string>

#include "Classes/base/RxmlDoc.h"

// The visuals of one buff type of "buff_effect.xml": effect ids of "effect_item.xml" played when the buff
// arrives, looped while it lasts, played when it ends and played at the unit on a reaction (0: none), the
// unit event that triggers the reaction (0: never) and the tip the unit shows. A start effect of -1 means
// the buff type has no visual at all. A plain value.
struct BuffEffectRecord {
    int startEffect = 0;
    int loopEffect = 0;
    int endEffect = 0;
    int reactEffect = 0;
    int reactType = 0;
    // Image name without ".png"; "0" in the file reads as empty.
    std::string tipSprite;
    int tipType = 0;

    // The record of a row: an attribute the row lacks keeps the value above; numbers are the leading
    // number of the text (0 for none).
    static BuffEffectRecord read(const RxmlDoc::Node* row);
};
