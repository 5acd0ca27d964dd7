/*
 * Reads a ZIP package through minizip and writes its entries under one folder, in archive order.
 * The open handle carries the current entry, so the loop in unzipPackageInto moves it and
 * writeEntry then inflates whatever it stands on. An entry's name, type and leading folders are
 * settled before its data is written. The first refusal logs the entry's index with the reason and
 * ends the run, and entries written earlier stay on disk.
 */
#include "extensions/assets/AssetsUnzip.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>

#include <cstdint>
#include <memory>

#include "engine/base/GxLog.h"
#include "engine/files/GxFileUtils.h"
#include "engine/files/ZipUtils.h"
#include "engine/platform/linux/GxFileSystem.h"
#include "extensions/assets/AssetsFileOperations.h"

namespace gx::extension {

namespace {

constexpr size_t kMaxNameLength = 511;
constexpr unsigned kChunkSize = 8192;
constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;
// The high byte of "version made by" names the system whose attributes the entry carries.
constexpr unsigned kMadeOnUnix = 3;

// unique_ptr calls this only for a non-null handle, so a failed open never reaches unzClose.
struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// Why a name read from the archive cannot become a path under the folder; null when it can.
const char* refusalOfName(const std::string& name, bool isFolder) {
    // The name was built by length and may hold a NUL, but open stops at the first one, so the
    // path checked and the path opened would differ.
    if (name.find('\0') != std::string::npos) {
        return "a NUL in its name";
    }
    if (name.find('\\') != std::string::npos) {
        return "a backslash in its name";
    }
    // Without its closing slash "img/" is judged as "img"; with it the last component would be
    // empty. A folder name has at least that slash, so the length cannot wrap.
    const std::string path = isFolder ? name.substr(0, name.size() - 1) : name;
    if (!GxFileUtils::isSafeRelativeName(path)) {
        return "a name that leads outside the folder";
    }
    return nullptr;
}

// On Unix entries the upper 16 bits of external_fa are the file mode: version 0x031E gives 3, and
// 0xA1FF0000 gives 0xA1FF, whose type bits 0xA000 mean a link.
bool isLink(const unz_file_info64& info) {
    return (info.version >> 8) == kMadeOnUnix && ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
}

// Every folder above the file, each checked to be a real folder so nothing is written through a link.
bool makeLeadingFolders(const std::string& folder, const std::string& name) {
    // "img/ui/a.png" makes "img", then "img/ui". For a folder entry "img/ui/" the closing slash
    // makes the folder itself.
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        if (ensureDirectory(folder + name.substr(0, slash), kFolderMode) < 0) {
            return false;
        }
    }
    return true;
}

bool writeEntry(void* zip, const std::string& path, uint64_t declaredSize) {
    // O_NOFOLLOW guards only the last component, so makeLeadingFolders must have checked those
    // above it. With O_TRUNC a name that occurs twice ends with the later entry's contents.
    GxFileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (!file.isOpen() || unzOpenCurrentFile(zip) != UNZ_OK) {
        return false;
    }
    char buffer[kChunkSize];
    uint64_t written = 0;
    bool ok = true;
    for (;;) {
        // Returns the bytes read, 0 at the end of the entry and a negative value on an error.
        const int read = unzReadCurrentFile(zip, buffer, kChunkSize);
        if (read <= 0) {
            ok = read == 0;
            break;
        }
        written += static_cast<unsigned>(read);
        // Counted before writing, so the file never grows past the declared size, however much the
        // data inflates to.
        if (written > declaredSize || !gxWriteAll(file.get(), buffer, static_cast<size_t>(read))) {
            ok = false;
            break;
        }
    }
    // The CRC is checked when the whole entry was read; an entry that stops short of its declared size
    // is caught by the count.
    const bool closedEntry = unzCloseCurrentFile(zip) == UNZ_OK;
    // Closed by hand because a write error may surface only at close, and it must fail the entry.
    const bool closedFile = file.close();
    return ok && closedEntry && closedFile && written == declaredSize;
}

bool refuse(unsigned index, const char* why) {
    GxLog("update: package entry %u refused: %s", index, why);
    return false;
}

}  // namespace

bool unzipPackageInto(const std::string& zipPath, const std::string& folder) {
    ZipHandle zip(unzOpen64(zipPath.c_str()));
    if (!zip) {
        GxLog("update: the package is no ZIP archive");
        return false;
    }
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const uint64_t maxSize = ZipUtils::getMaxInflatedSize();
    uint64_t totalSize = 0;
    unsigned index = 0;
    for (int step = unzGoToFirstFile(zip.get()); step != UNZ_END_OF_LIST_OF_FILE;
         step = unzGoToNextFile(zip.get()), ++index) {
        if (step != UNZ_OK) {
            return refuse(index, "the archive is damaged");
        }
        char nameBuffer[kMaxNameLength + 1];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip.get(), &info, nameBuffer, sizeof(nameBuffer), nullptr, 0, nullptr,
                                    0) != UNZ_OK) {
            return refuse(index, "its header cannot be read");
        }
        // size_filename is the length in the header, even when the buffer received less; building
        // the string from a longer one would read past the buffer.
        if (info.size_filename > kMaxNameLength) {
            return refuse(index, "a name longer than 511 bytes");
        }
        const std::string name(nameBuffer, info.size_filename);
        const bool isFolder = !name.empty() && name.back() == '/';
        if (const char* why = refusalOfName(name, isFolder)) {
            return refuse(index, why);
        }
        if (isLink(info)) {
            return refuse(index, "a symbolic link");
        }
        if (!makeLeadingFolders(base, name)) {
            return refuse(index, "a folder above it cannot be made");
        }
        if (isFolder) {
            // Nothing is left to write: makeLeadingFolders has already made the folder.
            continue;
        }
        // Comparing with the room left avoids a sum that could wrap. With a bound of 100 and 70
        // used, an entry of 40 is refused because 40 > 30; totalSize therefore never exceeds
        // maxSize.
        if (info.uncompressed_size > maxSize || info.uncompressed_size > maxSize - totalSize) {
            return refuse(index, "the package inflates beyond the size bound");
        }
        totalSize += info.uncompressed_size;
        if (!writeEntry(zip.get(), base + name, info.uncompressed_size)) {
            return refuse(index, "it cannot be inflated whole or written");
        }
    }
    return true;
}

}  // namespace gx::extension
