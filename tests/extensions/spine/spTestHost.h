#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"
#include "engine/textures/GxTexture2D.h"
#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spHooks.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkeletonJson.h"
#include "tests/support/GxTempDir.h"

namespace spine::test {

// The host side of the runtime for tests: files come from tests/fixtures/spine/ unless a test put text
// under that name; each page gets an unloaded texture object (no GL) and the size the test chose
// (default: unit.png 256 x 128, effects.png 64 x 64; none, 0 x 0, for anything else or a width of 0), or
// a real GL texture of the texels a test gave for it. Every texture hook call is recorded, from any
// thread.
class spTestHost {
public:
    struct TextureCall {
        std::string path;
        int threaded = 0;
        std::thread::id thread;
    };

    spTestHost() {
        m_sizes["unit.png"] = {256, 128};
        m_sizes["effects.png"] = {64, 64};
    }

    void putFile(const std::string& name, const std::string& text) { m_files[name] = text; }
    void setPageSize(const std::string& path, int width, int height) { m_sizes[path] = {width, height}; }
    // The page gets a GL texture of these texels (rows from the top of the page, sampled nearest): GL
    // tests only.
    void setPageTexels(const std::string& path, int width, int height, std::vector<gx::gxColor4B> texels) {
        setPageSize(path, width, height);
        m_texels[path] = std::move(texels);
    }

    spHooks hooks() {
        spHooks hooks;
        hooks.readFile = [this](const char* path, unsigned long* length) { return readFile(path, length); };
        hooks.createTexture = [this](spAtlasPage* page, const char* path, int threaded) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_created.push_back({path, threaded, std::this_thread::get_id()});
            const auto size = m_sizes.find(path);
            if (size != m_sizes.end() && size->second.first > 0) {
                const auto [width, height] = size->second;
                page->rendererObject = new gx::GxTexture2D();
                page->width = width;
                page->height = height;
                const auto texels = m_texels.find(path);
                if (texels != m_texels.end()) {
                    page->rendererObject->initWithData(texels->second.data(),
                                                       gx::kGxTexture2DPixelFormatRGBA8888, width, height,
                                                       gx::GxSize(width, height));
                    page->rendererObject->setAliasTexParameters();
                }
            }
        };
        hooks.disposeTexture = [this](spAtlasPage* page) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_disposed.push_back(page->name);
            page->rendererObject->release();
            page->rendererObject = nullptr;
        };
        return hooks;
    }

    std::vector<TextureCall> created() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_created;
    }
    std::vector<std::string> disposed() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_disposed;
    }

    // The fixture atlas with its default page sizes.
    std::unique_ptr<spAtlas> unitAtlas() { return spAtlas::createFromFile("unit.atlas", 0, hooks()); }

    // The atlas and the skeleton data read against it; false, with the reason among the test's failures,
    // when either cannot be read.
    bool read(const std::string& atlasFile, const std::string& skeletonFile, std::unique_ptr<spAtlas>* atlas,
              std::unique_ptr<spSkeletonData>* data) {
        *atlas = spAtlas::createFromFile(atlasFile, 0, hooks());
        if (!*atlas) {
            ADD_FAILURE() << atlasFile << " cannot be read";
            return false;
        }
        spSkeletonJson json(**atlas);
        *data = json.readSkeletonDataFile(skeletonFile);
        if (!*data) {
            ADD_FAILURE() << json.getError();
        }
        return *data != nullptr;
    }

private:
    unsigned char* readFile(const char* path, unsigned long* length) {
        const auto put = m_files.find(path);
        const std::string text = put != m_files.end()
                                     ? put->second
                                     : gx::test::gxReadFile(std::string(GX_FIXTURES_DIR) + "/spine/" + path);
        if (put == m_files.end() && text.empty()) {
            *length = 0;
            return nullptr;
        }
        auto* bytes = new unsigned char[text.size() + 1];
        std::memcpy(bytes, text.data(), text.size());
        bytes[text.size()] = 0;
        *length = text.size();
        return bytes;
    }

    std::map<std::string, std::string> m_files;
    std::map<std::string, std::pair<int, int>> m_sizes;
    std::map<std::string, std::vector<gx::gxColor4B>> m_texels;
    std::mutex m_mutex;
    std::vector<TextureCall> m_created;
    std::vector<std::string> m_disposed;
};

}  // namespace spine::test
