/*
 * Lays a web view over the GL view and ties it to the component's lifetime: initWithFrame
 * registers the component as delegate through a raw pointer, and the destructor withdraws it.
 */
#include "Classes/net/WebViewImplIOS.h"

#include "engine/platform/linux/EAGLView.h"

std::unique_ptr<WebViewImplIOS> WebViewImplIOS::initWithFrame(const gx::GxRect& frame) {
    gx::EAGLView* glView = gx::EAGLView::sharedEGLView();
    if (!glView) {
        return nullptr;
    }
    std::unique_ptr<WebViewImplIOS> component(new WebViewImplIOS());
    component->m_webview = std::make_shared<gx::GxWebView>(frame);
    component->m_webview->setDelegate(component.get());
    component->m_webview->setOpaque(false);
    glView->addSubview(component->m_webview);
    return component;
}

WebViewImplIOS::~WebViewImplIOS() {
    if (m_webview) {
        // Cleared first, so that a web view still held elsewhere keeps no pointer to a destroyed
        // delegate.
        m_webview->setDelegate(nullptr);
        m_webview->removeFromSuperview();
    }
}

void WebViewImplIOS::webViewDidFinishLoad(gx::GxWebView* webView) {
    webView->setUserInteractionEnabled(true);
}
