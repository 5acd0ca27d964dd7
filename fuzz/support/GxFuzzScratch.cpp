/*
 * Keeps one temporary folder for the whole process, shared by every call that asks for its path or
 * writes.
 */
#include "fuzz/support/GxFuzzScratch.h"

#include "tests/support/GxTempDir.h"

namespace gx::fuzz {

namespace {

gx::test::GxTempDir& scratch() {
    static gx::test::GxTempDir folder;
    return folder;
}

}  // namespace

const std::string& GxFuzzScratch::folder() {
    return scratch().path();
}

std::string GxFuzzScratch::write(const std::string& name, const uint8_t* data, size_t size) {
    // The explicit size keeps zero bytes inside the input.
    return scratch().write(name, std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace gx::fuzz
