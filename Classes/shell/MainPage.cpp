/*
 * Makes the town's empty window layer; neither factory argument is used.
 */
#include "Classes/shell/MainPage.h"

gx::GxLayer* MainPage::create(gx::GxObject* args, int touchPriority) {
    auto* page = new MainPage();
    return gx::gxAutoreleaseIfInit(page, page->init());
}
