/*
 * Holds the server's address and the URLs derived from it in one function-local static. The four
 * accessors return references into it, empty until setServerAddress first accepts an address; a
 * later accepted address changes what those references read.
 */
#include "Classes/shell/GameConstants.h"

#include <algorithm>
#include <cctype>

namespace {

struct ServerEndpoints {
    std::string address;
    std::string rootUrl;
    std::string apiUrl;
    std::string versionCheckUrl;
};

// Built at the first use, after main has begun, never by a static initialiser.
ServerEndpoints& endpoints() {
    static ServerEndpoints instance;
    return instance;
}

bool isHostNameCharacter(char c) {
    // The cast keeps a negative char out of isalnum, where it would be undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
}

bool isIPv6Character(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
}

}  // namespace

const std::string& SERVER_ADDRESS() {
    return endpoints().address;
}

const std::string& SERVER_ROOT_URL() {
    return endpoints().rootUrl;
}

const std::string& SERVER_API_URL() {
    return endpoints().apiUrl;
}

const std::string& VERSION_CHECK_URL() {
    return endpoints().versionCheckUrl;
}

bool isValidServerAddress(const std::string& address) {
    // 253 is the longest name DNS carries.
    if (address.empty() || address.size() > 253) {
        return false;
    }
    if (address.front() == '[') {
        // More than two characters, so "[]" is refused; only what lies between the brackets is
        // checked.
        return address.size() > 2 && address.back() == ']' &&
               std::all_of(address.begin() + 1, address.end() - 1, isIPv6Character);
    }
    return address.front() != '-' && address.front() != '.' &&
           std::all_of(address.begin(), address.end(), isHostNameCharacter);
}

bool setServerAddress(const std::string& address) {
    if (!isValidServerAddress(address)) {
        return false;
    }
    const std::string base = "http://" + address;
    // Replaces all four together, so they describe the same address; a refused one leaves the
    // former set.
    endpoints() = ServerEndpoints{
        address, base + "/", base + "/tavrel/index.php?r=", base + "/tavrel/index.php?r=user/CheckVer&ver="};
    return true;
}
