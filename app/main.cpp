#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/localserver/FakeGameServer.h"
#include "app/AppController.h"
#include "app/AppDelegate.h"
#include "app/AppSettings.h"
#include "engine/platform/linux/GxRunLoop.h"

int main(int argc, char** argv) {
    AppSettings settings;
    std::string error;
    if (!parseAppSettings(
            argc, argv, [](const char* name) { return std::getenv(name); }, &settings, &error)) {
        std::fprintf(stderr, "tavrel: %s\nTry 'tavrel --help'.\n", error.c_str());
        return 2;
    }
    if (settings.help) {
        std::fputs(appSettingsUsage(argv[0]).c_str(), stdout);
        return 0;
    }
    applyEngineSettings(settings);
    std::unique_ptr<FakeGameServer> localServer;
    if (!applyGameSettings(settings, &localServer, &error)) {
        std::fprintf(stderr, "tavrel: %s\n", error.c_str());
        return 1;
    }

    // Like the platform's own application objects, these live until the process ends, and the window and
    // its GL context end with it: a destroyed Mesa context loses blocks of its last textured draw, which
    // the leak checker would report against the game.
    [[maybe_unused]] static AppDelegate* const application = new AppDelegate();
    static AppController* const controller = new AppController(settings);
    // Until the window is closed, the game quits or the frames are drawn.
    int status = gx::GxRunLoop::mainRunLoop()->runApplication(controller);

    if (status == 0 && settings.screenshot) {
        const char* path = settings.screenshot->c_str();
        const FrameCapture& capture = controller->getFrameCapture();
        if (capture.writePng(path)) {
            std::printf("tavrel: frame %d written to %s\n", capture.framesDrawn(), path);
        } else {
            std::fprintf(stderr, "tavrel: cannot write the screenshot %s\n", path);
            status = 1;
        }
    }
    return status;
}
