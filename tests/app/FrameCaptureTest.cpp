#include "app/FrameCapture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxRunLoop.h"
#include "tests/support/GxDirectorFixture.h"
#include "tests/support/GxTempDir.h"

namespace {

using gx::test::gxTestEAGLView;
using gx::test::kGxGLTestHeight;
using gx::test::kGxGLTestWidth;

class FrameCaptureTest : public gx::test::GxDirectorFixture {
protected:
    void watch(FrameCapture& capture) {
        gxTestEAGLView()->setFrameObserver(
            [&capture] { capture.frameDrawn(kGxGLTestWidth, kGxGLTestHeight); });
    }
};

TEST_F(FrameCaptureTest, EndsTheDirectorAfterTheLastFrameAndWritesIt) {
    attachView();
    director()->runWithScene(gx::GxScene::create());
    FrameCapture capture(3, true);
    watch(capture);
    gx::GxRunLoop::mainRunLoop()->run();
    forgetDirector();
    EXPECT_EQ(capture.framesDrawn(), 3) << "the tick after the third frame purges the director";

    gx::test::GxTempDir dir;
    const std::string path = dir.path() + "frame.png";
    ASSERT_TRUE(capture.writePng(path));
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, static_cast<png_uint_32>(kGxGLTestWidth));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(kGxGLTestHeight));
    EXPECT_EQ(std::vector<png_byte>(pixels.begin(), pixels.begin() + 4),
              (std::vector<png_byte>{0, 0, 0, 255}))
        << "the empty scene's clear colour";
}

TEST_F(FrameCaptureTest, KeepsNoFrameUnlessAsked) {
    attachView();
    director()->runWithScene(gx::GxScene::create());
    FrameCapture capture(0, false);
    watch(capture);
    refresh(3);
    EXPECT_EQ(capture.framesDrawn(), 3);
    gx::test::GxTempDir dir;
    EXPECT_FALSE(capture.writePng(dir.path() + "frame.png"));
}

}  // namespace
