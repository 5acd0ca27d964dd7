#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gx::fuzz {

// A folder of the process's own under the system's temporary folder, removed at exit, for the readers
// that take paths: each input is written to a file there and read back by the reader under test.
class GxFuzzScratch {
public:
    // Ends in "/"; made on the first call.
    static const std::string& folder();
    // Writes the bytes to name in the folder (replacing it) and answers the full path.
    static std::string write(const std::string& name, const uint8_t* data, size_t size);
};

}  // namespace gx::fuzz
