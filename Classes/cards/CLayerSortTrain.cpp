#include "Classes/cards/CLayerSortTrain.h"

#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr float kRowHeight = 120.0f;

}  // namespace

gx::GxLayer* CLayerSortTrain::create(gx::GxObject* args, int touchPriority) {
    return createFilter<CLayerSortTrain>(args, touchPriority);
}

void CLayerSortTrain::initOptions() {
    m_options = {"最近获得", "较早获得", "高稀有度", "低稀有度",
                 "等级较高", "等级较低", "战力较高", "战力较低"};
}

void CLayerSortTrain::initBackground() {
    CLayerFilter::initBackground();
    if (!m_background || !m_panel) {
        return;
    }
    const gx::GxSize size = m_background->getContentSize();
    m_background->setContentSize(gx::GxSize(size.width, size.height + kRowHeight));
    m_panel->setPosition(m_panel->getPosition() - gx::GxPoint(0.0f, kRowHeight / 2));
}
