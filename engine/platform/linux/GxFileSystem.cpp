/*
 * Writes whole files so that a reader finds either the old content or the new, and prepares folder
 * paths. The atomic write fills a temporary file beside the target, flushes it and renames it over
 * the target.
 */
#include "engine/platform/linux/GxFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

namespace gx {

namespace {

// "a.plist" gives ".", "/a" gives "/" and "/x/y" gives "/x".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is durable only once the folder's entry is on disk too; failing here loses nothing.
void syncFolder(const std::string& folder) {
    GxFileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

}  // namespace

// write may take only part of the bytes, so the loop goes on from where it stopped; an interrupted
// call is simply repeated.
bool gxWriteAll(int fd, const void* bytes, size_t length) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (length > 0) {
        const ssize_t written = ::write(fd, next, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        next += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool gxWriteFileAtomically(const std::string& path, const void* bytes, size_t length, mode_t mode) {
    if (path.empty() || path.back() == '/') {
        return false;
    }
    // Named apart from the target: a name built from it would not fit when the target's own name is
    // already near the file system's limit.
    const std::string pattern = folderOf(path) + "/.gx-write-XXXXXX";
    // mkostemp puts the chosen name into this buffer, so it must be writable and null-terminated.
    // The file sits in the target's folder because rename cannot cross file systems.
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');

    GxFileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return false;
    }
    // fchmod sets the exact mode regardless of the umask. The flush comes before the rename, so
    // the target's name is not given to data still unwritten.
    const bool written =
        ::fchmod(fd.get(), mode) == 0 && gxWriteAll(fd.get(), bytes, length) && ::fsync(fd.get()) == 0;
    const bool closed = fd.close();
    if (!written || !closed || std::rename(temporary.data(), path.c_str()) != 0) {
        ::unlink(temporary.data());
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

bool gxMakeFolders(const std::string& path, mode_t mode) {
    if (path.empty()) {
        return false;
    }
    // Searching from index 1 skips a leading slash: "/a/b" makes "/a", then "/a/b". The final
    // step, where find gives npos, takes the whole path.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string step = path.substr(0, end);
        if (!step.empty() && ::mkdir(step.c_str(), mode) != 0 && errno != EEXIST) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    // EEXIST is also reported for a plain file, so only this check proves that the path is a
    // folder.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string gxFolderPath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    std::string result = path;
    if (result.front() != '/') {
        char cwd[PATH_MAX];
        // If the working folder cannot be read the path stays relative. Otherwise "saves" under
        // "/home" becomes "/home/saves/".
        if (::getcwd(cwd, sizeof(cwd))) {
            result = std::string(cwd) + "/" + result;
        }
    }
    if (result.back() != '/') {
        result += '/';
    }
    return result;
}

}  // namespace gx
