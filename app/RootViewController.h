#pragma once

#include <memory>
#include <vector>

#include "app/PPLoginController.h"

namespace gx {
class EAGLView;
}

// The orientations the platform asks about, and the mask of the two landscape ones.
enum UIInterfaceOrientation : int {
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeRight = 3,
    UIInterfaceOrientationLandscapeLeft = 4,
};
constexpr int UIInterfaceOrientationMaskLandscape =
    (1 << UIInterfaceOrientationLandscapeRight) | (1 << UIInterfaceOrientationLandscapeLeft);

// The window's root view controller: its view is the GL view, and it keeps the game in landscape.
class RootViewController {
public:
    // The game's own window, which goes with the controller.
    void setView(std::unique_ptr<gx::EAGLView> view);
    // A view someone else owns and keeps open (the test harness's).
    void setBorrowedView(gx::EAGLView* view);
    gx::EAGLView* getView() const { return m_view; }

    // Only the two landscape orientations: a portrait device leaves the picture as it is.
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const;
    int supportedInterfaceOrientations() const { return UIInterfaceOrientationMaskLandscape; }
    bool shouldAutorotate() const { return true; }

    // Keeps a store login controller for the rest of the run, as the platform's child view controllers
    // stay with their parent.
    void addChildViewController(std::unique_ptr<PPLoginController> controller);
    const std::vector<std::unique_ptr<PPLoginController>>& getChildViewControllers() const {
        return m_children;
    }

private:
    std::unique_ptr<gx::EAGLView> m_ownedView;
    gx::EAGLView* m_view = nullptr;
    std::vector<std::unique_ptr<PPLoginController>> m_children;
};
