#pragma once

#include <string>

#include "engine/platform/linux/GxView.h"

namespace gx {

class GxWebView;

// What a web view tells about its loads.
class GxWebViewDelegate {
public:
    virtual ~GxWebViewDelegate() = default;
    virtual void webViewDidStartLoad(GxWebView* webView) {}
    virtual void webViewDidFinishLoad(GxWebView* webView) {}
    virtual void webViewDidFailLoadWithError(GxWebView* webView, int errorCode) {}
};

// The platform's web view. This platform has no browser engine: the view is transparent, and a load
// logs a line and fails with kErrorUnsupported.
class GxWebView : public GxView {
public:
    static constexpr int kErrorUnsupported = -1;

    using GxView::GxView;

    // Not owned; null stops the reports.
    void setDelegate(GxWebViewDelegate* delegate) { m_delegate = delegate; }
    GxWebViewDelegate* getDelegate() const { return m_delegate; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    bool isOpaque() const { return m_opaque; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }

    void loadRequest(const std::string& url);

private:
    GxWebViewDelegate* m_delegate = nullptr;
    bool m_opaque = true;
    bool m_userInteractionEnabled = false;
};

}  // namespace gx
