#pragma once

#include <cstdint>
#include <string>

namespace gx {

// Writes width x height RGBA pixels as a PNG. GL hands frames over bottom row first; bottomUp says so,
// and the file is written top row first as image viewers expect. False when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, bool bottomUp);

}  // namespace gx
