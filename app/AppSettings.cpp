/*
 * Turns the command line and the environment into one AppSettings, then hands it to the engine and
 * the game. A table ties each option to its variable, its help line and a reader that checks the
 * text and stores the value. parseAppSettings walks the arguments first, fills in from the
 * environment what no option gave, then refuses combinations that contradict each other; the usage
 * text comes from the same table. applyEngineSettings has to run before applyGameSettings, because
 * the local server takes its folders from the engine's paths.
 */
#include "app/AppSettings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Classes/localserver/AccountPeer.h"
#include "Classes/localserver/BattlePeer.h"
#include "Classes/localserver/CardPeer.h"
#include "Classes/localserver/DemoAccounts.h"
#include "Classes/localserver/EventRankPeer.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/localserver/QuestPeer.h"
#include "Classes/localserver/SocialPeer.h"
#include "Classes/net/ServerEndpoints.h"
#include "engine/files/ZipUtils.h"
#include "engine/platform/linux/GxDevice.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/platform/linux/GxStorePlatform.h"
#include "engine/platform/linux/GxWritableFolder.h"

namespace {

constexpr int kMaxWindowSide = 16384;
constexpr double kMaxServerDelaySeconds = 600.0;
constexpr size_t kLocalServerLogLimit = 256;
// Below the resource root.
constexpr const char* kDemoRepliesFolder = "Server/";
constexpr const char* kTablesFolder = "Data/";
// In the writable folder.
constexpr const char* kDemoAccountsFile = "DemoAccounts.txt";

// Each reader answers an empty text on success, else what was expected.
using Reader = std::string (*)(const std::string& text, AppSettings& settings);

// One row of the table. An option and its variable share the reader, so both accept the same
// texts. What a reader answers is printed even for a secret, so it must describe the form wanted
// and not quote the value.
struct Setting {
    const char* option;    // without "--"
    const char* variable;  // null: an option only
    const char* value;     // null: takes no value
    const char* help;
    Reader read;
    // The value is a secret: never repeated in a message.
    bool secret = false;
};

// Reads a decimal number from min to max, both included, and leaves *out alone on failure. errno
// is cleared first because strtol sets it on overflow but does not reset it on success.
bool readWhole(const std::string& text, long min, long max, long* out) {
    // An empty text would otherwise pass the end check below and read as 0.
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The end check refuses trailing text: strtol reads 12 from "12px" and stops at the "p".
    if (errno != 0 || *end != '\0' || value < min || value > max) {
        return false;
    }
    *out = value;
    return true;
}

// Decimal, or hexadecimal after "0x"; no sign, no blanks.
bool readWord(const std::string& text, std::uint32_t* out) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    const auto isDigit = [hex](char c) {
        return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                   : std::isdigit(static_cast<unsigned char>(c)) != 0;
    };
    // strtoull would skip blanks and take a sign, so only digits may reach it. A bare "0x" is too
    // short to count as hexadecimal and fails here on its "x".
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
        return false;
    }
    errno = 0;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    // unsigned long long is wider than 32 bits: 4294967296 parses without an error and is stopped
    // only by the explicit limit.
    if (errno != 0 || value > 0xFFFFFFFFull) {
        return false;
    }
    *out = static_cast<std::uint32_t>(value);
    return true;
}

// A non-empty text into one of the optional text settings.
template <std::optional<std::string> AppSettings::*Field>
std::string readText(const std::string& text, AppSettings& settings) {
    // The field is a template argument so that each instance is a plain function that fits Reader.
    // An empty text comes from "--screenshot=" or from a variable set to nothing.
    if (text.empty()) {
        return "a path";
    }
    settings.*Field = text;
    return {};
}

std::string readCCZKey(const std::string& text, AppSettings& settings) {
    std::array<std::uint32_t, 4> key{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const std::size_t comma = text.find(',', start);
        const bool last = i + 1 == key.size();
        // The first three numbers must be followed by a comma and the fourth must not: "1,2,3"
        // fails at its third number, "1,2,3,4,5" at its fourth.
        if (last != (comma == std::string::npos) ||
            !readWord(text.substr(start, last ? std::string::npos : comma - start), &key[i])) {
            return "four 32-bit numbers separated by commas";
        }
        start = comma + 1;
    }
    // Stored only once all four words are read, so a malformed key leaves no partial one behind.
    settings.cczKey = key;
    return {};
}

std::string readServerAddress(const std::string& text, AppSettings& settings) {
    if (!isValidServerAddress(text)) {
        return "[http:// or https://]HOST[:PORT], without path";
    }
    settings.serverAddress = text;
    return {};
}

std::string readServer(const std::string& text, AppSettings& settings) {
    if (text != "local") {
        return "local";
    }
    settings.localServer = true;
    return {};
}

std::string readServerDelay(const std::string& text, AppSettings& settings) {
    errno = 0;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // strtod accepts "nan" and "inf" as numbers, and a NaN would slip through both range
    // comparisons, hence the isfinite test.
    if (text.empty() || errno != 0 || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0 ||
        seconds > kMaxServerDelaySeconds) {
        return "a number of seconds from 0 to 600";
    }
    // Rounded to the nearest millisecond: 0.25 becomes 250 ms, and 0.0004 becomes 0, which counts
    // as no delay.
    settings.serverDelay = std::chrono::milliseconds(std::lround(seconds * 1000.0));
    return {};
}

std::string readStoreAppId(const std::string& text, AppSettings& settings) {
    long value = 0;
    // The upper limit is the largest 32-bit int, so the cast below loses nothing.
    if (!readWhole(text, 1, 2147483647, &value)) {
        return "a whole number above 0";
    }
    settings.storeAppId = static_cast<int>(value);
    return {};
}

std::string readStoreAppKey(const std::string& text, AppSettings& settings) {
    if (!gx::GxStorePlatform::isValidAppKey(text)) {
        return "32 lowercase hexadecimal digits";
    }
    settings.storeAppKey = text;
    return {};
}

std::string readStoreToken(const std::string& text, AppSettings& settings) {
    if (!gx::GxStorePlatform::isValidToken(text)) {
        return "a token of printable characters";
    }
    settings.storeToken = text;
    return {};
}

std::string readKeyboardHeight(const std::string& text, AppSettings& settings) {
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || errno != 0 || *end != '\0' || !std::isfinite(value) || value < 0.0f ||
        value > kMaxWindowSide) {
        return "a height in points from 0 to 16384";
    }
    settings.keyboardHeight = value;
    return {};
}

std::string readDPI(const std::string& text, AppSettings& settings) {
    long value = 0;
    if (!readWhole(text, 1, 10000, &value)) {
        return "a whole number from 1 to 10000";
    }
    settings.dpi = static_cast<int>(value);
    return {};
}

std::string readWindowSize(const std::string& text, AppSettings& settings) {
    const std::size_t x = text.find('x');
    long width = 0;
    long height = 0;
    // Splits at the first "x": "1280x720" gives 1280 and 720, while "1280x720x2" fails because
    // "720x2" is not a whole number. Neither side is stored unless both are good.
    if (x == std::string::npos || !readWhole(text.substr(0, x), 1, kMaxWindowSide, &width) ||
        !readWhole(text.substr(x + 1), 1, kMaxWindowSide, &height)) {
        return "WIDTHxHEIGHT in points, each from 1 to 16384";
    }
    settings.windowWidth = static_cast<int>(width);
    settings.windowHeight = static_cast<int>(height);
    return {};
}

std::string readFrames(const std::string& text, AppSettings& settings) {
    long value = 0;
    if (!readWhole(text, 1, 1000000000, &value)) {
        return "a whole number of frames above 0";
    }
    settings.frames = static_cast<int>(value);
    return {};
}

std::string readDemoAfresh(const std::string&, AppSettings& settings) {
    settings.demoAfresh = true;
    return {};
}

std::string readHelp(const std::string&, AppSettings& settings) {
    settings.help = true;
    return {};
}

// The help prints the rows in this order. A row without a variable can be set only on the command
// line; one without a value is a switch, whose reader ignores its text.
const Setting kSettings[] = {
    {"resource-root", "TAVREL_RESOURCE_ROOT", "DIR", "read-only resources (default: the executable's folder)",
     readText<&AppSettings::resourceRoot>},
    {"writable-folder", "TAVREL_WRITABLE_FOLDER", "DIR",
     "saved data and downloads (default: $XDG_DATA_HOME/tavrel/)", readText<&AppSettings::writableFolder>},
    {"ccz-key", "TAVREL_CCZ_KEY", "K0,K1,K2,K3", "the key of keyed .ccz files: four 32-bit numbers",
     readCCZKey, true},
    {"server-address", "TAVREL_SERVER_ADDRESS", "[SCHEME://]HOST[:PORT]",
     "the game server, http:// unless https:// is given (no default)", readServerAddress},
    {"server", "TAVREL_SERVER", "local", "talk to a local stand-in for the game server, started in the game",
     readServer},
    {"server-delay", "TAVREL_SERVER_DELAY", "SECONDS",
     "hold each answer of the local server this much longer (default: 0)", readServerDelay},
    {"demo-afresh", nullptr, nullptr,
     "start the local server's demo players afresh, forgetting what earlier runs left", readDemoAfresh},
    {"store-app-id", "TAVREL_STORE_APP_ID", "N", "the application id the store platform issued",
     readStoreAppId},
    {"store-app-key", "TAVREL_STORE_APP_KEY", "KEY", "the application key the store platform issued",
     readStoreAppKey, true},
    {"store-token", "TAVREL_STORE_TOKEN", "TOKEN",
     "what the stand-in store platform's login answers (default: a guest token made once and kept in the "
     "writable folder)",
     readStoreToken, true},
    {"keyboard-height", "TAVREL_KEYBOARD_HEIGHT", "POINTS", "height of the modelled keyboard (default: 0)",
     readKeyboardHeight},
    {"dpi", "TAVREL_DPI", "N", "screen density (default: 163 x the screen's scale)", readDPI},
    {"window-size", "TAVREL_WINDOW_SIZE", "WxH", "window size in points (default: 960x640)", readWindowSize},
    {"frames", nullptr, "N", "draw N frames, then end", readFrames},
    {"screenshot", nullptr, "FILE", "write the last drawn frame to FILE as a PNG",
     readText<&AppSettings::screenshot>},
    {"help", nullptr, nullptr, "show this text", readHelp},
};

// Builds the message from the source as the user wrote it, an option or a variable: "--dpi:
// expected a whole number from 1 to 10000 (got '0')". For a secret the bracketed part is left out.
std::string describe(const Setting& setting, const std::string& source, const std::string& value,
                     const std::string& expected) {
    std::string message = source + ": expected " + expected;
    if (!setting.secret) {
        message += " (got '" + value + "')";
    }
    return message;
}

// Names must match in full; abbreviations are not recognised. The result points into kSettings,
// which lets the caller work out the row's index from it.
const Setting* findOption(const std::string& name) {
    for (const Setting& setting : kSettings) {
        if (name == setting.option) {
            return &setting;
        }
    }
    return nullptr;
}

}  // namespace

bool parseAppSettings(int argc, const char* const argv[], const AppEnvironment& environment,
                      AppSettings* settings, std::string* error) {
    *settings = AppSettings{};
    // Marks, by row index, the options the command line gave, so that their variables are skipped
    // afterwards.
    bool given[sizeof(kSettings) / sizeof(kSettings[0])] = {};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // With position 0, rfind tests only the start of the argument. A lone "--" is refused as
        // well, since it names no option.
        if (argument.rfind("--", 0) != 0 || argument.size() == 2) {
            *error = "unexpected argument '" + argument + "'";
            return false;
        }
        // For "--dpi=163" the first "=" is at 5, so the name is the 3 characters from 2 on. Later
        // "=" signs stay part of the value.
        const std::size_t equals = argument.find('=');
        const std::string name =
            argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const Setting* setting = findOption(name);
        if (!setting) {
            *error = "unknown option --" + name;
            return false;
        }
        std::string value;
        if (!setting->value) {
            if (equals != std::string::npos) {
                *error = "--" + name + " takes no value";
                return false;
            }
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like: "--screenshot --help" names a
            // file "--help". Advancing i keeps it from being parsed again as an option.
            value = argv[++i];
        } else {
            *error = "--" + name + " needs " + setting->value;
            return false;
        }
        // A repeated option is read again and overwrites the earlier value, so the last one
        // stands.
        const std::string expected = setting->read(value, *settings);
        if (!expected.empty()) {
            *error = describe(*setting, "--" + name, value, expected);
            return false;
        }
        given[setting - kSettings] = true;
    }
    for (const Setting& setting : kSettings) {
        // An option wins over its variable, which is then not even looked up, so a malformed
        // variable does not matter.
        if (!setting.variable || given[&setting - kSettings]) {
            continue;
        }
        const char* value = environment ? environment(setting.variable) : nullptr;
        if (!value) {
            continue;
        }
        const std::string expected = setting.read(value, *settings);
        if (!expected.empty()) {
            *error = describe(setting, setting.variable, value, expected);
            return false;
        }
    }
    // These checks wait until both sources are merged, so TAVREL_SERVER=local also clashes with
    // --server-address on the command line.
    if (settings->localServer && settings->serverAddress) {
        *error = "--server local and a server address exclude each other";
        return false;
    }
    // A delay of 0 is the same as none and passes without the local server.
    if (settings->serverDelay.count() > 0 && !settings->localServer) {
        *error = "--server-delay needs --server local";
        return false;
    }
    if (settings->demoAfresh && !settings->localServer) {
        *error = "--demo-afresh needs --server local";
        return false;
    }
    return true;
}

std::string appSettingsUsage(const char* program) {
    std::string text = std::string("Usage: ") + (program ? program : "tavrel") + " [OPTION]...\n";
    text += "Runs Tavrel. Each setting also comes from the environment variable named beside it.\n\n";
    for (const Setting& setting : kSettings) {
        std::string option = std::string("  --") + setting.option;
        if (setting.value) {
            option += std::string(" ") + setting.value;
        }
        // Pads the option to column 32 and keeps at least two blanks before the help: "  --dpi N"
        // grows from 9 to 32 characters, while the 41 of the server-address row become 43.
        option.resize(std::max<std::size_t>(option.size() + 2, 32), ' ');
        text += option + setting.help;
        if (setting.variable) {
            text += std::string(" [") + setting.variable + "]";
        }
        text += "\n";
    }
    return text;
}

void applyEngineSettings(const AppSettings& settings) {
    // A folder or key that was not given is not passed on, so the engine keeps what it has. The
    // DPI and the login token are handed over even when unset, as 0 and as an empty optional.
    if (settings.resourceRoot) {
        gx::GxResourceRoot::setPath(*settings.resourceRoot);
    }
    if (settings.writableFolder) {
        gx::GxWritableFolder::setPath(*settings.writableFolder);
    }
    if (settings.cczKey) {
        const std::array<std::uint32_t, 4>& key = *settings.cczKey;
        gx::ZipUtils::setCCZKey(key[0], key[1], key[2], key[3]);
    }
    gx::GxDevice::setDPI(settings.dpi);
    gx::GxStorePlatform::setLoginToken(settings.storeToken);
}

bool applyGameSettings(const AppSettings& settings, std::unique_ptr<FakeGameServer>* localServer,
                       std::string* error) {
    if (settings.serverAddress) {
        setServerAddress(*settings.serverAddress);
    }
    // Without the local server nothing is started and *localServer stays as it was.
    if (!settings.localServer) {
        return true;
    }
    auto server = std::make_unique<FakeGameServer>();
    // On failure the new server is destroyed on return, and neither *localServer nor the server
    // address has been touched.
    if (!server->isListening()) {
        *error = "the local game server could not start";
        return false;
    }
    // A game session of days polls every 10 s: only the latest requests are kept.
    server->setLogLimit(kLocalServerLogLimit);
    server->setReplyDelay(settings.serverDelay);
    // Folder and file names are appended without a separator, so the engine's paths are expected
    // to end in a slash.
    const std::string root = gx::GxResourceRoot::getPath();
    server->loadDemoReplies(root + kDemoRepliesFolder);
    // Each demo player's state starts from its demo replies and outlives the run; the server outlives its
    // routes.
    FakeGameServer* demo = server.get();
    // The function gives the body of an account's demo reply to an action, or an empty text when
    // there is none. Its plain pointer stays valid after the move at the end, which hands over
    // ownership but leaves the server object in place.
    auto accounts = std::make_shared<DemoAccounts>(
        [demo](const std::string& action, const std::string& account) {
            FakeGameRequest request;
            request.action = action;
            request.params["userid"] = account;
            const std::optional<FakeGameReply> reply = demo->demoReply(request);
            return reply ? reply->body : std::string();
        },
        root + kTablesFolder);
    accounts->keepIn(gx::GxWritableFolder::getPath() + kDemoAccountsFile, settings.demoAfresh);
    // The same DemoAccounts object is shared by the peers below, so they work on one state of each
    // player.
    DemoAccounts::install(*server, accounts);
    SocialPeer::install(*server, accounts);
    AccountPeer::install(*server, std::make_shared<AccountPeer>(accounts, root + kTablesFolder));
    CardPeer::install(*server, std::make_shared<CardPeer>(root + kTablesFolder, accounts));
    QuestPeer::install(*server, std::make_shared<QuestPeer>(root + kTablesFolder, accounts));
    // The demo accounts' battles are decided by rules of ours.
    BattlePeer::install(*server, std::make_shared<BattlePeer>(root + kTablesFolder, accounts));
    EventRankPeer::install(*server, std::make_shared<EventRankPeer>(accounts));
    // The game is pointed at the server only after the routes are in place.
    setServerAddress(server->address());
    *localServer = std::move(server);
    return true;
}
