#pragma once

#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxObject.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxNode.h"

// What stands in for a widget of the main screens that is not built yet (the top bar's panels, the
// main-menu wheel): its caption as a label, centred on the node. Panel names the caption as kCaption.
template <class Panel>
class PlaceholderLabel : public gx::GxNode {
public:
    static Panel* create() {
        auto* panel = new Panel();
        return gx::gxAutoreleaseIfInit(panel, panel->init());
    }

    bool init() override {
        if (!GxNode::init()) {
            return false;
        }
        addChild(gx::GxLabelTTF::create(Panel::kCaption, CommonUtils::kDialogFont, 24.0f));
        return true;
    }
};
