#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/linux/GxPngWriter.h"

namespace gx::test {

// One frame of a sheet written by a test or a benchmark: its name and rectangle in texture pixels.
struct GxSheetFrame {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The property list of a format 2 sheet over textureFile, its frames upright and untrimmed.
inline std::string gxSheetPlist(const std::string& textureFile, const std::vector<GxSheetFrame>& frames) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
        "version=\"1.0\">\n<dict>\n<key>frames</key><dict>\n";
    for (const GxSheetFrame& frame : frames) {
        const std::string size = "{" + std::to_string(frame.width) + "," + std::to_string(frame.height) + "}";
        text += "<key>" + frame.name + "</key><dict><key>frame</key><string>{{" + std::to_string(frame.x) +
                "," + std::to_string(frame.y) + "}," + size +
                "}</string><key>offset</key><string>{0,0}</string>" + "<key>sourceSize</key><string>" + size +
                "</string><key>rotated</key><false/></dict>\n";
    }
    return text + "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>" +
           "<key>textureFileName</key><string>" + textureFile + "</string></dict>\n</dict>\n</plist>\n";
}

// Writes plistPath and its texture beside it (the plist's name with ".png"): rgba holds width x height
// pixels, top row first. False when either file cannot be written.
inline bool gxWriteSheet(const std::string& plistPath, const std::vector<GxSheetFrame>& frames, int width,
                         int height, const std::vector<unsigned char>& rgba) {
    const std::filesystem::path plist(plistPath);
    std::filesystem::create_directories(plist.parent_path());
    const std::string texture = plist.stem().string() + ".png";
    std::ofstream out(plist, std::ios::binary);
    out << gxSheetPlist(texture, frames);
    out.flush();
    return out.good() &&
           writePng((plist.parent_path() / texture).string(), width, height, rgba.data(), false);
}

}  // namespace gx::test
