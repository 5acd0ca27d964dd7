/*
 * Takes the payload of a login reply apart into its fields, and adapts a bare login source to the
 * two-argument reader a DemoAccounts is built on.
 */
#include "Classes/localserver/PeerLogin.h"

#include <string_view>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/localserver/DemoAccounts.h"

std::vector<std::string> PeerLogin::fields(const Source& source, const std::string& account) {
    const std::string reply = source ? source(account) : std::string();
    const size_t separator = reply.find('#');
    if (separator == std::string::npos) {
        return {};
    }
    return splitString(std::string_view(reply).substr(separator + 1), "%");
}

std::shared_ptr<DemoAccounts> PeerLogin::accountsOf(Source source, std::string dataFolder) {
    return std::make_shared<DemoAccounts>(
        [source = std::move(source)](const std::string& action, const std::string& account) {
            // A missing source and an action other than the login both give an empty text.
            return source && action == DemoAccounts::kLoginAction ? source(account) : std::string();
        },
        std::move(dataFolder));
}
