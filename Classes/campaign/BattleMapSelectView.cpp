#include "Classes/campaign/BattleMapSelectView.h"

#include <string>

#include "Classes/base/StandInCalls.h"
#include "Classes/campaign/BattleSelectView.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxBool.h"
#include "engine/base/GxInteger.h"
#include "engine/input/GxTouch.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"

gx::GxLayer* BattleMapSelectView::create(gx::GxObject* args, int touchPriority) {
    gx::GxLayer* layer = make<BattleMapSelectView>("出征", args, touchPriority);
    if (layer) {
        gx::GxLayerColor* plate = gx::GxLayerColor::create(gx::gxColor4B{120, 28, 24, 255},
                                                           kChapterBox.size.width, kChapterBox.size.height);
        plate->setPosition(kChapterBox.origin);
        layer->addChild(plate);
        gx::GxLabelTTF* name = gx::GxLabelTTF::create("第一章 黄巾之乱", CommonUtils::kDialogFont, 32.0f);
        name->setPosition(gx::GxPoint(kChapterBox.size.width / 2, kChapterBox.size.height / 2));
        plate->addChild(name);
    }
    return layer;
}

void BattleMapSelectView::touchEnded(gx::GxTouch* touch, gx::GxEvent* event) {
    if (kChapterBox.containsPoint(touch->getLocation())) {
        openChapter();
        return;
    }
    PlaceholderWindow::touchEnded(touch, event);
}

void BattleMapSelectView::openChapter() {
    WindowManager* windows = WindowManager::getInstance();
    const WindowManager::WindowStack& stack = windows->getWindows(windows->getCurrentPage());
    if (stack.empty() || stack.back()->getLayer() != this) {
        return;
    }
    gx::GxArray* args = gx::GxArray::create();
    for (const int value : {kChapter, 0, 0, 0}) {
        args->addObject(gx::GxInteger::create(value));
    }
    windows->pushWindow(&BattleSelectView::create, args);
}

void BattleMapSelectView::onResume(gx::GxObject* result) {
    std::string shown;
    if (auto* list = dynamic_cast<gx::GxArray*>(result)) {
        gx::GxBool* opened = CommonUtils::argumentAt<gx::GxBool>(list, 0);
        gx::GxInteger* chapter = CommonUtils::argumentAt<gx::GxInteger>(list, 1);
        shown = std::string(opened && opened->getValue() ? "true" : "false") + "," +
                (chapter ? std::to_string(chapter->getValue()) : "");
    }
    StandInCalls::record("BattleMapSelectView::onResume(" + shown + ")");
}
