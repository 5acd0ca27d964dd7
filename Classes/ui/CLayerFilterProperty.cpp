/*
 * Feeds five suit names to the base popup, whose callback reports their index.
 */
#include "Classes/ui/CLayerFilterProperty.h"

gx::GxLayer* CLayerFilterProperty::create(gx::GxObject* args, int touchPriority) {
    return createFilter<CLayerFilterProperty>(args, touchPriority);
}

void CLayerFilterProperty::initOptions() {
    m_options = {"全部", "红桃", "方片", "梅花", "黑桃"};
}
