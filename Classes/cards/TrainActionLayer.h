#pragma once

#include "engine/base/GxSelectors.h"
#include "engine/nodes/GxLayer.h"

struct GeneralInfo;

namespace gx {
class GxSprite;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// A training dialog about one general whose yellow action button glows while the action would pass: the
// general's record, the button (TrainDialogParts' look, served at the dialog's priority - 100) and its
// glow, re-read by refreshGlow on "RefreshTrainButton" while the dialog is on stage. Main thread only.
class TrainActionLayer : public gx::GxLayer {
public:
    void onEnter() override;
    void onExit() override;

    // Shows the glow exactly when the dialog's action would pass.
    virtual void refreshGlow(gx::GxObject* unused = nullptr) = 0;

    gx::extension::GxControlButton* getButton() const { return m_button; }
    // Null when the glow's sheet has no frame.
    gx::GxSprite* getGlow() const { return m_glow; }

protected:
    // The layer and the general's record; false (logged with the dialog's name) for a general without one.
    bool initForGeneral(int generalId, int touchPriority, const char* dialogName);
    // The button titled so, acting on this, with its glow hidden until refreshGlow, which it then runs.
    // False when the button cannot be made.
    bool addActionButton(const char* title, gx::GxControlSelector action);

    int m_touchPriority = 0;
    int m_generalId = 0;
    const GeneralInfo* m_info = nullptr;
    gx::extension::GxControlButton* m_button = nullptr;
    gx::GxSprite* m_glow = nullptr;
};
