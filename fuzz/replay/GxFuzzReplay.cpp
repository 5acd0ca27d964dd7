// Runs a harness over files instead of under libFuzzer, for the test build (gcc, sanitizers): every
// argument is an input file, or a folder of them. Each input must return without a sanitizer report or
// a failed check, and, with --max-peak-mb=N, hold at most N MiB at its worst on the harness's thread, so
// an input that once made a reader allocate without bound stays fixed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/GxAllocationCounter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

std::vector<std::string> inputsOf(const std::string& argument) {
    std::vector<std::string> files;
    if (std::filesystem::is_directory(argument)) {
        for (const auto& entry : std::filesystem::directory_iterator(argument)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path().string());
            }
        }
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(argument);
    }
    return files;
}

bool readFile(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    size_t maxPeakBytes = 0;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const char* option = "--max-peak-mb=";
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0) {
            maxPeakBytes = std::strtoull(argv[i] + std::strlen(option), nullptr, 10) << 20;
            continue;
        }
        for (std::string& file : inputsOf(argv[i])) {
            inputs.push_back(std::move(file));
        }
    }
    if (maxPeakBytes > 0 && !gx::test::GxAllocationCounter::isAvailable()) {
        std::fprintf(stderr, "replay: no sanitizer runtime to count allocations with\n");
        return 1;
    }

    int failed = 0;
    for (const std::string& path : inputs) {
        std::vector<uint8_t> bytes;
        if (!readFile(path, &bytes)) {
            std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            ++failed;
            continue;
        }
        std::fprintf(stderr, "replay: %s\n", path.c_str());
        size_t peak = 0;
        {
            gx::test::GxAllocationCounter counter;
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            peak = counter.peakBytes();
        }
        if (maxPeakBytes > 0 && peak > maxPeakBytes) {
            std::fprintf(stderr, "replay: %s held %zu MiB at its worst, over the bound of %zu MiB\n",
                         path.c_str(), peak >> 20, maxPeakBytes >> 20);
            ++failed;
        }
    }
    std::printf("fuzz replay: %zu passed, %d failed\n", inputs.size() - failed, failed);
    return failed == 0 && !inputs.empty() ? 0 : 1;
}
