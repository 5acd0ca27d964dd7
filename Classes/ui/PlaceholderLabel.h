#pragma once

#include <algorithm>

#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/base/GxAffineTransform.h"
#include "engine/base/GxObject.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxNode.h"

// What stands in for a widget of the main screens that is not built yet (the top bar's panels, the
// main-menu wheel): its caption as a label, centred on the node, or moved in as far as it would pass the
// window's edge. Panel names the caption as kCaption.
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
        m_caption = gx::GxLabelTTF::create(Panel::kCaption, CommonUtils::kDialogFont, 24.0f);
        addChild(m_caption);
        return true;
    }

    // A widget may stand partly outside the window (the wheel in its corner); its caption is moved in.
    void onEnter() override {
        GxNode::onEnter();
        m_caption->setPosition(gx::GxPoint(0.0f, 0.0f));
        const gx::GxRect box = gx::GxRectApplyAffineTransform(
            gx::GxRect(0.0f, 0.0f, m_caption->getContentSize().width, m_caption->getContentSize().height),
            m_caption->nodeToWorldTransform());
        const gx::GxSize window = gx::GxDirector::sharedDirector()->getWinSize();
        const float dx = box.getMinX() < 0.0f ? -box.getMinX() : std::min(0.0f, window.width - box.getMaxX());
        const float dy =
            box.getMinY() < 0.0f ? -box.getMinY() : std::min(0.0f, window.height - box.getMaxY());
        const gx::GxPoint origin = convertToNodeSpace(box.origin);
        const gx::GxPoint moved = convertToNodeSpace(box.origin + gx::GxPoint(dx, dy));
        m_caption->setPosition(moved - origin);
    }

    gx::GxLabelTTF* getCaption() const { return m_caption; }

private:
    gx::GxLabelTTF* m_caption = nullptr;
};
