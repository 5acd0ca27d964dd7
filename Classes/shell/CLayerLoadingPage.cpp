#include "Classes/shell/CLayerLoadingPage.h"

CLayerLoadingPage* CLayerLoadingPage::create() {
    auto* layer = new CLayerLoadingPage();
    return gx::gxAutoreleaseIfInit(layer, layer->init());
}

bool CLayerLoadingPage::init() {
    if (!GxLayer::init()) {
        return false;
    }
    // One by one and swallowing: nothing below the loading picture sees a touch.
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(0);
    setTouchEnabled(true);
    return true;
}
