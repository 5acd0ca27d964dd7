/*
 * Creates two touch handler entries with opposite settings, so that a mixed-up or shared field
 * shows, and checks that their ids follow each other.
 */
#include "engine/services/GxTouchScriptHandlerEntry.h"

#include <gtest/gtest.h>

#include "engine/services/GxScriptEngineManager.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

using GxTouchScriptHandlerEntryTest = GxPooledTest;

TEST_F(GxTouchScriptHandlerEntryTest, KeepsItsFieldsUnderConsecutiveIds) {
    GxTouchScriptHandlerEntry* first = GxTouchScriptHandlerEntry::create(7, true, -128, false);
    GxTouchScriptHandlerEntry* second = GxTouchScriptHandlerEntry::create(0, false, 5, true);
    EXPECT_GE(first->getEntryId(), 1);
    // Only the step between the ids is fixed, because the first one may depend on how many entries
    // the process has created before.
    EXPECT_EQ(second->getEntryId(), first->getEntryId() + 1);
    EXPECT_EQ(first->getHandler(), 7);
    EXPECT_TRUE(first->isMultiTouches());
    EXPECT_EQ(first->getPriority(), -128);
    EXPECT_FALSE(first->getSwallowsTouches());
    EXPECT_FALSE(second->isMultiTouches());
    EXPECT_EQ(second->getPriority(), 5);
    EXPECT_TRUE(second->getSwallowsTouches());
    // No script engine is bound, so dropping an entry with a handler asks nobody.
    EXPECT_EQ(GxScriptEngineManager::sharedManager()->getScriptEngine(), nullptr);
}

}  // namespace
}  // namespace gx::test
