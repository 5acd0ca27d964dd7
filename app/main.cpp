#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/AppSettings.h"
#include "app/FrameCapture.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxES2Renderer.h"
#include "engine/platform/linux/GxRunLoop.h"

namespace {

constexpr const char* kWindowTitle = "Tavrel";

}  // namespace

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

    std::unique_ptr<gx::EAGLView> view =
        gx::EAGLView::viewWithFrame(settings.windowWidth, settings.windowHeight, kWindowTitle,
                                    gx::kEAGLColorFormatRGBA8, gx::kGxGLDepth24Stencil8);
    if (!view) {
        std::fprintf(stderr, "tavrel: no window with an OpenGL ES 2.0 context\n");
        return 1;
    }
    view->setKeyboardHeight(settings.keyboardHeight);
    FrameCapture capture(settings.frames, settings.screenshot.has_value());
    gx::EAGLView* surface = view.get();
    view->setFrameObserver(
        [&capture, surface] { capture.frameDrawn(surface->getWidth(), surface->getHeight()); });

    {
        AppDelegate application;
        application.run();
        // Until the window is closed or the frames are drawn; the director is purged on the way out.
        gx::GxRunLoop::mainRunLoop()->run();
    }
    view->setFrameObserver(nullptr);

    int status = 0;
    if (settings.screenshot) {
        const char* path = settings.screenshot->c_str();
        if (capture.writePng(path)) {
            std::printf("tavrel: frame %d written to %s\n", capture.framesDrawn(), path);
        } else {
            std::fprintf(stderr, "tavrel: cannot write the screenshot %s\n", path);
            status = 1;
        }
    }
    return status;
}
