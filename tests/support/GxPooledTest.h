#pragma once

#include <gtest/gtest.h>

#include "engine/base/GxPoolManager.h"

namespace gx::test {

// Drains the autorelease pool after each test, as the end of a frame would, so leaks show.
class GxPooledTest : public ::testing::Test {
protected:
    void TearDown() override { drain(); }
    static void drain() { GxPoolManager::sharedPoolManager()->pop(); }
};

}  // namespace gx::test
