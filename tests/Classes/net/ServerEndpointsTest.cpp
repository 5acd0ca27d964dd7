/*
 * Checks how the one server address setting is accepted or refused, and how the endpoint URLs are
 * built from it. The address outlives a test, so each test sets what it needs before comparing
 * URLs. The reply status table is checked here too.
 */
#include "Classes/net/ServerEndpoints.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ServerEndpointsTest, ReplyStatusesMapOnlyTheirFourCharacters) {
    // find() gives a pointer to the mapped value, or null for a character outside the table. The
    // value can index NET_STATUS_TEXT: '0' gives 9, and entry 9 is the failure text checked below.
    EXPECT_EQ(*REPLY_STATUS.find('1'), 0);
    EXPECT_EQ(*REPLY_STATUS.find('2'), 8);
    EXPECT_EQ(*REPLY_STATUS.find('0'), 9);
    EXPECT_EQ(*REPLY_STATUS.find('3'), 10);
    EXPECT_EQ(REPLY_STATUS.find('4'), nullptr) << "left to the request core";
    EXPECT_STREQ(NET_STATUS_TEXT[9], "网络请求失败");
}

TEST(ServerEndpointsTest, EndpointsComeFromTheServerAddressSetting) {
    EXPECT_FALSE(setServerAddress("game.example.com/evil?r="))
        << "an address that changes the path is refused";
    // An earlier test in the same process may have set an address already, so the empty URL is
    // checked only when there is none.
    if (SERVER_ADDRESS().empty()) {
        EXPECT_EQ(SERVER_API_URL(), "") << "no address, no URL to send to";
    }
    ASSERT_TRUE(setServerAddress("game.example.com"));
    EXPECT_EQ(SERVER_ADDRESS(), "game.example.com");
    EXPECT_EQ(SERVER_ROOT_URL(), "http://game.example.com/");
    EXPECT_EQ(SERVER_API_URL() + "user/push", "http://game.example.com/tavrel/index.php?r=user/push");
    EXPECT_EQ(VERSION_CHECK_URL(), "http://game.example.com/tavrel/index.php?r=user/CheckVer&ver=");
    EXPECT_FALSE(setServerAddress(""));
    EXPECT_EQ(SERVER_ADDRESS(), "game.example.com") << "a refused address changes nothing";
}

TEST(ServerEndpointsTest, TheSchemeAndPortOfTheAddressReachTheEndpoints) {
    // The address as given, the address as read back without its scheme, and the root URL, which
    // keeps the scheme and falls back to http when none was given.
    struct Case {
        const char* address;
        const char* serverAddress;
        const char* rootUrl;
    };
    const Case cases[] = {
        {"game.example.com:8080", "game.example.com:8080", "http://game.example.com:8080/"},
        {"http://10.0.0.7", "10.0.0.7", "http://10.0.0.7/"},
        {"https://game.example.com", "game.example.com", "https://game.example.com/"},
        {"https://[2001:db8::7]:443", "[2001:db8::7]:443", "https://[2001:db8::7]:443/"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setServerAddress(c.address)) << c.address;
        EXPECT_EQ(SERVER_ADDRESS(), c.serverAddress);
        EXPECT_EQ(SERVER_ROOT_URL(), c.rootUrl);
        EXPECT_EQ(SERVER_API_URL(), std::string(c.rootUrl) + "tavrel/index.php?r=");
    }
}

TEST(ServerEndpointsTest, OnlyHostsWithASchemeAndPortAreServerAddresses) {
    for (const char* address :
         {"game.example.com", "10.0.0.7", "localhost", "a-b.example", "[::1]", "[2001:db8::7]", "[::1]:80",
          "game.example.com:65535", "http://game.example.com", "https://127.0.0.1:8443"}) {
        EXPECT_TRUE(isValidServerAddress(address)) << address;
    }
    // The refusals mark the edges of the accepted list: a scheme must be http or https in lower
    // case, a port runs from 1 to 65535 without a leading zero, and an IPv6 address needs its
    // brackets. Nothing may follow the host and port, not even a slash or a line break.
    for (const char* address : {"",
                                "ftp://game.example.com",
                                "HTTP://game.example.com",
                                "http://",
                                "game.example.com:",
                                "game.example.com:0",
                                "game.example.com:65536",
                                "game.example.com:080",
                                "game.example.com:8o",
                                "http://game.example.com/",
                                "game/path",
                                "user@host",
                                "host name",
                                "host?r=x",
                                "host#x",
                                "-host",
                                ".host",
                                "[]",
                                "[::1",
                                "::1",
                                "[::1]:",
                                "host\n",
                                "https://host:443/x"}) {
        EXPECT_FALSE(isValidServerAddress(address)) << address;
    }
    // The letter a is fine in a host, so it is the length that gets this refused. DNS names end at
    // 253 characters.
    EXPECT_FALSE(isValidServerAddress(std::string(254, 'a')));
}

}  // namespace
