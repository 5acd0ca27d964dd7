#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What the executable is told at start-up. Each setting comes from its command-line option or, when the
// option is absent, from the environment variable of the same name (upper case, '-' as '_', with the
// prefix "TAVREL_": --dpi and TAVREL_DPI). Read once, in main; nothing reads them from static
// initialisers.
struct AppSettings {
    std::optional<std::string> resourceRoot;
    std::optional<std::string> writableFolder;
    // The four key words of keyed ".ccz" files. Never printed.
    std::optional<std::array<std::uint32_t, 4>> cczKey;
    // The game server's host name or IP address; without it no request reaches a server.
    std::optional<std::string> serverAddress;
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

// Hands the engine's settings (folders, key, DPI) to the engine.
void applyEngineSettings(const AppSettings& settings);
// Hands the game's settings (the server address) to the game.
void applyGameSettings(const AppSettings& settings);
