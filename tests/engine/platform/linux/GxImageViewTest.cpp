/*
 * Draws image views over a running director's window and reads single pixels back to see which
 * views reached the screen. Each drawing test writes small PNGs to a temporary folder, loads them
 * as textures, hangs views on the shared EAGL view and calls drawFrame(), which leaves the sampled
 * colours and the viewport in members for the test to compare. View frames count y down from the
 * window's top, while the sampled rows count up from its bottom. The other tests cover images that
 * do not load and the order of a web view's callbacks.
 */
#include "engine/platform/linux/GxImageView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/platform/linux/GxPngWriter.h"
#include "engine/platform/linux/GxWebView.h"
#include "engine/textures/GxTexture2D.h"
#include "tests/support/GxDirectorFixture.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {
namespace {

constexpr gxColor4B kRed{255, 0, 0, 255};
constexpr gxColor4B kBlue{0, 0, 255, 255};

// A director drawing an empty scene on a 64 x 32 design, shown whole: the picture is the middle half of
// the 64 x 64 window, rows 16 to 47, and views may lie over the bars above and below it.
class GxImageViewTest : public GxDirectorFixture {
protected:
    void SetUp() override {
        GxDirectorFixture::SetUp();
        attachView()->setDesignResolutionSize(64.0f, 32.0f, kResolutionShowAll);
        director()->runWithScene(GxScene::create());
    }
    // Views leave the window before the textures they show are released, and the base fixture goes
    // last. A view that a test has already taken off is asked to leave a second time here.
    void TearDown() override {
        for (const std::shared_ptr<GxView>& view : m_views) {
            view->removeFromSuperview();
        }
        m_views.clear();
        for (GxTexture2D* texture : m_textures) {
            texture->release();
        }
        GxDirectorFixture::TearDown();
    }

    GxTexture2D* solidImage(const char* name, gxColor4B colour) {
        // Four pixels fill the 2 x 2 picture. They are passed on as raw bytes from the first one's
        // red, which needs gxColor4B to be four packed bytes in the order r, g, b, a.
        const std::vector<gxColor4B> pixels(4, colour);
        const std::string path = m_temp.path() + name;
        EXPECT_TRUE(writePng(path, 2, 2, &pixels[0].r, false));
        GxTexture2D* texture = GxImageView::loadImage(path.c_str());
        // A null result goes back to the test but is not kept, because TearDown() calls release()
        // on each kept texture.
        if (texture) {
            m_textures.push_back(texture);
        }
        return texture;
    }

    std::shared_ptr<GxImageView> addImageView(GxTexture2D* texture, const GxRect& frame) {
        auto view = std::make_shared<GxImageView>(texture, frame);
        gxTestEAGLView()->addSubview(view);
        m_views.push_back(view);
        return view;
    }

    // The frame as presented: read in the frame observer, just before the swap.
    void drawFrame() {
        gxTestEAGLView()->setFrameObserver([this] {
            // Row 60 lies in the top bar (48 to 63), row 32 in the picture and row 3 in the bottom
            // bar (0 to 15).
            m_top = readPixel(32, 60);
            m_middle = readPixel(32, 32);
            m_bottom = readPixel(32, 3);
            glGetIntegerv(GL_VIEWPORT, m_viewport);
        });
        refresh(2);
    }

    GxTempDir m_temp;
    std::vector<std::shared_ptr<GxView>> m_views;
    std::vector<GxTexture2D*> m_textures;
    gxColor4B m_top{};
    gxColor4B m_middle{};
    gxColor4B m_bottom{};
    GLint m_viewport[4] = {};
};

bool same(gxColor4B a, gxColor4B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(GxImageViewTest, DrawsOverTheBarsOutsideThePicturesViewport) {
    // y 0 to 16 from the top is rows 48 to 63 from the bottom, which takes in the sample at row
    // 60.
    addImageView(solidImage("red.png", kRed), GxRect(0.0f, 0.0f, 64.0f, 16.0f));
    addImageView(solidImage("blue.png", kBlue), GxRect(0.0f, 48.0f, 64.0f, 16.0f));
    drawFrame();
    EXPECT_TRUE(same(m_top, kRed)) << "window points run down from the top edge";
    EXPECT_TRUE(same(m_bottom, kBlue));
    EXPECT_FALSE(same(m_middle, kRed) || same(m_middle, kBlue));
    EXPECT_EQ(m_viewport[1], 16) << "the picture's viewport is back for the next frame";
    EXPECT_EQ(m_viewport[3], 32);
}

TEST_F(GxImageViewTest, HiddenRemovedAndEmptyViewsDrawNothing) {
    std::shared_ptr<GxImageView> hidden = addImageView(solidImage("red.png", kRed), GxRect(0, 0, 64, 16));
    hidden->setHidden(true);
    std::shared_ptr<GxImageView> removed = addImageView(solidImage("blue.png", kBlue), GxRect(0, 48, 64, 16));
    removed->removeFromSuperview();
    EXPECT_EQ(removed->getSuperview(), nullptr);
    // Covers the whole window but has no texture. It still counts as a subview, as does the hidden
    // one, hence the two at the end.
    addImageView(nullptr, GxRect(0, 0, 64, 64));
    drawFrame();
    EXPECT_FALSE(same(m_top, kRed));
    EXPECT_FALSE(same(m_bottom, kBlue));
    EXPECT_EQ(gxTestEAGLView()->getSubviews().size(), 2u);
}

TEST_F(GxImageViewTest, AnImageThatCannotBeReadGivesNoTexture) {
    EXPECT_EQ(GxImageView::loadImage((m_temp.path() + "absent.png").c_str()), nullptr);
    const std::string text = m_temp.write("text.png", "not a picture");
    EXPECT_EQ(GxImageView::loadImage(text.c_str()), nullptr);
}

class RecordingWebDelegate : public GxWebViewDelegate {
public:
    void webViewDidStartLoad(GxWebView*) override { events.push_back("start"); }
    void webViewDidFinishLoad(GxWebView*) override { events.push_back("finish"); }
    void webViewDidFailLoadWithError(GxWebView*, int code) override {
        events.push_back("fail " + std::to_string(code));
    }
    std::vector<std::string> events;
};

TEST(GxWebViewTest, ALoadFailsAsUnsupportedAndTheViewStaysTransparent) {
    GxWebView view(GxRect(0, 0, 10, 10));
    RecordingWebDelegate delegate;
    view.setDelegate(&delegate);
    view.loadRequest("http://example.invalid/page?token=secret");
    // Checked right after the call, with no frame drawn in between, so both callbacks have to come
    // from inside loadRequest().
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"start", "fail -1"}));
    EXPECT_FALSE(view.isUserInteractionEnabled());
}

}  // namespace
}  // namespace gx::test
