#pragma once

#include <string>

#include "engine/files/GxFileUtils.h"
#include "engine/files/GxUserDefault.h"
#include "engine/platform/linux/GxDefaultsFile.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "tests/support/GxPooledTest.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {

// Runs each test against the fixture resources and a writable folder of its own, never the user's home,
// with fresh file utilities and user defaults.
class GxFileSandbox : public GxPooledTest {
protected:
    static std::string resourceRoot() { return std::string(GX_FIXTURES_DIR) + "/files/res/"; }

    void SetUp() override {
        GxResourceRoot::setPath(resourceRoot());
        GxWritableFolder::setPath(m_temp.path() + "writable/");
        GxDefaultsFile::setPath("");
        GxUserDefault::purgeSharedUserDefault();
        GxFileUtils::purgeFileUtils();
    }

    void TearDown() override {
        // The store writes its pending values on purge, so it goes while the folder still exists.
        GxUserDefault::purgeSharedUserDefault();
        GxFileUtils::purgeFileUtils();
        GxPooledTest::TearDown();
    }

    GxFileUtils* fileUtils() const { return GxFileUtils::sharedFileUtils(); }
    // The writable folder, made as the game's first question for it would.
    std::string writable() const { return GxWritableFolder::getPath(); }

    GxTempDir m_temp;
};

}  // namespace gx::test
