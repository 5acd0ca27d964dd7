#pragma once

#include "engine/nodes/GxLayer.h"

// A general's large card of the detail and handbook screens, centred on the layer's origin: the detail
// picture (his card item's image + "_detail.png") in the border of his star value, his troop type and his
// name picture. A general the tables lack shows an empty border of star 0. Main thread only.
class GeneralImageBig : public gx::GxLayer {
public:
    static GeneralImageBig* create(const int& generalId);
    bool initWithGeneral(int generalId);

    // Every picture fades out over the duration; then the card leaves its parent.
    void fadeOutAndRemove(float duration);

    int getGeneralId() const { return m_generalId; }

private:
    int m_generalId = 0;
};
