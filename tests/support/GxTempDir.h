#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace gx::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class GxTempDir {
public:
    GxTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gxtest-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_path = pattern + "/";
        }
    }
    ~GxTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    GxTempDir(const GxTempDir&) = delete;
    GxTempDir& operator=(const GxTempDir&) = delete;

    // Ends in "/".
    const std::string& path() const { return m_path; }

    // Writes bytes to the relative name, making its folders; answers the full path.
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path full = m_path + name;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full.string();
    }

private:
    std::string m_path;
};

// The whole content of a file, empty when it cannot be read.
inline std::string gxReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool gxExists(const std::string& path) {
    return std::filesystem::exists(path);
}

// The permission bits of a file, or -1.
inline int gxFileMode(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

}  // namespace gx::test
