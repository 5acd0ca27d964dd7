/*
 * Checks how a 960x640 picture is fitted to a screen and where the two border images go beside it.
 * Each table row gives the window's bounds in points and a content scale, and the one
 * parameterized test builds a Letterbox from them and compares its image name, picture scale, bar
 * thickness and both frames. Bars are measured in pixels but frames in points, so expected frames
 * are pixel values divided by the content scale.
 */
#include "app/Letterbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

struct LetterboxCase {
    const char* screen;
    gx::GxSize bounds;  // points, as the window reports them
    float contentScale;
    const char* image;  // null: no bars
    // The smaller of the two screen-to-picture ratios, so the whole picture fits.
    float pictureScale;
    // Thickness of one bar, not of both together.
    float barPixels;
    gx::GxSize imageSize;  // the border image, in pixels
    gx::GxRect first;      // the image views, in points
    gx::GxRect second;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LetterboxCase.
void PrintTo(const LetterboxCase& c, std::ostream* os) {
    *os << c.screen;
}

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

void expectRect(const gx::GxRect& actual, const gx::GxRect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.01f);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.01f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.01f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.01f);
}

TEST_P(LetterboxTest, PlacesTheBordersBesideThePicture) {
    const LetterboxCase& c = GetParam();
    const Letterbox letterbox(c.bounds, c.contentScale);
    if (!c.image) {
        EXPECT_EQ(letterbox.getImageName(), nullptr);
    } else {
        // A null name ends this case here, before the frames are compared.
        ASSERT_NE(letterbox.getImageName(), nullptr);
        EXPECT_STREQ(letterbox.getImageName(), c.image);
    }
    EXPECT_NEAR(letterbox.getPictureScale(), c.pictureScale, 0.0001f);
    EXPECT_NEAR(letterbox.getBarPixels(), c.barPixels, 0.01f);
    // Without bars both frames must be zero rectangles, even though a real image size is passed.
    const std::array<gx::GxRect, 2> frames = letterbox.getBarFrames(c.imageSize);
    expectRect(frames[0], c.first);
    expectRect(frames[1], c.second);
}

constexpr float k43 = 2048.0f / 960.0f;                      // 2.1333
constexpr float kTallBar = (1536.0f - 640.0f * k43) / 2.0f;  // 85.33

// sx = 2.1333 < sy = 2.4: bars 85.33 pixels high above and below, whichever way round the bounds come.
LetterboxCase tallScreen(const char* screen, gx::GxSize bounds) {
    // The 960x240 image becomes 1024x256 points. The first view starts at -213.33, so its inner
    // edge lies at 42.67 points, which is 85.33 pixels, and the surplus falls off screen.
    return LetterboxCase{screen,
                         bounds,
                         2.0f,
                         "height_border.png",
                         k43,
                         kTallBar,
                         {960, 240},
                         {0.0f, (kTallBar - k43 * 240.0f) / 2.0f, 1024.0f, k43 * 120.0f},
                         {0.0f, (1536.0f - kTallBar) / 2.0f, 1024.0f, k43 * 120.0f}};
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LetterboxTest,
    ::testing::Values(
        LetterboxCase{"960x640 is 3:2", {960, 640}, 1.0f, nullptr, 1.0f, 0.0f, {240, 640}, {}, {}},
        // sx = 1.1833 > sy = 1: bars 88 pixels wide left and right; the right view starts at 524 points.
        LetterboxCase{"1136x640 at scale 2",
                      {568, 320},
                      2.0f,
                      "width_border.png",
                      1.0f,
                      88.0f,
                      {240, 640},
                      {(88.0f - 240.0f) / 2.0f, 0.0f, 120.0f, 320.0f},
                      {524.0f, 0.0f, 120.0f, 320.0f}},
        tallScreen("2048x1536 at scale 2", {1024, 768}),
        tallScreen("2048x1536 reported in portrait", {768, 1024}),
        LetterboxCase{"1136x640 without its border image",
                      {1136, 640},
                      1.0f,
                      "width_border.png",
                      1.0f,
                      88.0f,
                      {0, 0},
                      {88.0f, 0.0f, 0.0f, 0.0f},
                      {1048.0f, 0.0f, 0.0f, 0.0f}}));

}  // namespace
