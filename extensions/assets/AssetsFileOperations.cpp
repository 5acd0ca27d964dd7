/*
 * Copies and removes files and folder trees through open folder descriptors, so each step names
 * one component relative to a folder already open instead of resolving a long path again. The
 * public functions split or check a path, open the starting folder and hand over to helpers that
 * recurse. Removal empties a folder before removing it; copying writes each file under a temporary
 * name, renames it, and syncs a folder after its entries. The first failure ends the work with
 * false, and what was already removed or copied stays that way.
 */
#include "extensions/assets/AssetsFileOperations.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/platform/linux/GxFileSystem.h"

namespace gx::extension {

namespace {

constexpr mode_t kCopiedFolderMode = 0755;
constexpr mode_t kCopiedFileMode = 0644;
constexpr size_t kCopyChunk = 64 * 1024;
constexpr int kTemporaryNameTries = 16;

struct DirCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

std::string withoutTrailingSlashes(std::string path) {
    // The size test keeps a lone "/" from turning into an empty path.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The folder holding path's last component, and that component.
std::pair<std::string, std::string> splitLast(const std::string& path) {
    // "/a/b/" gives "/a" and "b", "b" gives "." and "b", "/a" gives "/" and "a". For "/" the name
    // is empty, which removeDirectoryRecursive refuses.
    const std::string trimmed = withoutTrailingSlashes(path);
    const size_t slash = trimmed.find_last_of('/');
    if (slash == std::string::npos) {
        return {".", trimmed};
    }
    return {slash == 0 ? "/" : trimmed.substr(0, slash), trimmed.substr(slash + 1)};
}

GxFileDescriptor openFolder(const std::string& path) {
    return GxFileDescriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// A folder inside parent, never through a link.
GxFileDescriptor openFolderAt(int parent, const std::string& name) {
    return GxFileDescriptor(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Reads all names before returning, so a caller may remove entries without disturbing a running
// readdir. No value means a failure; an empty folder gives an empty list.
std::optional<std::vector<std::string>> listEntries(int folder) {
    // fdopendir takes the descriptor it is given; the caller keeps its own.
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        return std::nullopt;
    }
    // The duplicate shares its read position with the caller's descriptor, so the listing is
    // rewound before it is read.
    std::unique_ptr<DIR, DirCloser> listing(::fdopendir(copy));
    if (!listing) {
        ::close(copy);
        return std::nullopt;
    }
    ::rewinddir(listing.get());
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error, and errno is what tells them apart, so
    // it has to start at 0.
    errno = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    if (errno != 0) {
        return std::nullopt;
    }
    return names;
}

bool removeTreeAt(int parent, const std::string& name) {
    // Removes files and links alike without looking at their type first; a name that is already
    // gone counts as removed.
    if (::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT) {
        return true;
    }
    // Unlinking a folder gives EISDIR on Linux and EPERM by POSIX. EPERM can also mean a file that
    // may not be removed, and then openFolderAt fails on it below.
    if (errno != EISDIR && errno != EPERM) {
        return false;
    }
    GxFileDescriptor folder = openFolderAt(parent, name);
    if (!folder.isOpen()) {
        return false;
    }
    const auto entries = listEntries(folder.get());
    if (!entries) {
        return false;
    }
    for (const std::string& entry : *entries) {
        if (!removeTreeAt(folder.get(), entry)) {
            return false;
        }
    }
    // The folder is empty now and is removed through parent, so its own descriptor is no longer
    // needed.
    folder.reset();
    return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

bool copyBytes(int from, int to) {
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            // A signal that came before any byte was read is no failure, so the read is repeated.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (!gxWriteAll(to, buffer.data(), static_cast<size_t>(got))) {
            return false;
        }
    }
}

// A new file beside the destination, under a name no one else uses; its name goes to *name.
GxFileDescriptor createTemporaryAt(int folder, std::string* name) {
    // The process id keeps processes apart, and the atomic counter keeps threads and calls within
    // one process apart.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        *name = ".gx-copy-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // O_EXCL fails on a name that exists, a link included, so a leftover file is not written
        // over.
        GxFileDescriptor file(::openat(
            folder, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kCopiedFileMode));
        // Only a taken name is worth another try. Other errors return a descriptor that is not
        // open, as do 16 taken names in a row.
        if (file.isOpen() || errno != EEXIST) {
            return file;
        }
    }
    return GxFileDescriptor();
}

bool copyFileAt(int sourceFolder, const std::string& sourceName, int destinationFolder,
                const std::string& destinationName) {
    GxFileDescriptor source(::openat(sourceFolder, sourceName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info;
    // The type comes from the open descriptor, so it describes the very file that is read, even if
    // the name is given to another meanwhile.
    if (!source.isOpen() || ::fstat(source.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    std::string temporary;
    GxFileDescriptor target = createTemporaryAt(destinationFolder, &temporary);
    if (!target.isOpen()) {
        return false;
    }
    // On the disk before the rename makes it visible, so no crash leaves a named but empty file.
    const bool copied = copyBytes(source.get(), target.get()) && ::fsync(target.get()) == 0;
    // Closed before the rename, and after a failed copy too, because close can itself report a
    // write error.
    const bool closed = target.close();
    // The rename replaces a link at the destination instead of writing through it.
    if (!copied || !closed ||
        ::renameat(destinationFolder, temporary.c_str(), destinationFolder, destinationName.c_str()) != 0) {
        ::unlinkat(destinationFolder, temporary.c_str(), 0);
        return false;
    }
    return true;
}

bool copyEntries(int sourceFolder, int destinationFolder);

bool copyTreeAt(int sourceFolder, const std::string& sourceName, int destinationFolder,
                const std::string& destinationName) {
    struct stat info;
    if (::fstatat(sourceFolder, sourceName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (S_ISREG(info.st_mode)) {
        return copyFileAt(sourceFolder, sourceName, destinationFolder, destinationName);
    }
    // Links, devices, sockets and pipes fail the copy.
    if (!S_ISDIR(info.st_mode)) {
        return false;
    }
    GxFileDescriptor source = openFolderAt(sourceFolder, sourceName);
    // EEXIST passes, so an existing folder is merged into. If the name belongs to a file or a link
    // instead, openFolderAt below refuses it.
    if (!source.isOpen() ||
        (::mkdirat(destinationFolder, destinationName.c_str(), kCopiedFolderMode) != 0 && errno != EEXIST)) {
        return false;
    }
    GxFileDescriptor destination = openFolderAt(destinationFolder, destinationName);
    return destination.isOpen() && copyEntries(source.get(), destination.get());
}

// The folder's entries (renamed files, made folders) are synced once all of them are in place.
bool copyEntries(int sourceFolder, int destinationFolder) {
    const auto entries = listEntries(sourceFolder);
    if (!entries) {
        return false;
    }
    for (const std::string& entry : *entries) {
        if (!copyTreeAt(sourceFolder, entry, destinationFolder, entry)) {
            return false;
        }
    }
    return ::fsync(destinationFolder) == 0;
}

}  // namespace

int ensureDirectory(const std::string& path, mode_t mode) {
    // With a trailing slash lstat would follow a link. Without it, a link to a folder is seen as a
    // link and gives -1.
    const std::string folder = withoutTrailingSlashes(path);
    struct stat info;
    if (::lstat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? 1 : -1;
    }
    // mkdir makes the last component alone, so a missing parent gives -1.
    return ::mkdir(folder.c_str(), mode) == 0 ? 0 : -1;
}

bool createDirectory(const std::string& path, mode_t mode) {
    return !path.empty() && ensureDirectory(path, mode) >= 0;
}

bool removeDirectoryRecursive(const std::string& path) {
    const auto [parent, name] = splitLast(path);
    // These names stand for the folder itself, the root or a folder above, not for an entry that
    // could be removed from parent.
    if (name.empty() || name == "/" || name == "." || name == "..") {
        return false;
    }
    GxFileDescriptor folder = openFolder(parent);
    return folder.isOpen() && removeTreeAt(folder.get(), name);
}

bool removePath(const std::string& path) {
    if (!path.empty() && path.back() == '/') {
        // "/" becomes an empty path here, which removeDirectoryRecursive refuses.
        return removeDirectoryRecursive(path.substr(0, path.size() - 1));
    }
    return removeDirectoryRecursive(path);
}

bool removePathInside(const std::string& root, const std::string& path) {
    // The closing slash keeps "/data/app2/x" from passing as inside "/data/app". A target no
    // longer than base is refused, which covers root itself, and so is a relative root.
    const std::string base = withoutTrailingSlashes(root) + "/";
    const std::string target = withoutTrailingSlashes(path);
    if (base.size() < 2 || base[0] != '/' || target.size() <= base.size() ||
        target.compare(0, base.size(), base) != 0) {
        return false;
    }
    std::vector<std::string> components;
    // Root "/w" and path "/w/a/b" give the base "/w/" and the components "a" and "b".
    for (size_t start = base.size(); start <= target.size();) {
        size_t end = target.find('/', start);
        if (end == std::string::npos) {
            end = target.size();
        }
        components.push_back(target.substr(start, end - start));
        start = end + 1;
    }
    // ".." could climb out of root although the prefix matched; an empty component comes from a
    // doubled slash.
    for (const std::string& component : components) {
        if (component.empty() || component == "." || component == "..") {
            return false;
        }
    }
    GxFileDescriptor folder = openFolder(base);
    // Walks down to the folder that holds the last component: for "a" and "b" it opens a, and b is
    // what gets removed.
    for (size_t i = 0; folder.isOpen() && i + 1 < components.size(); ++i) {
        GxFileDescriptor inner = openFolderAt(folder.get(), components[i]);
        // With a folder missing on the way, the target cannot exist either, which counts as
        // removed.
        if (!inner.isOpen() && errno == ENOENT) {
            return true;
        }
        // After any other failed open, such as on a link, folder is no longer open; that ends the
        // loop and makes the result false.
        folder = std::move(inner);
    }
    return folder.isOpen() && removeTreeAt(folder.get(), components.back());
}

bool copyFile(const std::string& source, const std::string& destination) {
    const auto [sourceParent, sourceName] = splitLast(source);
    const auto [destinationParent, destinationName] = splitLast(destination);
    GxFileDescriptor sourceFolder = openFolder(sourceParent);
    GxFileDescriptor destinationFolder = openFolder(destinationParent);
    // The rename changes the destination folder, so that folder is synced too, or the new name
    // might not outlast a crash.
    return sourceFolder.isOpen() && destinationFolder.isOpen() &&
           copyFileAt(sourceFolder.get(), sourceName, destinationFolder.get(), destinationName) &&
           ::fsync(destinationFolder.get()) == 0;
}

bool copyDirectoryRecursive(const std::string& source, const std::string& destination) {
    struct stat info;
    // stat follows a link given as source, so a link to a folder is copied as that folder. A link
    // to a file goes on to copyFile, whose open refuses links.
    if (::stat(source.c_str(), &info) != 0) {
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        return copyFile(source, destination);
    }
    GxFileDescriptor sourceFolder = openFolder(source);
    if (!sourceFolder.isOpen() || !createDirectory(destination, kCopiedFolderMode)) {
        return false;
    }
    GxFileDescriptor destinationFolder = openFolder(destination);
    return destinationFolder.isOpen() && copyEntries(sourceFolder.get(), destinationFolder.get());
}

bool copyPath(const std::string& source, const std::string& destination) {
    if (source.empty() || destination.empty()) {
        return false;
    }
    // A lone "/" is kept, as dropping it would leave an empty path.
    auto dropSlash = [](std::string path) {
        if (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        return path;
    };
    return copyDirectoryRecursive(dropSlash(source), dropSlash(destination));
}

}  // namespace gx::extension
