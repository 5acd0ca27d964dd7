// Update packages as the resource updater unpacks them into its temporary folder, which already holds a
// link to a folder outside and a link to a file there. Whatever the archive holds, nothing outside the
// target folder changes, nothing is written through either link, no link is made, and the files left in
// the folder add up to at most the inflated-size bound (small here, so a bomb reaches it in milliseconds).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/files/ZipUtils.h"
#include "extensions/assets/AssetsUnzip.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"
#include "tests/support/GxTempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxInflatedSize = 64u * 1024u;
constexpr const char* kSecretName = "secret.txt";
constexpr const char* kSecretText = "keep";

std::string g_root;
std::string g_target;
std::string g_outside;

// What the target folder holds must be what an unpacker may leave: folders, regular files within the
// bound, and the two links as they were planted.
void checkTarget() {
    uintmax_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(g_target, error), end; it != end; it.increment(error)) {
        GX_FUZZ_CHECK(!error);
        const fs::path& path = it->path();
        if (it->is_symlink()) {
            const std::string name = path.lexically_relative(g_target).string();
            GX_FUZZ_CHECK(name == "escape" || name == kSecretName);
            GX_FUZZ_CHECK(fs::read_symlink(path) ==
                          fs::path(name == "escape" ? g_outside : g_outside + kSecretName));
            continue;
        }
        GX_FUZZ_CHECK(it->is_directory() || it->is_regular_file());
        if (it->is_regular_file()) {
            total += it->file_size();
        }
    }
    GX_FUZZ_CHECK(total <= kMaxInflatedSize);
}

void checkOutside() {
    size_t entries = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(g_root)) {
        const std::string name = entry.path().filename().string();
        GX_FUZZ_CHECK(name == "pack.zip" || name == "target" || name == "outside");
        ++entries;
    }
    GX_FUZZ_CHECK(entries == 3);
    size_t outside = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(g_outside)) {
        GX_FUZZ_CHECK(entry.path().filename() == kSecretName && !entry.is_symlink());
        ++outside;
    }
    GX_FUZZ_CHECK(outside == 1 && gx::test::gxReadFile(g_outside + kSecretName) == kSecretText);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::ZipUtils::setMaxInflatedSize(kMaxInflatedSize);
    g_root = gx::fuzz::GxFuzzScratch::folder() + "update/";
    g_target = g_root + "target/";
    g_outside = g_root + "outside/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using gx::fuzz::GxFuzzScratch;
    fs::remove_all(g_root);
    fs::create_directories(g_target);
    GxFuzzScratch::write(std::string("update/outside/") + kSecretName,
                         reinterpret_cast<const uint8_t*>(kSecretText), 4);
    fs::create_directory_symlink(g_outside, g_target + "escape");
    fs::create_symlink(g_outside + kSecretName, g_target + kSecretName);
    const std::string package = GxFuzzScratch::write("update/pack.zip", data, size);

    gx::extension::unzipPackageInto(package, g_target);
    checkTarget();
    checkOutside();
    return 0;
}
