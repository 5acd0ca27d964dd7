#pragma once

#include <cstddef>
#include <string>

namespace gx::fuzz {

// The harnesses that read an input line by line: the line that starts at at (without its line end), and at
// moved past it; "" once at has reached the end.
inline std::string nextLine(const std::string& input, size_t& at) {
    if (at >= input.size()) {
        return {};
    }
    const size_t end = input.find('\n', at);
    const std::string line = input.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? input.size() : end + 1;
    return line;
}

}  // namespace gx::fuzz
