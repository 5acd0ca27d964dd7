#pragma once

#include <filesystem>
#include <string>

#include "engine/labels/GxBMFontConfiguration.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {

// The sprite fixture with the bitmap fonts of tests/fixtures/fonts (see scripts/font-fixtures.py) copied
// into "fonts/" of the test's resource folder, beside the sprite fixtures, and an empty font cache.
class GxFontFixture : public GxSpriteFixture {
protected:
    void SetUp() override {
        GxSpriteFixture::SetUp();
        std::filesystem::copy(std::string(GX_FIXTURES_DIR) + "/fonts", m_temp.path() + "fonts",
                              std::filesystem::copy_options::recursive);
        FNTConfigRemoveCache();
    }

    void TearDown() override {
        FNTConfigRemoveCache();
        GxSpriteFixture::TearDown();
    }
};

}  // namespace gx::test
