#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <mutex>
#include <string>

namespace gx {

// Owns one file descriptor and closes it when it goes.
class GxFileDescriptor {
public:
    explicit GxFileDescriptor(int fd = -1) : m_fd(fd) {}
    ~GxFileDescriptor() { reset(); }
    GxFileDescriptor(GxFileDescriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    GxFileDescriptor& operator=(GxFileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = other.m_fd;
            other.m_fd = -1;
        }
        return *this;
    }
    GxFileDescriptor(const GxFileDescriptor&) = delete;
    GxFileDescriptor& operator=(const GxFileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closes now and tells whether the close succeeded (a write may only fail here).
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void reset() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

private:
    int m_fd;
};

// Writes all the bytes, going on after short writes and interruptions.
bool gxWriteAll(int fd, const void* bytes, size_t length);

// Replaces the file at path with the given bytes so that a reader sees either the old content or the
// new one, never a half-written file: the bytes go to a temporary file in the same folder, which is
// synced, given the mode and renamed over the target. The temporary file never outlives a failure.
bool gxWriteFileAtomically(const std::string& path, const void* bytes, size_t length, mode_t mode);

inline bool gxWriteFileAtomically(const std::string& path, const std::string& bytes, mode_t mode) {
    return gxWriteFileAtomically(path, bytes.data(), bytes.size(), mode);
}

// Creates the folder and the missing folders above it, each with the given mode. True when the folder
// exists afterwards.
bool gxMakeFolders(const std::string& path, mode_t mode);

// path made absolute against the working folder and ended with "/"; empty stays empty.
std::string gxFolderPath(const std::string& path);

// A path setting: set by the main thread at start-up, read by loader threads too.
class GxPathSetting {
public:
    std::string get() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_path;
    }
    void set(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_path = path;
    }
    // The value, first filled from makeDefault when nothing is set.
    std::string getOrInit(std::string (*makeDefault)()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_path.empty()) {
            m_path = makeDefault();
        }
        return m_path;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_path;
};

}  // namespace gx
