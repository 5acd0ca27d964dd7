/*
 * Keeps the GL view, owned or borrowed, and the login controllers; m_view is what callers get in
 * both cases.
 */
#include "app/RootViewController.h"

#include "engine/platform/linux/EAGLView.h"

void RootViewController::setView(std::unique_ptr<gx::EAGLView> view) {
    m_ownedView = std::move(view);
    m_view = m_ownedView.get();
}

void RootViewController::setBorrowedView(gx::EAGLView* view) {
    // Destroys a view owned before; the borrowed one must outlive its use here.
    m_ownedView.reset();
    m_view = view;
}

bool RootViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    return orientation == UIInterfaceOrientationLandscapeRight ||
           orientation == UIInterfaceOrientationLandscapeLeft;
}

void RootViewController::addChildViewController(std::unique_ptr<PPLoginController> controller) {
    m_children.push_back(std::move(controller));
}
