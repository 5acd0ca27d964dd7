/*
 * Runs real scenes on the GL test window and checks what FrameCapture counts and saves. The view's
 * frame observer passes each drawn frame to the capture; the run loop, or a fixed number of
 * refreshes, supplies the frames. The saved PNG is then read back and its size and pixels compared
 * with what the scene draws. The observer has to be set before the first frame, or the count falls
 * short.
 */
#include "app/FrameCapture.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxRunLoop.h"
#include "tests/support/GxDirectorFixture.h"
#include "tests/support/GxPngFile.h"
#include "tests/support/GxTempDir.h"

namespace {

using gx::test::gxTestEAGLView;
using gx::test::kGxGLTestHeight;
using gx::test::kGxGLTestWidth;

class FrameCaptureTest : public gx::test::GxDirectorFixture {
protected:
    // The observer holds a reference, so the capture must outlive every frame the view draws.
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
    // Returns only because the capture ends the director after its third frame; with no such end
    // the test would hang here.
    gx::GxRunLoop::mainRunLoop()->run();
    forgetDirector();
    EXPECT_EQ(capture.framesDrawn(), 3) << "the tick after the third frame purges the director";

    gx::test::GxTempDir dir;
    const std::string path = dir.path() + "frame.png";
    ASSERT_TRUE(capture.writePng(path));
    gx::test::GxPngFile file;
    ASSERT_TRUE(gx::test::gxReadPng(path, &file));
    EXPECT_EQ(file.width, kGxGLTestWidth);
    EXPECT_EQ(file.height, kGxGLTestHeight);
    EXPECT_EQ(std::vector<std::uint8_t>(file.rgba.begin(), file.rgba.begin() + 4),
              (std::vector<std::uint8_t>{0, 0, 0, 255}))
        << "the empty scene's clear colour";
}

// The window ignores the frame's alpha, which blending leaves below 255 under a half-transparent layer.
TEST_F(FrameCaptureTest, AScreenshotIsOpaqueWithTheColoursTheWindowShows) {
    attachView();
    gx::GxScene* scene = gx::GxScene::create();
    scene->addChild(gx::GxLayerColor::create(gx::gxColor4B{255, 0, 0, 128}));
    director()->runWithScene(scene);
    FrameCapture capture(2, true);
    watch(capture);
    gx::GxRunLoop::mainRunLoop()->run();
    forgetDirector();

    gx::test::GxTempDir dir;
    const std::string path = dir.path() + "dimmed.png";
    ASSERT_TRUE(capture.writePng(path));
    gx::test::GxPngFile file;
    ASSERT_TRUE(gx::test::gxReadPng(path, &file));
    // Guards the indexing below: four bytes per pixel, rows without padding.
    ASSERT_EQ(file.rgba.size(), static_cast<size_t>(kGxGLTestWidth) * kGxGLTestHeight * 4);
    size_t translucent = 0;
    // Alpha is the fourth byte of each RGBA pixel, so the walk visits 3, 7, 11 and so on.
    for (size_t i = 3; i < file.rgba.size(); i += 4) {
        translucent += file.rgba[i] != 255 ? 1 : 0;
    }
    EXPECT_EQ(translucent, 0u);
    // Half of the red over the black clear colour.
    EXPECT_NEAR(file.rgba[0], 128, 2);
    EXPECT_EQ(file.rgba[1], 0);
    EXPECT_EQ(file.rgba[2], 0);
}

TEST_F(FrameCaptureTest, KeepsNoFrameUnlessAsked) {
    attachView();
    director()->runWithScene(gx::GxScene::create());
    FrameCapture capture(0, false);
    watch(capture);
    // Frames are stepped by hand, since this capture does not end the director.
    refresh(3);
    EXPECT_EQ(capture.framesDrawn(), 3);
    gx::test::GxTempDir dir;
    EXPECT_FALSE(capture.writePng(dir.path() + "frame.png"));
}

}  // namespace
