#pragma once

#include <string>

#include "Classes/base/ConfigSingleton.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "tests/support/GxPooledTest.h"
#include "tests/support/GxTempDir.h"

// Configuration readers over a resource root of the test's own, where a test writes the files it reads;
// or over tests/fixtures/config/ after useFixtures(), the sample pack after useSamplePack(), or any folder
// after useRoot().
class ConfigFilesTest : public gx::test::GxPooledTest {
protected:
    void SetUp() override { useRoot(m_root.path()); }

    void TearDown() override {
        destroyAllConfigSingletons();
        gx::GxFileUtils::purgeFileUtils();
        gx::GxResourceRoot::setPath("");
        GxPooledTest::TearDown();
    }

    void write(const std::string& name, const std::string& bytes) const { m_root.write(name, bytes); }
    // A table file whose root holds the given row elements.
    void writeRows(const std::string& name, const std::string& rows) const {
        write(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>\n" + rows + "\n</table>\n");
    }
    void useFixtures() { useRoot(std::string(GX_FIXTURES_DIR) + "/config/"); }
    // res/ with the search paths of its tables and single pictures.
    void useSamplePack() {
        useRoot(std::string(GX_RES_DIR) + "/");
        gx::GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Uncompressed/"});
    }

    // The tables and settings read before belong to another root (a game test's page switches load them).
    static void useRoot(const std::string& path) {
        gx::GxResourceRoot::setPath(path);
        gx::GxFileUtils::purgeFileUtils();
        destroyAllConfigSingletons();
    }

private:
    gx::test::GxTempDir m_root;
};
