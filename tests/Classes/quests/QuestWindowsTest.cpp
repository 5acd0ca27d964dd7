/*
 * Checks that the tasks window's factory yields a placeholder window that carries its title, the
 * priority it was given and its null arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/quests/CLayerTask.h"
#include "Classes/shell/CWindow.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

class QuestWindowsTest : public GameFixture {};

// The tasks window stands in as titled windows behind their factories.
TEST_F(QuestWindowsTest, EachFactoryMakesItsTitledWindow) {
    struct Case {
        WindowFactory factory;
        const char* title;
    };
    for (const Case& c : {Case{&CLayerTask::create, "任务"}}) {
        auto* window = dynamic_cast<PlaceholderWindow*>(c.factory(nullptr, -100000));
        // The assertion ends the test on a failed cast, since the reads below dereference the
        // window.
        ASSERT_NE(window, nullptr) << c.title;
        EXPECT_EQ(window->getTitle(), c.title);
        EXPECT_EQ(window->getGivenPriority(), -100000);
        EXPECT_EQ(window->getArgs(), nullptr);
    }
}

}  // namespace
}  // namespace gx::test
