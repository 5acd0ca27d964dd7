#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/base/GxRetainRef.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxPngWriter.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureCache.h"
#include "engine/textures/GxTextureSupport.h"
#include "tests/support/GxCompressedFiles.h"
#include "tests/support/GxDirectorFixture.h"
#include "tests/support/GxTempDir.h"
#include "tests/support/GxTextureDraw.h"
#include "tests/support/GxTextureFiles.h"

namespace gx {

// The texture cache lets its tests wait for the loader thread: the only way to know that decoded images
// are waiting for the main thread before stepping frames.
struct GxTextureCacheLoaderProbe {
    static bool waitForLoadedResults(GxTextureCache* cache, size_t count, std::chrono::milliseconds timeout) {
        return cache->waitForLoadedResults(count, timeout);
    }
    // The asynchronous loads handed to the loader and not yet delivered.
    static size_t pendingLoads(GxTextureCache* cache) { return cache->m_pending.size(); }
};

namespace test {

// What a file written for a texture-cache test holds, whatever its name says.
enum class GxTextureContent {
    kPng,
    kJpeg,
    kPvr,
    kPvrCcz,
    kPvrGzip,
    kPkm,
    kGarbage,
    kWebp,
    kNothing,
};

// Colours of the files written for each content; the JPEG is the 16 x 16 fixture image.
constexpr gxColor4B kGxTestPngColor{255, 0, 0, 255};
constexpr gxColor4B kGxTestPvrColor{0, 0, 255, 255};

// A director over the test view with a fresh texture cache whose files live in a folder of the test's own
// (the resource root), so relative names resolve there. frame() draws one frame on the hand-stepped
// clock and drains the pool, as the display link would.
class GxTextureCacheFixture : public GxDirectorFixture {
protected:
    static constexpr auto kTimeout = std::chrono::seconds(20);

    void SetUp() override {
        GxDirectorFixture::SetUp();
        GxResourceRoot::setPath(m_temp.path());
        GxFileUtils::purgeFileUtils();
        GxTextureCache::purgeSharedTextureCache();
        attachView();
        director()->startAnimation();
    }

    void TearDown() override {
        m_deliveries.clear();
        GxDirectorFixture::TearDown();
        GxFileUtils::purgeFileUtils();
        GxResourceRoot::setPath("");
    }

    GxTextureCache* cache() const { return GxTextureCache::sharedTextureCache(); }

    void frame() {
        m_clock.advance(1.0 / 60.0);
        GxDirector::sharedDirector()->mainLoop();
    }

    // Steps frames until count loads have been delivered in all, at most one frame more than that: a
    // freshly scheduled completion step only starts its timer in its first frame. Call it once the
    // loader has decoded what is to be delivered.
    bool framesUntilDelivered(size_t count) {
        for (size_t i = 0; i <= count && m_deliveries.size() < count; ++i) {
            frame();
        }
        return m_deliveries.size() >= count;
    }

    // Writes name holding content; answers name.
    std::string put(const std::string& name, GxTextureContent content) {
        const std::string path = m_temp.path() + name;
        const std::string pvr = pvrV2File({2, 2, kPVRv2RGBA8888}, rgbaTexels(kGxTestPvrColor, 4));
        switch (content) {
            case GxTextureContent::kPng: {
                const std::vector<gxColor4B> pixels(4, kGxTestPngColor);
                writePng(path, 2, 2, &pixels[0].r, false);
                break;
            }
            case GxTextureContent::kJpeg:
                m_temp.write(name, gxReadFile(std::string(GX_FIXTURES_DIR) + "/images/rgb.jpg"));
                break;
            case GxTextureContent::kPvr:
                m_temp.write(name, pvr);
                break;
            case GxTextureContent::kPvrCcz:
                m_temp.write(name, cczOf(pvr));
                break;
            case GxTextureContent::kPvrGzip:
                gxWriteGzip(path, pvr);
                break;
            case GxTextureContent::kPkm: {
                // The colour file and its required alpha companion.
                const std::string pkm = pkmHeader({4, 4, 4, 4}) + etc1SolidBlock(31, 0, 0);
                m_temp.write(name, pkm);
                m_temp.write(name.substr(0, name.size() - 4) + "_alpha.pkm", pkm);
                break;
            }
            case GxTextureContent::kGarbage:
                m_temp.write(name, std::string(64, 'x'));
                break;
            case GxTextureContent::kWebp:
                m_temp.write(name, std::string("RIFF\x24\0\0\0WEBPVP8 ", 16) + std::string(32, '\0'));
                break;
            case GxTextureContent::kNothing:
                break;
        }
        return name;
    }

    // The centre of the frame after drawing texture over it in clip space.
    gxColor4B drawnColor(GxTexture2D* texture) {
        useClipSpace();
        gxGLBlendFunc(GL_ONE, GL_ZERO);
        drawTexture(texture);
        return readPixel(kGxGLTestWidth / 2, kGxGLTestHeight / 2);
    }

    // One completed asynchronous load as its callback saw it.
    struct Delivery {
        std::string tag;
        unsigned int frame;
        GxRetainRef texture;
        std::thread::id thread;
    };

    GxTextureLoadedCallback recorder(const std::string& tag) {
        return [this, tag](GxTexture2D* texture) {
            m_deliveries.push_back(Delivery{tag, GxDirector::sharedDirector()->getTotalFrames(), texture,
                                            std::this_thread::get_id()});
        };
    }

    GxTexture2D* delivered(size_t index) const {
        return static_cast<GxTexture2D*>(m_deliveries.at(index).texture.get());
    }

    bool waitForLoaded(size_t count) {
        return GxTextureCacheLoaderProbe::waitForLoadedResults(cache(), count, kTimeout);
    }

    GxTempDir m_temp;
    std::vector<Delivery> m_deliveries;
};

}  // namespace test
}  // namespace gx
