#pragma once

#include <memory>

#include "engine/base/GxGeometry.h"
#include "engine/platform/linux/GxWebView.h"

// A web page shown inside the game: a transparent web view laid over the GL view for as long as the
// component lives. Whoever creates it loads the page into its web view. Nothing in the game opens one.
// Main thread only.
class WebViewImplIOS : public gx::GxWebViewDelegate {
public:
    // A web view over frame (window points) on the GL view; null when there is no GL view to lay it on.
    static std::unique_ptr<WebViewImplIOS> initWithFrame(const gx::GxRect& frame);
    // Takes the web view off the GL view at once.
    ~WebViewImplIOS() override;
    WebViewImplIOS(const WebViewImplIOS&) = delete;
    WebViewImplIOS& operator=(const WebViewImplIOS&) = delete;

    gx::GxWebView* getWebview() const { return m_webview.get(); }

    void webViewDidStartLoad(gx::GxWebView* webView) override {}
    // The page takes touches once it has drawn.
    void webViewDidFinishLoad(gx::GxWebView* webView) override;
    // A failed or cancelled load leaves the view as it is: on screen, empty and transparent.
    void webViewDidFailLoadWithError(gx::GxWebView* webView, int errorCode) override {}

private:
    WebViewImplIOS() = default;

    std::shared_ptr<gx::GxWebView> m_webview;
};
