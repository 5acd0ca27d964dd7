#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DemoAccounts;

// Where the local server's peers start a demo account from: its login reply ("User/GetInfo"), as the demo
// replies give it. Any thread.
class PeerLogin {
public:
    // The whole login reply of the account ("userid"): "1#" and the "%"-separated login data.
    using Source = std::function<std::string(const std::string& account)>;

    // The account's login data, cut at every "%"; no field when there is no source, or its reply holds no
    // "#".
    static std::vector<std::string> fields(const Source& source, const std::string& account);

    // Accounts of a peer's own that start from the login source alone, for a peer not given the server's;
    // dataFolder as DemoAccounts takes it.
    static std::shared_ptr<DemoAccounts> accountsOf(Source source, std::string dataFolder = {});

    // The run's state of an account, made by `read` the first time the account is met. Under the peer's
    // lock.
    template <typename State, typename Read>
    static State& stateOf(std::map<std::string, State>& states, const std::string& account,
                          const Read& read) {
        auto found = states.find(account);
        if (found == states.end()) {
            found = states.emplace(account, read(account)).first;
        }
        return found->second;
    }
};
