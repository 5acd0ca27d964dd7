#pragma once

#include <string>

namespace gx::extension {

// Unpacks the update package at zipPath into folder (which must exist), entry by entry in archive
// order; an entry name ending in "/" is a folder, and the folders above a file are made as needed (mode
// 0755). The archive is outside input, so it fails as a whole, leaving what it wrote so far, on:
// - a name that is absolute, has an empty, "." or ".." component, a backslash or a NUL, or is longer
//   than 511 bytes;
// - an entry stored as a symbolic link, or a path in the folder that is one;
// - an entry that inflates to more or fewer bytes than it declares, fails its CRC, or declares more than
//   ZipUtils::getMaxInflatedSize, and entries whose declared sizes add up to more than that;
// - any read, folder or write failure.
bool unzipPackageInto(const std::string& zipPath, const std::string& folder);

}  // namespace gx::extension
