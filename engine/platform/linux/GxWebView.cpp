#include "engine/platform/linux/GxWebView.h"

#include "engine/base/GxLog.h"

namespace gx {

// The address stays out of the log: a page's query can carry a player's token.
void GxWebView::loadRequest(const std::string& url) {
    GxLog("GxWebView: web pages cannot be shown on this platform");
    if (m_delegate) {
        m_delegate->webViewDidStartLoad(this);
    }
    if (m_delegate) {
        m_delegate->webViewDidFailLoadWithError(this, kErrorUnsupported);
    }
}

}  // namespace gx
