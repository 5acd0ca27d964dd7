/*
 * Holds the server's URLs as one set derived from a single address. setServerAddress has the text
 * checked by isValidServerAddress, splits off the scheme and replaces all four strings together;
 * the getters return references into that shared set. Nothing here locks, so the address has to be
 * settled before other threads read it.
 */
#include "Classes/net/ServerEndpoints.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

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
    // The cast is needed because the character functions are undefined for negative char values,
    // which non-ASCII bytes can be.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
}

bool isIPv6Character(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool isValidHost(std::string_view host) {
    // 253 is the longest name DNS carries.
    if (host.empty() || host.size() > 253) {
        return false;
    }
    if (host.front() == '[') {
        // The size test refuses empty brackets, "[]".
        return host.size() > 2 && host.back() == ']' &&
               std::all_of(host.begin() + 1, host.end() - 1, isIPv6Character);
    }
    return host.front() != '-' && host.front() != '.' &&
           std::all_of(host.begin(), host.end(), isHostNameCharacter);
}

bool isValidPort(std::string_view port) {
    // Refusing a leading zero rules out "0" as well as "080". At most five digits reach std::stoi,
    // so it can neither fail nor overflow.
    if (port.empty() || port.size() > 5 || port.front() == '0' ||
        !std::all_of(port.begin(), port.end(), isDigit)) {
        return false;
    }
    return std::stoi(std::string(port)) <= 65535;
}

// The address split into its scheme (with "://"; "http://" when none is given) and the rest.
struct SplitAddress {
    // Both views point into the caller's text or a literal, so the address must outlive the split.
    std::string_view scheme;
    std::string_view hostAndPort;
};

std::optional<SplitAddress> splitAddress(std::string_view address) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (address.substr(0, scheme.size()) == scheme) {
            return SplitAddress{scheme, address.substr(scheme.size())};
        }
    }
    if (address.find("://") != std::string_view::npos) {
        return std::nullopt;
    }
    return SplitAddress{"http://", address};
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
    const std::optional<SplitAddress> split = splitAddress(address);
    if (!split) {
        return false;
    }
    std::string_view host = split->hostAndPort;
    // The last ':' starts the port unless it lies inside an IPv6 address's brackets.
    const size_t colon = host.rfind(':');
    // In "[a::b]" a ']' follows the last colon, so there is no port; in "[a::b]:80" none follows,
    // and "80" is checked as the port. A bare trailing ':' gives an empty port and is refused.
    if (colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos) {
        if (!isValidPort(host.substr(colon + 1))) {
            return false;
        }
        host = host.substr(0, colon);
    }
    return isValidHost(host);
}

bool setServerAddress(const std::string& address) {
    if (!isValidServerAddress(address)) {
        return false;
    }
    // Dereferenced without a test, because validation has already shown that the split succeeds.
    const SplitAddress split = *splitAddress(address);
    const std::string hostAndPort(split.hostAndPort);
    const std::string base = std::string(split.scheme) + hostAndPort;
    endpoints() =
        ServerEndpoints{hostAndPort, base + "/",
                        base + "/tavrel/index.php?r=", base + "/tavrel/index.php?r=user/CheckVer&ver="};
    return true;
}

void clearServerAddress() {
    endpoints() = ServerEndpoints{};
}
