/*
 * Answers the engine's file questions on Linux: whether a name exists, where it lies on disk, how
 * many entries a folder holds and which property list a file contains. Existence checks and full
 * paths go through onDisk before stat sees them. The two create methods share readPropertyList and
 * differ when the file has no top value of the wanted type: one answers null, the other a new
 * empty array.
 */
#include "engine/files/GxFileUtilsLinux.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "engine/base/GxArray.h"
#include "engine/base/GxDictionary.h"
#include "engine/files/GxPropertyList.h"
#include "engine/platform/linux/GxFileSystem.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/platform/linux/GxWritableFolder.h"

namespace gx {

namespace {

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

bool pathExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string GxFileUtilsLinux::getWritablePath() {
    return GxWritableFolder::getPath();
}

bool GxFileUtilsLinux::isFileExist(const std::string& path) {
    return !path.empty() && pathExists(onDisk(path));
}

int GxFileUtilsLinux::getFileCountInDirectory(const std::string& path) {
    // A folder that cannot be opened counts as 0, the same answer as an empty one.
    std::unique_ptr<DIR, FolderCloser> folder(::opendir(path.c_str()));
    if (!folder) {
        return 0;
    }
    int count = 0;
    while (const dirent* entry = ::readdir(folder.get())) {
        // readdir also lists the folder itself and its parent. A folder holding a.png and a
        // subfolder counts 2; what lies in the subfolder is not counted.
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            ++count;
        }
    }
    return count;
}

std::string GxFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                                 const std::string& fileName) {
    if (fileName.empty()) {
        return {};
    }
    // The two parts are joined without a separator, so a directory needs its trailing slash:
    // "img/" and "a.png" give "img/a.png".
    const std::string path = onDisk(directory + fileName);
    return pathExists(path) ? path : std::string();
}

std::string GxFileUtilsLinux::onDisk(const std::string& path) {
    // Relative paths name places inside the resource root, as resources inside a bundle would.
    return isAbsolutePath(path) ? path : GxResourceRoot::getPath() + path;
}

GxObject* GxFileUtilsLinux::readPropertyList(const std::string& fileName) {
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> bytes(getFileData(fileName.c_str(), "rb", &length));
    return bytes ? GxPropertyList::parse(bytes.get(), length) : nullptr;
}

GxDictionary* GxFileUtilsLinux::createGxDictionaryWithContentsOfFile(const std::string& fileName) {
    GxObject* root = readPropertyList(fileName);
    auto* dictionary = dynamic_cast<GxDictionary*>(root);
    // A null root passes straight through as null; a root of another type is ours to release.
    if (!dictionary && root) {
        root->release();
    }
    return dictionary;
}

GxArray* GxFileUtilsLinux::createGxArrayWithContentsOfFile(const std::string& fileName) {
    GxObject* root = readPropertyList(fileName);
    if (auto* array = dynamic_cast<GxArray*>(root)) {
        return array;
    }
    if (root) {
        root->release();
    }
    return new GxArray();
}

bool GxFileUtilsLinux::writeToFile(GxDictionary* dictionary, const std::string& fullPath) {
    if (!dictionary) {
        return false;
    }
    // Mode 0600 lets only the owner read and write the file.
    return gxWriteFileAtomically(fullPath, GxPropertyList::serialize(dictionary), 0600);
}

}  // namespace gx
