/*
 * Checks that GxDeferredReleases holds back releases while a Scope is open and carries them out
 * when the outermost one ends. Probes count their destruction, so the counter shows the moment at
 * which a release takes effect. The second test makes a destructor open a span and release more
 * objects while the waiting ones are being released.
 */
#include "engine/base/GxDeferredReleases.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/GxProbe.h"

namespace gx::test {
namespace {

// Runs a function from its destructor, the way a node's destroy callback reaches back into a table.
class Calling : public GxObject {
public:
    explicit Calling(std::function<void()> onDestroy) : m_onDestroy(std::move(onDestroy)) {}
    // The callback runs while the member is still alive. Whatever it captured by reference must
    // outlive this object.
    ~Calling() override { m_onDestroy(); }

private:
    std::function<void()> m_onDestroy;
};

TEST(GxDeferredReleasesTest, ReleasesWaitForTheOutermostSpan) {
    GxDeferredReleases releases(2);
    int destroyed = 0;
    releases.release(new GxProbe(&destroyed));
    EXPECT_EQ(destroyed, 1) << "no span: at once";
    {
        GxDeferredReleases::Scope outer(releases);
        {
            // Closing the inner span releases nothing, because the outer one is still open.
            GxDeferredReleases::Scope inner(releases);
            releases.release(new GxProbe(&destroyed));
        }
        EXPECT_EQ(destroyed, 1);
        releases.release(new GxProbe(&destroyed));
        releases.release(new GxProbe(&destroyed));
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 4);
}

TEST(GxDeferredReleasesTest, WhatADestructorReleasesGoesInTheSameEnd) {
    GxDeferredReleases releases(1);
    int destroyed = 0;
    {
        GxDeferredReleases::Scope span(releases);
        // The two probes are queued only once the outer span is already ending, and must still be
        // gone when its block closes.
        releases.release(new Calling([&] {
            GxDeferredReleases::Scope nested(releases);
            releases.release(new GxProbe(&destroyed));
            releases.release(new GxProbe(&destroyed));
        }));
    }
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
}  // namespace gx::test
