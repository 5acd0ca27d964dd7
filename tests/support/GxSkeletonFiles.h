#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/GxTypes.h"
#include "engine/platform/linux/GxPngWriter.h"

namespace gx::test {

// Writes the atlas "<root>SkeletonAtlas/<folder>/skeleton.atlas" and its page "skeleton.png": side x side
// pixels of one colour, one region "box" over all of them. False when a file cannot be written.
inline bool gxWriteSkeletonAtlas(const std::string& root, const std::string& folder, gxColor4B colour,
                                 int side = 8) {
    const std::filesystem::path dir = root + "SkeletonAtlas/" + folder;
    std::filesystem::create_directories(dir);
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < side * side; ++i) {
        pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    }
    const std::string size = std::to_string(side) + ", " + std::to_string(side);
    std::ofstream(dir / "skeleton.atlas")
        << "\nskeleton.png\nsize: " << size << "\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
        << "box\n  xy: 0, 0\n  size: " << size << "\n";
    return writePng((dir / "skeleton.png").string(), side, side, pixels.data(), false);
}

// Writes "<root>Skeleton/<name>.json": the bones "root" and "box" (at boxX, boxY), the slot "box" showing
// the atlas region "box" as a width x height picture centred on its bone, the events of eventsJson (an
// object of names, "{}" for none) and the animations of animationsJson (the object of the file's
// "animations", which may key the bone and the slot "box").
inline void gxWriteSkeleton(const std::string& root, const std::string& name,
                            const std::string& animationsJson, const std::string& eventsJson = "{}",
                            float width = 40, float height = 40, float boxX = 0, float boxY = 0) {
    std::filesystem::create_directories(root + "Skeleton");
    std::ofstream(root + "Skeleton/" + name + ".json")
        << "{\"skeleton\": {\"spine\": \"2.1.27\"},\n"
        << "\"bones\": [{\"name\": \"root\"}, {\"name\": \"box\", \"parent\": \"root\", \"x\": " << boxX
        << ", \"y\": " << boxY << "}],\n"
        << "\"slots\": [{\"name\": \"box\", \"bone\": \"box\", \"attachment\": \"box\"}],\n"
        << "\"skins\": {\"default\": {\"box\": {\"box\": {\"width\": " << width << ", \"height\": " << height
        << "}}}},\n"
        << "\"events\": " << eventsJson << ",\n"
        << "\"animations\": " << animationsJson << "}\n";
}

}  // namespace gx::test
