/*
 * Creates a web view over the GL view and checks how it is attached, when it takes touches and
 * that it leaves with its owner. The finished load is simulated by calling the callback directly.
 */
#include "Classes/net/WebViewImplIOS.h"

#include <gtest/gtest.h>

#include "engine/platform/linux/EAGLView.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

using WebViewImplIOSTest = GxDirectorFixture;

TEST_F(WebViewImplIOSTest, LaysATransparentWebViewOnTheGLViewForItsLifetime) {
    // Counted before the page exists, so subviews that were already there do not disturb the
    // comparison at the end.
    const std::size_t before = gxTestEAGLView()->getSubviews().size();
    std::unique_ptr<WebViewImplIOS> page = WebViewImplIOS::initWithFrame(GxRect(10, 20, 300, 200));
    ASSERT_NE(page, nullptr);
    GxWebView* webView = page->getWebview();
    EXPECT_EQ(webView->getSuperview(), gxTestEAGLView());
    EXPECT_FALSE(webView->isOpaque());
    EXPECT_TRUE(webView->getFrame().equals(GxRect(10, 20, 300, 200)));

    // The .invalid domain is reserved and never resolves, so the load fails on any machine.
    webView->loadRequest("http://example.invalid/notice");
    EXPECT_EQ(webView->getSuperview(), gxTestEAGLView()) << "a failed load leaves it on screen, empty";
    EXPECT_FALSE(webView->isUserInteractionEnabled());

    // From here the check goes through the GL view's list, because webView must not be used once
    // its owner is gone.
    page.reset();
    EXPECT_EQ(gxTestEAGLView()->getSubviews().size(), before) << "released: off the GL view at once";
}

TEST_F(WebViewImplIOSTest, AFinishedLoadTakesTouches) {
    std::unique_ptr<WebViewImplIOS> page = WebViewImplIOS::initWithFrame(GxRect(0, 0, 10, 10));
    ASSERT_NE(page, nullptr);
    page->webViewDidFinishLoad(page->getWebview());
    EXPECT_TRUE(page->getWebview()->isUserInteractionEnabled());
}

}  // namespace
}  // namespace gx::test
