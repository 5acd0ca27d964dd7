#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "extensions/spine/spHooks.h"

namespace gx {
class GxTexture2D;
}

namespace spine {

// The memory layout a page suggests for its texture; a hint the texture hook may ignore.
enum class spAtlasFormat { Alpha, Intensity, LuminanceAlpha, RGB565, RGBA4444, RGB888, RGBA8888 };

// The GL filters a page asks for; the MipMap kinds ask for mipmaps.
enum class spAtlasFilter {
    Nearest,
    Linear,
    MipMap,
    MipMapNearestNearest,
    MipMapLinearNearest,
    MipMapNearestLinear,
    MipMapLinearLinear,
};

enum class spAtlasWrap { ClampToEdge, Repeat };

// One image of an atlas, with the texture the host's hook made for it.
struct spAtlasPage {
    // The image file, relative to the atlas's folder.
    std::string name;
    spAtlasFormat format = spAtlasFormat::RGBA8888;
    spAtlasFilter minFilter = spAtlasFilter::Nearest;
    spAtlasFilter magFilter = spAtlasFilter::Nearest;
    spAtlasWrap uWrap = spAtlasWrap::ClampToEdge;
    spAtlasWrap vWrap = spAtlasWrap::ClampToEdge;
    // The texture's pixel size as the texture hook set it: 0 x 0 without a texture. Region UVs are
    // taken over this size, not over the size the file declares.
    int width = 0;
    int height = 0;
    // The page's texture, retained by the texture hook and let go of by the release hook; null when the
    // image could not be loaded.
    gx::GxTexture2D* rendererObject = nullptr;
};

// A named rectangle of a page: one packed picture.
struct spAtlasRegion {
    std::string name;
    const spAtlasPage* page = nullptr;
    // Top-left corner in the page, y down.
    int x = 0;
    int y = 0;
    // The packed size before the storage rotation: a rotated region covers height x width page pixels.
    int width = 0;
    int height = 0;
    // The picture's size before its transparent edges were stripped (always above 0).
    int originalWidth = 0;
    int originalHeight = 0;
    // The pixels stripped at the left and at the bottom.
    int offsetX = 0;
    int offsetY = 0;
    // The frame number of a sequence; -1 for none. Regions are found by name alone.
    int index = -1;
    // Stored a quarter turn counter-clockwise: the picture's top edge runs up the left side of the
    // packed rectangle.
    bool rotate = false;
    // The packed rectangle in texture coordinates (v down); all 0 when the page has no texture.
    float u = 0;
    float v = 0;
    float u2 = 0;
    float v2 = 0;
};

// A text atlas: pages, each with its texture, and the regions packed in them.
//
// Reading shares no state and makes no GL call, so an atlas can be created on a worker thread; the
// texture hook is called there too, with the threaded flag, and must hand texture creation to the main
// thread itself. An atlas whose pages hold textures must be disposed on the main thread.
class spAtlas {
public:
    // Reads path through hooks.readFile; page images are looked up in path's folder. Null, logged and
    // with the reason in *error, when the file cannot be read or is malformed; no texture hook runs
    // then.
    static std::unique_ptr<spAtlas> createFromFile(const std::string& path, int threaded,
                                                   const spHooks& hooks, std::string* error = nullptr);
    // The same from the text of an atlas; dir is the folder of its images ("" or ending in "/").
    static std::unique_ptr<spAtlas> create(std::string_view text, const std::string& dir, int threaded,
                                           const spHooks& hooks, std::string* error = nullptr);

    // Gives every page's texture back through the release hook.
    ~spAtlas();
    spAtlas(const spAtlas&) = delete;
    spAtlas& operator=(const spAtlas&) = delete;

    // The first region of that name, or null.
    const spAtlasRegion* findRegion(std::string_view name) const;

    const std::vector<spAtlasPage>& getPages() const { return m_pages; }
    const std::vector<spAtlasRegion>& getRegions() const { return m_regions; }
    // The hooks the atlas was created with; skeleton files read against it use the same file hook.
    const spHooks& getHooks() const { return m_hooks; }

private:
    explicit spAtlas(const spHooks& hooks) : m_hooks(hooks) {}
    // source names the file in errors.
    static std::unique_ptr<spAtlas> read(std::string_view text, const std::string& dir, int threaded,
                                         const spHooks& hooks, const std::string& source, std::string* error);
    void createTextures(const std::string& dir, int threaded);
    void computeUVs();

    spHooks m_hooks;
    std::vector<spAtlasPage> m_pages;
    std::vector<spAtlasRegion> m_regions;
    // Names into m_regions, first region of a name only.
    std::unordered_map<std::string_view, size_t> m_regionByName;
};

}  // namespace spine
