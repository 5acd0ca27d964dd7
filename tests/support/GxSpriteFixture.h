#pragma once

#include <filesystem>
#include <string>

#include "engine/GxDirector.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/support/GxTextureCacheFixture.h"

namespace gx::test {

// The sheets and textures of tests/fixtures/sprites (see scripts/sprite-fixtures.py), copied into the
// test's own resource folder so a test may add or remove files; a fresh sprite-frame cache, and a 2D
// projection in which one point is one pixel of the 64 x 64 frame.
class GxSpriteFixture : public GxTextureCacheFixture {
protected:
    void SetUp() override {
        GxTextureCacheFixture::SetUp();
        std::filesystem::copy(std::string(GX_FIXTURES_DIR) + "/sprites", m_temp.path(),
                              std::filesystem::copy_options::recursive);
        GxSpriteFrameCache::purgeSharedSpriteFrameCache();
        director()->setProjection(kGxDirectorProjection2D);
    }

    GxSpriteFrameCache* frames() const { return GxSpriteFrameCache::sharedSpriteFrameCache(); }
};

}  // namespace gx::test
