#pragma once

#include <functional>
#include <string>
#include <vector>

// Where the local server's peers start a demo account from: its login reply ("User/GetInfo"), as the demo
// replies give it. Any thread.
class PeerLogin {
public:
    // The whole login reply of the account ("userid"): "1#" and the "%"-separated login data.
    using Source = std::function<std::string(const std::string& account)>;

    // The account's login data, cut at every "%"; no field when there is no source, or its reply holds no
    // "#".
    static std::vector<std::string> fields(const Source& source, const std::string& account);
};
