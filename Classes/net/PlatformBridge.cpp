/*
 * Keeps one process-wide set of platform functions, empty until one is installed. The login and
 * user-centre calls share a helper that runs the matching function or, when it is empty, logs what
 * was wanted.
 */
#include "Classes/net/PlatformBridge.h"

#include "engine/base/GxLog.h"

namespace {

PlatformBridge& installed() {
    static PlatformBridge bridge;
    return bridge;
}

void call(const std::function<void()>& function, const char* what) {
    if (function) {
        function();
    } else {
        gx::GxLog("platform: no store platform to %s", what);
    }
}

}  // namespace

void setPlatformBridge(PlatformBridge bridge) {
    installed() = std::move(bridge);
}

void callPublishLogin() {
    call(installed().publishLogin, "log in");
}

void callOpenUserCenter() {
    call(installed().openUserCenter, "show the user centre");
}

bool hasUserCenter() {
    return static_cast<bool>(installed().openUserCenter);
}
