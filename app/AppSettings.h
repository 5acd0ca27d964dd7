#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class FakeGameServer;

// What the executable is told at start-up. Each setting comes from its command-line option or, when the
// option is absent, from the environment variable of the same name (upper case, '-' as '_', with the
// prefix "TAVREL_": --dpi and TAVREL_DPI). Read once, in main; nothing reads them from static
// initialisers.
struct AppSettings {
    std::optional<std::string> resourceRoot;
    std::optional<std::string> writableFolder;
    // The four key words of keyed ".ccz" files. Never printed.
    std::optional<std::array<std::uint32_t, 4>> cczKey;
    // The game server: "http://" (the default) or "https://", a host name or IP address, and an optional
    // port. Without it, and without the local server, no request reaches a server.
    std::optional<std::string> serverAddress;
    // --server local: the game's own stand-in for its server, started in the process.
    bool localServer = false;
    // How much longer the local server holds each answer, to show what slow answers do.
    std::chrono::milliseconds serverDelay{0};
    // The local server's demo players start as the demo replies have them, not as an earlier run left them
    // in the writable folder.
    bool demoAfresh = false;
    // The application's credentials at the store platform, which issues them to whoever publishes the
    // build: a number and 32 lowercase hexadecimal digits. The key is never printed.
    int storeAppId = 0;
    std::string storeAppKey;
    // What the desktop's stand-in for the store platform answers a login with; without one its login view
    // closes without a login. Never printed.
    std::optional<std::string> storeToken;
    // Window points; 0 is a keyboard with no height.
    float keyboardHeight = 0.0f;
    // 0: from the screen.
    int dpi = 0;
    int windowWidth = 960;
    int windowHeight = 640;
    // Frames to draw before ending; 0 runs until the window is closed.
    int frames = 0;
    // Where the last drawn frame is written as a PNG.
    std::optional<std::string> screenshot;
    bool help = false;
};

// Looks a variable up in the environment (null when unset); main passes std::getenv.
using AppEnvironment = std::function<const char*(const char* name)>;

// Fills settings from argv and the environment. False, with a one-line reason in error, for an unknown
// option, a missing or malformed value or a stray argument.
bool parseAppSettings(int argc, const char* const argv[], const AppEnvironment& environment,
                      AppSettings* settings, std::string* error);

// The text of --help.
std::string appSettingsUsage(const char* program);

// Hands the engine's settings (folders, key, DPI, the store stand-in's token) to the engine.
void applyEngineSettings(const AppSettings& settings);
// Hands the game's settings to the game: the server address, or the address of the local server, which
// is started here (on 127.0.0.1, answering from the demo replies in the resource root's "Server/") and
// serves until *localServer goes. False, with the reason in error, when it cannot start.
bool applyGameSettings(const AppSettings& settings, std::unique_ptr<FakeGameServer>* localServer,
                       std::string* error);
