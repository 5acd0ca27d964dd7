#pragma once

#include "engine/nodes/GxLayer.h"

namespace gx::extension {
class GxTableView;
}  // namespace gx::extension

// A layer that claims every touch offered to it and hands each phase to a table view of its own, whose
// own handler stays out of the way (disabled, or asked after every other): so a window can scroll its list
// with touches that its cards and buttons, asked first, see too. A table kept still during tutorial steps
// does not follow a touch's moves while a step is on screen. Main thread only.
class TableTouchLayer : public gx::GxLayer {
public:
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

protected:
    // The table the touches go to (not retained: a child of the layer).
    void forwardTouchesTo(gx::extension::GxTableView* table, bool stillDuringTutorial);

private:
    gx::extension::GxTableView* m_forwardTable = nullptr;
    bool m_stillDuringTutorial = false;
};
