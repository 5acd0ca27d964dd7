#include "Classes/cards/CLayerSortTrain.h"

gx::GxLayer* CLayerSortTrain::create(gx::GxObject* args, int touchPriority) {
    auto* popup = new CLayerSortTrain();
    return gx::gxAutoreleaseIfInit(popup, popup->init(args, touchPriority));
}

void CLayerSortTrain::initOptions() {
    m_options = {"最近获得", "较早获得", "高稀有度", "低稀有度",
                 "等级较高", "等级较低", "战力较高", "战力较低"};
}
