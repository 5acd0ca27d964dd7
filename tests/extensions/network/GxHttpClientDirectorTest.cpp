/*
 * Checks that the HTTP client puts its tick on the director's scheduler when no other scheduler
 * has been installed.
 */
#include <gtest/gtest.h>

#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "extensions/network/GxHttpClient.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

using extension::GxHttpClient;

class GxHttpClientDirectorTest : public GxDirectorFixture {
protected:
    void TearDown() override {
        // The client goes first, because its tick is registered on the scheduler of the director
        // that the base class then tears down.
        GxHttpClient::destroyInstance();
        GxDirectorFixture::TearDown();
    }
};

TEST_F(GxHttpClientDirectorTest, WithoutAnInstalledSchedulerTheTickRunsOnTheDirectors) {
    GxHttpClient::setScheduler(nullptr);
    GxHttpClient* client = GxHttpClient::getInstance();
    ASSERT_NE(client, nullptr);
    // Scheduled there and paused until something is outstanding.
    EXPECT_TRUE(director()->getScheduler()->isTargetPaused(client));
}

}  // namespace
}  // namespace gx::test
