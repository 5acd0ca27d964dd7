#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxSet.h"
#include "engine/input/EGLTouchDelegate.h"
#include "engine/input/GxTouch.h"

namespace gx::test {

// Stands where the touch dispatcher would and writes down each set the GL view hands over: the phase,
// and for each touch (in index order) its index and its location in view coordinates.
class GxTouchRecorder : public EGLTouchDelegate {
public:
    struct Dispatch {
        std::string phase;
        std::vector<int> indices;
        std::vector<GxPoint> locations;
    };

    void touchesBegan(GxSet* touches, GxEvent*) override { record("began", touches); }
    void touchesMoved(GxSet* touches, GxEvent*) override { record("moved", touches); }
    void touchesEnded(GxSet* touches, GxEvent*) override { record("ended", touches); }
    void touchesCancelled(GxSet* touches, GxEvent*) override { record("cancelled", touches); }

    const Dispatch& last() const { return dispatches.back(); }

    std::vector<Dispatch> dispatches;

private:
    void record(const char* phase, GxSet* touches) {
        std::vector<GxTouch*> sorted;
        for (GxObject* object : *touches) {
            sorted.push_back(static_cast<GxTouch*>(object));
        }
        std::sort(sorted.begin(), sorted.end(),
                  [](GxTouch* a, GxTouch* b) { return a->getID() < b->getID(); });
        Dispatch dispatch{phase, {}, {}};
        for (GxTouch* touch : sorted) {
            dispatch.indices.push_back(touch->getID());
            dispatch.locations.push_back(touch->getLocationInView());
        }
        dispatches.push_back(dispatch);
    }
};

}  // namespace gx::test
