#pragma once

#include "Classes/shell/GuideStep.h"
#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelTTF;
class GxSprite;
}  // namespace gx

// The screen of one tutorial step, over everything in the running scene: it dims the screen, lights the
// areas to touch (holes), shows the counsellor with a text box, pointing hands and a note, and lets only
// touches that begin in a hole reach the controls below. It tells the step's end to GameGuideManager.
//
// Touches: the text lines come first, one per touch; then, without holes, any touch completes the step;
// with holes, a touch that begins in one goes on to the control below and completes the step when it ends
// in the same hole (some steps complete at once, at touch-down). A touch within 0.3 s of the last accepted
// one does nothing. While the layer is on the stage no touch moves are dispatched. Main thread only.
class GameGuideLayer : public gx::GxLayer {
public:
    // Lower than every control's and window's priority: the layer judges each touch first.
    static constexpr int kTouchPriority = -2147483645;
    // Posted when the first step of group 2 is built.
    static constexpr int kEventFirstTownChapter = 10038;

    // The layer keeps its own copy of the step, so it outlives a manager reset while it shows.
    static GameGuideLayer* create(const GuideStep& step);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    // The next text line, while the step has a text box and lines not shown.
    void showNextText();
    // The swallow flag of the layer's own touch registration; true while it is not registered.
    void setSwallowTouches(bool swallow);
    bool isSwallowingTouches() const;
    void clearTouchBusy();

    const GuideStep& getStep() const { return m_step; }
    int getShownTextLines() const { return m_shownTextLines; }
    // The text box's label, or null for a step without one.
    gx::GxLabelTTF* getDialogLabel() const { return m_dialogLabel; }
    // The counsellor's name plate ("军师") on the text box, or null for a step without one.
    gx::GxSprite* getNamePlate() const { return m_namePlate; }

private:
    explicit GameGuideLayer(const GuideStep& step) : m_step(step) {}

    void addCounsellor();
    void addTextBox();
    void addCircles();
    void addRects();
    void addHands();
    void addNote();
    bool hasUnshownText() const;
    // Completes the step and advances the tutorial.
    void completeStep();

    // A copy: the overlay may outlive the manager that holds the script (a tutorial reset, the close
    // path), and it still reads its step while it leaves.
    const GuideStep m_step;
    int m_shownTextLines = 0;
    gx::GxLabelTTF* m_dialogLabel = nullptr;  // a child
    gx::GxSprite* m_namePlate = nullptr;      // a child of the text box
    bool m_touchBusy = false;
    // A touch that began while busy; compared, never followed.
    const gx::GxTouch* m_ignoredTouch = nullptr;
    gx::GxRect m_hitRect;
};
