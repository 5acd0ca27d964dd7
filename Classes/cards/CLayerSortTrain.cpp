/*
 * Supplies the option texts and the panel size to the shared filter popup; the texts' order
 * matters, because the caller receives only an index.
 */
#include "Classes/cards/CLayerSortTrain.h"

namespace {

const gx::GxPoint kPanelPosition(120.0f, 127.5f);
const gx::GxSize kPanelSize(708.0f, 415.0f);

}  // namespace

gx::GxLayer* CLayerSortTrain::create(gx::GxObject* args, int touchPriority) {
    return createFilter<CLayerSortTrain>(args, touchPriority);
}

void CLayerSortTrain::initOptions() {
    m_options = {"最近获得", "较早获得", "高稀有度", "低稀有度",
                 "等级较高", "等级较低", "战力较高", "战力较低"};
}

void CLayerSortTrain::initBackground() {
    buildPanel(kPanelPosition, kPanelSize);
}
