#pragma once

#include "engine/files/GxFileUtils.h"

namespace gx {

class GxObject;

// The desktop's file utilities: relative names are looked up under the read-only resource root, absolute
// ones on the file system; the writable folder and property lists are the platform layer's.
class GxFileUtilsLinux : public GxFileUtils {
public:
    std::string getWritablePath() override;
    bool isFileExist(const std::string& path) override;
    int getFileCountInDirectory(const std::string& path) override;

    GxDictionary* createGxDictionaryWithContentsOfFile(const std::string& fileName) override;
    bool writeToFile(GxDictionary* dictionary, const std::string& fullPath) override;
    GxArray* createGxArrayWithContentsOfFile(const std::string& fileName) override;

protected:
    std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                   const std::string& fileName) override;

private:
    friend class GxFileUtils;
    GxFileUtilsLinux() = default;

    std::string onDisk(const std::string& path);
    // The property list the name resolves to, as a new object the caller owns; null when unreadable.
    GxObject* readPropertyList(const std::string& fileName);
};

}  // namespace gx
