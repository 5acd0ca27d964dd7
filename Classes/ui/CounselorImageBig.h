#pragma once

#include "engine/nodes/GxLayer.h"

// A counsellor's large card (a strategy card of item type 19): his picture and name picture inside the
// border of the item's quality, the border centred on the layer's origin. Main thread only.
class CounselorImageBig : public gx::GxLayer {
public:
    static CounselorImageBig* create(const int& itemId);
    bool initWithItem(int itemId);
};
