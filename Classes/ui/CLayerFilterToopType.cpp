/*
 * Feeds five troop names to the base popup; reordering them changes the reported index.
 */
#include "Classes/ui/CLayerFilterToopType.h"

gx::GxLayer* CLayerFilterToopType::create(gx::GxObject* args, int touchPriority) {
    return createFilter<CLayerFilterToopType>(args, touchPriority);
}

void CLayerFilterToopType::initOptions() {
    m_options = {"全部", "枪兵", "步兵", "骑兵", "特种兵"};
}
