/*
 * Fetches whole files through the host's hook and passes failures to the log and the caller.
 */
#include "extensions/spine/spHooks.h"

#include "engine/base/GxLog.h"

namespace spine {

std::unique_ptr<unsigned char[]> spReadFile(const spHooks& hooks, const std::string& path,
                                            unsigned long* length, std::string* error) {
    *length = 0;
    std::unique_ptr<unsigned char[]> bytes(hooks.readFile ? hooks.readFile(path.c_str(), length) : nullptr);
    // The length is zeroed again because the hook may have written to it before returning null.
    if (!bytes) {
        *length = 0;
        spReportError(path + ": cannot be read", error);
    }
    return bytes;
}

void spReportError(const std::string& message, std::string* error) {
    gx::GxLog("spine: %s", message.c_str());
    if (error) {
        *error = message;
    }
}

}  // namespace spine
