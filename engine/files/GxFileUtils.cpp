/*
 * Resolves short resource names to full paths and reads whole files or ZIP entries into buffers
 * handed to the caller. A name is first swapped through the lookup dictionary, then tried under
 * the search paths and resolution folders; the first existing file wins and is remembered under
 * the original name. The plain file readers resolve their names this way, while the ZIP reader
 * takes its archive path as given. The cache has its own mutex, but the path lists and the
 * dictionary have none.
 */
#include "engine/files/GxFileUtils.h"

#include <minizip/unzip.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <new>

#include "engine/base/GxDictionary.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtilsLinux.h"
#include "engine/files/ZipUtils.h"

namespace gx {

namespace {

// Loader threads may be the first to ask for the instance.
std::atomic<GxFileUtils*> g_sharedFileUtils{nullptr};
std::mutex g_sharedFileUtilsMutex;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

}  // namespace

std::atomic<bool> GxFileUtils::s_popupNotify{true};

// The acquire load pairs with the release store below, so a thread that sees the pointer without
// locking also sees what init wrote. The second load, under the mutex, keeps two first callers
// from building two instances.
GxFileUtils* GxFileUtils::sharedFileUtils() {
    GxFileUtils* shared = g_sharedFileUtils.load(std::memory_order_acquire);
    if (!shared) {
        std::lock_guard<std::mutex> lock(g_sharedFileUtilsMutex);
        shared = g_sharedFileUtils.load(std::memory_order_relaxed);
        if (!shared) {
            shared = new GxFileUtilsLinux();
            shared->init();
            g_sharedFileUtils.store(shared, std::memory_order_release);
        }
    }
    return shared;
}

// Pointers handed out earlier dangle after this, so no thread may still be using the instance. The
// next sharedFileUtils builds a fresh one.
void GxFileUtils::purgeFileUtils() {
    std::lock_guard<std::mutex> lock(g_sharedFileUtilsMutex);
    delete g_sharedFileUtils.exchange(nullptr);
}

uint32_t GxFileUtils::getClassTypeInfo() {
    return gxClassTypeHash<GxFileUtils>();
}

GxFileUtils::~GxFileUtils() {
    gxReleaseNull(m_filenameLookupDict);
}

// Takes m_defaultResRootPath as it stands, so a subclass has to set it before calling this. The
// empty resolution entry makes the search look in the folder itself, with no subfolder.
bool GxFileUtils::init() {
    m_searchPathArray.push_back(m_defaultResRootPath);
    m_searchResolutionsOrderArray.push_back("");
    return true;
}

void GxFileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(m_fullPathCacheMutex);
    m_fullPathCache.clear();
}

unsigned char* GxFileUtils::getFileData(const char* fileName, const char* mode, unsigned long* size) {
    return readWholeFile(fileName, mode, size, false);
}

unsigned char* GxFileUtils::getFileText(const char* fileName, unsigned long* size) {
    return readWholeFile(fileName, "r", size, true);
}

unsigned char* GxFileUtils::readWholeFile(const char* fileName, const char* mode, unsigned long* size,
                                          bool terminate) {
    unsigned long ignored = 0;
    unsigned long& length = size ? *size : ignored;
    length = 0;
    if (!fileName || !mode) {
        return nullptr;
    }
    const std::string fullPath = fullPathForFilename(fileName);
    // A name that resolved to nothing stays relative; the working folder is no place to look for it.
    FileHandle file(isAbsolutePath(fullPath) ? std::fopen(fullPath.c_str(), mode) : nullptr);
    struct stat info;
    std::unique_ptr<unsigned char[]> buffer;
    // Only regular files have a length worth trusting: a folder answers an absurd one.
    if (file && ::fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode)) {
        const auto fileLength = static_cast<unsigned long>(info.st_size);
        // With nothrow a failed allocation becomes the null answer. An empty file still gets a
        // non-null buffer with length 0, so null alone tells failure.
        buffer.reset(new (std::nothrow) unsigned char[fileLength + (terminate ? 1 : 0)]);
        if (buffer) {
            // The length reported is what was read, not what fstat said, so the zero byte lands
            // right after the content even if the file has shrunk meanwhile.
            length = std::fread(buffer.get(), 1, fileLength, file.get());
            if (terminate) {
                buffer[length] = '\0';
            }
        }
    }
    if (!buffer) {
        GxLog("Get data from file(%s) failed!", fileName);
    }
    return buffer.release();
}

unsigned char* GxFileUtils::getFileDataFromZip(const char* zipFilePath, const char* fileName,
                                               unsigned long* size) {
    unsigned long ignored = 0;
    unsigned long& length = size ? *size : ignored;
    length = 0;
    if (!zipFilePath || !fileName || !*zipFilePath) {
        return nullptr;
    }
    ZipHandle zip(unzOpen(zipFilePath));
    if (!zip || unzLocateFile(zip.get(), fileName, 1) != UNZ_OK) {
        return nullptr;
    }
    char entryName[260];
    unz_file_info info;
    if (unzGetCurrentFileInfo(zip.get(), &info, entryName, sizeof(entryName), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        return nullptr;
    }
    // The archive's own size field decides the allocation, so it is held to the same bound as every
    // other inflated file, and to what the entry's stored bytes can hold.
    if (info.uncompressed_size > ZipUtils::getMaxInflatedSize() ||
        !ZipUtils::mayInflateTo(info.compressed_size, info.uncompressed_size) ||
        unzOpenCurrentFile(zip.get()) != UNZ_OK) {
        return nullptr;
    }
    const auto entryLength = static_cast<unsigned>(info.uncompressed_size);
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[entryLength]);
    const int read = buffer ? unzReadCurrentFile(zip.get(), buffer.get(), entryLength) : -1;
    // Closing the entry after reading all it claims checks its CRC.
    const int closed = unzCloseCurrentFile(zip.get());
    // A short read or a CRC mismatch discards the buffer; length is set only after this, so
    // partial content is never handed out.
    if (read < 0 || static_cast<unsigned>(read) != entryLength || closed != UNZ_OK) {
        return nullptr;
    }
    length = entryLength;
    return buffer.release();
}

std::string GxFileUtils::fullPathForFilename(const std::string& fileName) {
    if (isAbsolutePath(fileName)) {
        return fileName;
    }
    {
        // Held only for the lookup, so the file checks in the search below run unlocked. Two
        // threads may then search for the same name at once; emplace keeps the entry that got
        // there first.
        std::lock_guard<std::mutex> lock(m_fullPathCacheMutex);
        auto cached = m_fullPathCache.find(fileName);
        if (cached != m_fullPathCache.end()) {
            return cached->second;
        }
    }
    const std::string newFileName = getNewFilename(fileName);
    // Search paths outrank resolutions: with paths A and B and resolutions "hd/" and "", the order
    // is A hd, A plain, B hd, B plain.
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            std::string fullPath = getPathForFilename(newFileName, resolution, searchPath);
            if (!fullPath.empty()) {
                std::lock_guard<std::mutex> lock(m_fullPathCacheMutex);
                m_fullPathCache.emplace(fileName, fullPath);
                return fullPath;
            }
        }
    }
    return fileName;
}

void GxFileUtils::loadFilenameLookupDictionaryFromFile(const std::string& fileName) {
    const std::string fullPath = fullPathForFilename(fileName);
    if (fullPath.empty()) {
        return;
    }
    GxDictionary* dictionary = GxDictionary::createWithContentsOfFile(fullPath.c_str());
    if (!dictionary) {
        return;
    }
    auto* metadata = dynamic_cast<GxDictionary*>(dictionary->objectForKey("metadata"));
    GxString* version = metadata ? metadata->stringForKey("version") : nullptr;
    // Without version 1 the current dictionary stays in place. With it, a missing or mistyped
    // "filenames" passes null, which removes the current one.
    if (version && version->intValue() == 1) {
        setFilenameLookupDictionary(dynamic_cast<GxDictionary*>(dictionary->objectForKey("filenames")));
    }
}

// Cached answers were found through the old replacements, so they have to go with them.
void GxFileUtils::setFilenameLookupDictionary(GxDictionary* dictionary) {
    purgeCachedEntries();
    gxAssignRetained(m_filenameLookupDict, dictionary);
}

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the folder part is empty.
// With "ui/menu.plist" and an unreplaced "a.png" the result is "ui/a.png"; it is not checked for
// existence.
std::string GxFileUtils::fullPathFromRelativeFile(const std::string& fileName,
                                                  const std::string& relativeFile) {
    return relativeFile.substr(0, relativeFile.find_last_of('/') + 1) + getNewFilename(fileName);
}

// The empty entry is added last unless the caller placed it, so the plain folder stays searchable:
// {"hd"} becomes {"hd/", ""}.
void GxFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& orders) {
    purgeCachedEntries();
    m_searchResolutionsOrderArray.clear();
    bool hasEmpty = false;
    for (const std::string& order : orders) {
        hasEmpty = hasEmpty || order.empty();
        m_searchResolutionsOrderArray.push_back(withTrailingSlash(order));
    }
    if (!hasEmpty) {
        m_searchResolutionsOrderArray.push_back("");
    }
}

void GxFileUtils::addSearchResolutionsOrder(const std::string& order) {
    m_searchResolutionsOrderArray.push_back(order);
}

const std::vector<std::string>& GxFileUtils::getSearchResolutionsOrder() {
    return m_searchResolutionsOrderArray;
}

// Setting, adding and removing paths all pass through here, so "dlc" and "dlc/" name the same
// entry. With the root "/res/" both give "/res/dlc/", and an empty path gives the root itself.
std::string GxFileUtils::normalisedSearchPath(const std::string& path) {
    return withTrailingSlash(isAbsolutePath(path) ? path : m_defaultResRootPath + path);
}

void GxFileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    purgeCachedEntries();
    m_searchPathArray.clear();
    bool hasDefaultRoot = false;
    for (const std::string& path : paths) {
        std::string normalised = normalisedSearchPath(path);
        hasDefaultRoot = hasDefaultRoot || normalised == m_defaultResRootPath;
        m_searchPathArray.push_back(std::move(normalised));
    }
    if (!hasDefaultRoot) {
        m_searchPathArray.push_back(m_defaultResRootPath);
    }
}

void GxFileUtils::addSearchPath(const std::string& path) {
    m_searchPathArray.push_back(normalisedSearchPath(path));
}

void GxFileUtils::removeSearchPath(const std::string& path) {
    const std::string normalised = normalisedSearchPath(path);
    for (auto it = m_searchPathArray.begin(); it != m_searchPathArray.end(); ++it) {
        if (*it == normalised) {
            m_searchPathArray.erase(it);
            return;
        }
    }
}

const std::vector<std::string>& GxFileUtils::getSearchPaths() {
    return m_searchPathArray;
}

bool GxFileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

void GxFileUtils::setPopupNotify(bool notify) {
    s_popupNotify = notify;
}

bool GxFileUtils::isPopupNotify() {
    return s_popupNotify;
}

// The key is the name as passed in, folders included. An empty replacement counts as none, so it
// cannot blank out a name.
std::string GxFileUtils::getNewFilename(const std::string& fileName) {
    GxString* replacement = m_filenameLookupDict ? m_filenameLookupDict->stringForKey(fileName) : nullptr;
    return replacement && replacement->length() > 0 ? replacement->getString() : fileName;
}

// The resolution folder goes between the name's own folder and the file: "ui/a.png" with "hd/"
// under "/res/" gives "/res/ui/hd/a.png". The parts are joined without adding slashes, so the
// folder arguments must bring their own.
std::string GxFileUtils::getPathForFilename(const std::string& fileName,
                                            const std::string& resolutionDirectory,
                                            const std::string& searchPath) {
    const size_t slash = fileName.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "" : fileName.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    return getFullPathForDirectoryAndFilename(searchPath + directory + resolutionDirectory, file);
}

std::string GxFileUtils::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                            const std::string& fileName) {
    std::string path = directory + fileName;
    return isFileExist(path) ? path : std::string();
}

// Reads nothing here and answers null, as for a file without a dictionary; a subclass with a
// property list reader overrides it.
GxDictionary* GxFileUtils::createGxDictionaryWithContentsOfFile(const std::string&) {
    return nullptr;
}

bool GxFileUtils::writeToFile(GxDictionary*, const std::string&) {
    return false;
}

GxArray* GxFileUtils::createGxArrayWithContentsOfFile(const std::string&) {
    return nullptr;
}

bool GxFileUtils::isSafeRelativeName(const std::string& name) {
    // A zero byte is refused because C file calls would stop at it and use a shorter name than the
    // one tested.
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start < name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        const std::string component = name.substr(start, end - start);
        // An empty component comes from a double slash: "a//b" splits into "a", "" and "b". A
        // single trailing slash passes, because for "a/" start reaches the size and the loop ends.
        if (component.empty() || component == "." || component == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace gx
