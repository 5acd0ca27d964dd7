#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
class GxLabelTTF;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// The widgets dialogs share. A stand-in until the common controls are built: only the standard text
// button, drawing its backgrounds and title and running its action on a release inside.
namespace CommonControls {

// The standard three-state text button of dialogs, centred on the layer's origin. Main thread only.
class ButtonNormal : public gx::GxLayer {
public:
    // skin 0 draws the standard backgrounds; the inner button takes touchPriority - 1.
    static ButtonNormal* create(const std::string& title, gx::GxCallFunc* onClick, float width, float height,
                                int skin, int touchPriority, int fontSize);
    bool initWithTitle(const std::string& title, gx::GxCallFunc* onClick, float width, float height, int skin,
                       int touchPriority, int fontSize);
    ~ButtonNormal() override;

    // The action goes: a button that has left the scene does nothing on a click.
    void onExit() override;
    void onButtonClick(gx::GxObject* sender, unsigned int event);

    gx::extension::GxControlButton* getButton() const { return m_button; }
    gx::GxLabelTTF* getTitle() const { return m_title; }

private:
    gx::GxCallFunc* m_clickAction = nullptr;
    gx::extension::GxControlButton* m_button = nullptr;
    gx::GxLabelTTF* m_title = nullptr;
};

}  // namespace CommonControls
