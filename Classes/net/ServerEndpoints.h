#pragma once

#include <string>

#include "Classes/base/ConstantTable.h"

// What the server link needs to reach the server and to read its answers. All of it is literal and
// constant-initialised, except the endpoints, which are built once from the server-address setting at
// start-up.

// The client version sent with every request.
inline constexpr const char* CLIENT_VERSION = "0";

// The server endpoints, built from the server address by setServerAddress. Until an address is set all
// four are empty, and so is every URL made from them: a request without a server fails instead of
// going somewhere unintended.
// The host and, when one was given, ":" and the port.
const std::string& SERVER_ADDRESS();
// "http://" (or "https://") + address + "/": where update packages are downloaded.
const std::string& SERVER_ROOT_URL();
// "http://" (or "https://") + address + "/tavrel/index.php?r=": the action name is appended.
const std::string& SERVER_API_URL();
// The version check: the local image version is appended.
const std::string& VERSION_CHECK_URL();

// An optional scheme, "http://" (the default, what the server speaks today) or "https://" (the client
// then verifies the server's certificate and name), a host name or an IP address (IPv6 in brackets) and
// an optional ":" with a port from 1 to 65535. Nothing else: a path, user, query or blank would change
// where the requests go.
bool isValidServerAddress(const std::string& address);
// Builds the endpoints; false, changing nothing, for an address isValidServerAddress refuses. Main
// thread, at start-up, before any request.
bool setServerAddress(const std::string& address);
// Forgets the address: every endpoint is empty again, as before the first setServerAddress.
void clearServerAddress();

// Request statuses: the text shown for each, and the status of each first character of a reply ('1'
// success, '2' user check failed, '0' request failed, '3' client too old). Other characters are the
// request core's to judge: find answers null for them.
inline constexpr ConstantEntry<const char*> kNetStatusTexts[] = {
    {1, "网络已断开"},   {2, "连接超时"},     {3, "客户端错误"},   {4, "服务器错误"},   {5, "网络协议错误"},
    {6, "返回类型错误"}, {7, "请求类型错误"}, {8, "用户验证失败"}, {9, "网络请求失败"},
};
inline constexpr ConstantTable<const char*> NET_STATUS_TEXT(kNetStatusTexts, "");
inline constexpr ConstantEntry<int> kReplyStatuses[] = {{'1', 0}, {'2', 8}, {'0', 9}, {'3', 10}};
inline constexpr ConstantTable<int> REPLY_STATUS(kReplyStatuses, -1);
