#pragma once

#include "engine/nodes/GxLayer.h"

// A general's large card, centred on the layer's origin. A stand-in until the card is built: only its
// detail picture (the general's card item's image + "_detail.png"; the white fallback when the item
// table has no such card). Main thread only.
class GeneralImageBig : public gx::GxLayer {
public:
    static GeneralImageBig* create(const int& generalId);
    bool initWithGeneral(int generalId);

    int getGeneralId() const { return m_generalId; }

private:
    int m_generalId = 0;
};
