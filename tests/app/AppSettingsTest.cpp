/*
 * Feeds made-up command lines and variables to the settings parser and checks the settings or the
 * exact error that comes out, then applies some settings and checks the server address the game
 * ends up with. The parser reads its variables through a function, here a lookup in m_environment,
 * so the real environment plays no part. All parse() calls of a test share one settings object and
 * one error string. Refused command lines are listed as parameterised cases; the settings that
 * hold secrets have tests of their own, since their errors must not show the value.
 */
#include "app/AppSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/localserver/FakeGameServer.h"
#include "Classes/net/ServerEndpoints.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "tests/support/GxTempDir.h"

namespace {

class AppSettingsTest : public ::testing::Test {
protected:
    // Puts a program name in front, where main() would find it, so that a test lists only the
    // options.
    bool parse(std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "tavrel");
        return parseAppSettings(
            static_cast<int>(arguments.size()), arguments.data(),
            [this](const char* name) -> const char* {
                // A variable that is not in the map gives null, as getenv() does for one that is
                // not set. The text returned belongs to the map, which stays unchanged while the
                // parser runs.
                auto it = m_environment.find(name);
                return it == m_environment.end() ? nullptr : it->second.c_str();
            },
            &m_settings, &m_error);
    }

    std::map<std::string, std::string> m_environment;
    AppSettings m_settings;
    std::string m_error;
};

TEST_F(AppSettingsTest, WithoutOptionsEverySettingHasItsDefault) {
    ASSERT_TRUE(parse({})) << m_error;
    EXPECT_FALSE(m_settings.resourceRoot);
    EXPECT_FALSE(m_settings.writableFolder);
    EXPECT_FALSE(m_settings.cczKey);
    // For the dpi and the frames, 0 can only mean that nothing was given, because both options
    // refuse it. A keyboard height of 0 is within its allowed range, so it looks the same given or
    // not.
    EXPECT_EQ(m_settings.keyboardHeight, 0.0f);
    EXPECT_EQ(m_settings.dpi, 0);
    EXPECT_EQ(m_settings.windowWidth, 960);
    EXPECT_EQ(m_settings.windowHeight, 640);
    EXPECT_EQ(m_settings.frames, 0);
    EXPECT_FALSE(m_settings.screenshot);
    EXPECT_FALSE(m_settings.help);
}

TEST_F(AppSettingsTest, ReadsEveryOptionInBothSpellings) {
    // A value may follow as the next argument or after an equals sign, and the list mixes the two.
    // The --help at the end does not keep the other options from being read.
    ASSERT_TRUE(parse({"--resource-root", "/res", "--writable-folder=/data", "--ccz-key",
                       "0x1,2,0xFFFFFFFF,010", "--keyboard-height=216.5", "--dpi", "326", "--window-size",
                       "1136x640", "--frames=5", "--screenshot", "out.png", "--help"}))
        << m_error;
    EXPECT_EQ(*m_settings.resourceRoot, "/res");
    EXPECT_EQ(*m_settings.writableFolder, "/data");
    // Each part may be decimal or, with 0x, hexadecimal: 010 is ten, not eight, and 0xFFFFFFFF is
    // the largest value that fits in 32 bits.
    EXPECT_EQ(*m_settings.cczKey, (std::array<std::uint32_t, 4>{1u, 2u, 0xFFFFFFFFu, 10u}))
        << "a leading zero is no octal prefix";
    EXPECT_EQ(m_settings.keyboardHeight, 216.5f);
    EXPECT_EQ(m_settings.dpi, 326);
    EXPECT_EQ(m_settings.windowWidth, 1136);
    EXPECT_EQ(m_settings.windowHeight, 640);
    EXPECT_EQ(m_settings.frames, 5);
    EXPECT_EQ(*m_settings.screenshot, "out.png");
    EXPECT_TRUE(m_settings.help);
}

TEST_F(AppSettingsTest, TheEnvironmentFillsWhatNoOptionGave) {
    m_environment = {{"TAVREL_RESOURCE_ROOT", "/env-res"},
                     {"TAVREL_WRITABLE_FOLDER", "/env-data"},
                     {"TAVREL_CCZ_KEY", "1,2,3,4"},
                     {"TAVREL_KEYBOARD_HEIGHT", "100"},
                     {"TAVREL_DPI", "200"},
                     {"TAVREL_WINDOW_SIZE", "480x320"},
                     {"TAVREL_FRAMES", "7"}};
    ASSERT_TRUE(parse({"--dpi", "300"})) << m_error;
    EXPECT_EQ(*m_settings.resourceRoot, "/env-res");
    EXPECT_EQ(*m_settings.writableFolder, "/env-data");
    EXPECT_EQ(*m_settings.cczKey, (std::array<std::uint32_t, 4>{1u, 2u, 3u, 4u}));
    EXPECT_EQ(m_settings.keyboardHeight, 100.0f);
    EXPECT_EQ(m_settings.dpi, 300) << "the option wins over the environment";
    EXPECT_EQ(m_settings.windowWidth, 480);
    // TAVREL_FRAMES is set to 7 above and is passed over without an error.
    EXPECT_EQ(m_settings.frames, 0) << "run controls are options only";
}

// A command line without the program's name, and the whole error it must give. The text is
// compared in full, so rewording a message in the parser means changing its cases here.
struct BadCase {
    std::vector<const char*> arguments;
    const char* error;
};

// GoogleTest finds this function by its name and the type's namespace and uses it to show the
// arguments of a case, instead of the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    for (const char* argument : c.arguments) {
        *os << argument << ' ';
    }
}

class AppSettingsBadTest : public AppSettingsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(AppSettingsBadTest, RefusesWithAReason) {
    EXPECT_FALSE(parse(GetParam().arguments));
    EXPECT_EQ(m_error, GetParam().error);
}

// Ranges are tried just outside their ends: -1 and 601 for a delay of 0 to 600. The row of nines
// is more than 64 bits can hold and must be refused, not wrapped into range, while 5x and 3s show
// that characters after a number are not ignored. The bad delays come with --server local, because
// without it the error would be the one about the missing server.
INSTANTIATE_TEST_SUITE_P(
    Arguments, AppSettingsBadTest,
    ::testing::Values(
        BadCase{{"--fullscreen"}, "unknown option --fullscreen"},
        BadCase{{"frames"}, "unexpected argument 'frames'"}, BadCase{{"--"}, "unexpected argument '--'"},
        BadCase{{"--frames"}, "--frames needs N"}, BadCase{{"--help=yes"}, "--help takes no value"},
        BadCase{{"--frames", "0"}, "--frames: expected a whole number of frames above 0 (got '0')"},
        BadCase{{"--frames", "5x"}, "--frames: expected a whole number of frames above 0 (got '5x')"},
        BadCase{{"--dpi", "-1"}, "--dpi: expected a whole number from 1 to 10000 (got '-1')"},
        BadCase{{"--dpi", "99999999999999999999"},
                "--dpi: expected a whole number from 1 to 10000 (got '99999999999999999999')"},
        BadCase{{"--window-size", "960"},
                "--window-size: expected WIDTHxHEIGHT in points, each from 1 to 16384 (got '960')"},
        BadCase{{"--window-size", "0x640"},
                "--window-size: expected WIDTHxHEIGHT in points, each from 1 to 16384 (got '0x640')"},
        BadCase{{"--keyboard-height", "nan"},
                "--keyboard-height: expected a height in points from 0 to 16384 (got 'nan')"},
        BadCase{{"--keyboard-height", "-3"},
                "--keyboard-height: expected a height in points from 0 to 16384 (got '-3')"},
        BadCase{{"--resource-root="}, "--resource-root: expected a path (got '')"},
        BadCase{{"--screenshot", ""}, "--screenshot: expected a path (got '')"},
        BadCase{{"--server-address", "http://game.example.com/"},
                "--server-address: expected [http:// or https://]HOST[:PORT], without path "
                "(got 'http://game.example.com/')"},
        BadCase{{"--server", "remote"}, "--server: expected local (got 'remote')"},
        BadCase{{"--server", "local", "--server-address", "10.0.0.7"},
                "--server local and a server address exclude each other"},
        BadCase{{"--server", "local", "--server-delay", "-1"},
                "--server-delay: expected a number of seconds from 0 to 600 (got '-1')"},
        BadCase{{"--server", "local", "--server-delay", "601"},
                "--server-delay: expected a number of seconds from 0 to 600 (got '601')"},
        BadCase{{"--server", "local", "--server-delay", "3s"},
                "--server-delay: expected a number of seconds from 0 to 600 (got '3s')"},
        BadCase{{"--server-delay", "3"}, "--server-delay needs --server local"},
        BadCase{{"--demo-afresh"}, "--demo-afresh needs --server local"}));

// The key is a secret: a malformed one is refused without being repeated anywhere.
TEST_F(AppSettingsTest, AMalformedKeyIsRefusedWithoutRepeatingIt) {
    // Each key breaks the form in its own way: too few parts, too many, an empty part,
    // 0x100000000, which is one above the largest 32-bit value, a sign, a space, 0x without
    // digits, plain text, and nothing at all.
    const char* keys[] = {"1,2,3",    "1,2,3,4,5", "1,,3,4", "1,2,3,0x100000000", "-1,2,3,4", "1, 2,3,4",
                          "0x,1,2,3", "s3cr3t",    ""};
    for (const char* key : keys) {
        EXPECT_FALSE(parse({"--ccz-key", key})) << key;
        // The comparison is exact, and the text has no "(got ...)" ending as the errors of other
        // options do, so nothing of the key can slip into it.
        EXPECT_EQ(m_error, "--ccz-key: expected four 32-bit numbers separated by commas");
    }
    // The same rule holds when the key comes from the environment; the error then names the
    // variable, not the option.
    m_environment = {{"TAVREL_CCZ_KEY", "s3cr3t"}};
    EXPECT_FALSE(parse({}));
    EXPECT_EQ(m_error, "TAVREL_CCZ_KEY: expected four 32-bit numbers separated by commas");
}

// The store platform's credentials and the stand-in's token come from settings only; the key and the
// token are secrets.
TEST_F(AppSettingsTest, TheStoreCredentialsAreSettingsWhoseSecretsAreNeverRepeated) {
    ASSERT_TRUE(parse({})) << m_error;
    EXPECT_EQ(m_settings.storeAppId, 0);
    EXPECT_EQ(m_settings.storeAppKey, "");
    EXPECT_FALSE(m_settings.storeToken);

    m_environment = {{"TAVREL_STORE_APP_KEY", "0123456789abcdef0123456789abcdef"},
                     {"TAVREL_STORE_TOKEN", "player-token"}};
    // The id comes from an option and the key and token from variables, so one set of credentials
    // can be put together from both.
    ASSERT_TRUE(parse({"--store-app-id", "5012"})) << m_error;
    EXPECT_EQ(m_settings.storeAppId, 5012);
    EXPECT_EQ(m_settings.storeAppKey, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(*m_settings.storeToken, "player-token");

    // Upper-case digits, half the length, and text that is not hexadecimal.
    for (const char* key : {"0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef", "s3cr3t"}) {
        EXPECT_FALSE(parse({"--store-app-key", key})) << key;
        EXPECT_EQ(m_error, "--store-app-key: expected 32 lowercase hexadecimal digits");
    }
    EXPECT_FALSE(parse({"--store-token", "line\nbreak\x01"}));
    // The wording of this error is left open; what counts is that "break", a piece of the refused
    // token, does not appear in it.
    EXPECT_EQ(m_error.find("break"), std::string::npos) << m_error;
    // An id of 0 is what the settings hold when none was given, so it is refused as a value.
    EXPECT_FALSE(parse({"--store-app-id", "0"}));
}

TEST_F(AppSettingsTest, TheServerAddressComesFromItsOptionOrItsVariable) {
    ASSERT_TRUE(parse({})) << m_error;
    EXPECT_FALSE(m_settings.serverAddress) << "no built-in server";
    m_environment = {{"TAVREL_SERVER_ADDRESS", "10.0.0.7"}};
    ASSERT_TRUE(parse({})) << m_error;
    EXPECT_EQ(*m_settings.serverAddress, "10.0.0.7");
    ASSERT_TRUE(parse({"--server-address=https://game.example.com:8443"})) << m_error;
    EXPECT_EQ(*m_settings.serverAddress, "https://game.example.com:8443");
    EXPECT_FALSE(m_settings.localServer);
    // This replaces the whole map, so the address variable is gone. That matters because the local
    // server and a server address exclude each other.
    m_environment = {{"TAVREL_SERVER", "local"}};
    ASSERT_TRUE(parse({})) << m_error;
    EXPECT_TRUE(m_settings.localServer);
}

TEST_F(AppSettingsTest, TheLocalServerStartsOnTheLoopbackAndBecomesTheServerAddress) {
    gx::GxResourceRoot::setPath(std::string(GX_RES_DIR) + "/");
    // Where the demo players' state would be kept: never the user's own folder.
    gx::test::GxTempDir writable;
    gx::GxWritableFolder::setPath(writable.path());
    ASSERT_TRUE(parse({"--server", "local"})) << m_error;
    // Declared after the temporary folder and therefore destroyed before it, so the folder
    // outlasts the server that may keep state in it.
    std::unique_ptr<FakeGameServer> server;
    ASSERT_TRUE(applyGameSettings(m_settings, &server, &m_error)) << m_error;
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(server->isListening());
    EXPECT_EQ(SERVER_API_URL(), server->address() + "/tavrel/index.php?r=");
    // Searching backwards from position 0 can only match at the start, so this checks the loopback
    // host and leaves the port open.
    EXPECT_EQ(SERVER_ADDRESS().rfind("127.0.0.1:", 0), 0u) << SERVER_ADDRESS();
    // Both paths are set for the whole process, and the temporary folder is about to go, so they
    // must not stay pointed at this test's folders.
    gx::GxResourceRoot::setPath("");
    gx::GxWritableFolder::setPath("");

    ASSERT_TRUE(parse({"--server-address", "10.0.0.7"})) << m_error;
    // Stays null, because a given address starts no server. The first server is still alive at
    // this point, so the URL below also shows that the new address replaces the local one.
    std::unique_ptr<FakeGameServer> none;
    ASSERT_TRUE(applyGameSettings(m_settings, &none, &m_error)) << m_error;
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(SERVER_API_URL(), "http://10.0.0.7/tavrel/index.php?r=");
}

TEST_F(AppSettingsTest, TheLocalServerHoldsItsAnswersForTheDelayGiven) {
    ASSERT_TRUE(parse({})) << m_error;
    EXPECT_EQ(m_settings.serverDelay.count(), 0);
    m_environment = {{"TAVREL_SERVER", "local"}, {"TAVREL_SERVER_DELAY", "0.25"}};
    ASSERT_TRUE(parse({})) << m_error;
    // The delay is given in seconds, with fractions allowed, and kept in milliseconds: 0.25
    // becomes 250 and 3 becomes 3000.
    EXPECT_EQ(m_settings.serverDelay.count(), 250);
    // The option overrides the variable's 0.25, while TAVREL_SERVER still supplies the local
    // server that a delay needs.
    ASSERT_TRUE(parse({"--server-delay=3"})) << m_error;
    EXPECT_EQ(m_settings.serverDelay.count(), 3000);
}

TEST_F(AppSettingsTest, AMalformedVariableNamesTheVariable) {
    m_environment = {{"TAVREL_DPI", "high"}};
    EXPECT_FALSE(parse({}));
    EXPECT_EQ(m_error, "TAVREL_DPI: expected a whole number from 1 to 10000 (got 'high')");
    // The variable still says "high": once the option is given, the variable's text is no reason
    // to refuse.
    EXPECT_TRUE(parse({"--dpi", "160"})) << "an option makes the variable irrelevant";
}

TEST_F(AppSettingsTest, TheUsageListsEveryOptionAndItsVariable) {
    const std::string usage = appSettingsUsage("tavrel");
    // Each piece is only searched for, so the order and the explanations of the usage text are
    // free to change. A new option is not checked until it is added to this list.
    for (const char* text :
         {"--resource-root DIR", "[TAVREL_RESOURCE_ROOT]", "--writable-folder DIR", "--ccz-key K0,K1,K2,K3",
          "--keyboard-height POINTS", "--dpi N", "--window-size WxH", "--frames N", "--screenshot FILE",
          "--server-address [SCHEME://]HOST[:PORT]", "[TAVREL_SERVER_ADDRESS]", "--server local",
          "[TAVREL_SERVER]", "--demo-afresh", "--help"}) {
        EXPECT_NE(usage.find(text), std::string::npos) << text;
    }
}

}  // namespace
