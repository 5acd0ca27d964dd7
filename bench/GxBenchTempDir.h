#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace gx::bench {

// A fresh folder under the system's temporary folder for the files a benchmark generates, removed with
// everything in it when the object goes; an empty path when none could be made.
class GxBenchTempDir {
public:
    GxBenchTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gxbench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_path = pattern;
        }
    }
    ~GxBenchTempDir() {
        std::error_code ignored;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    GxBenchTempDir(const GxBenchTempDir&) = delete;
    GxBenchTempDir& operator=(const GxBenchTempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace gx::bench
