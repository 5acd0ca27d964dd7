#include "Classes/localserver/AccountPeer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

FakeGameRequest renameOf(const std::string& name, const std::string& user = "10001") {
    FakeGameRequest request;
    request.action = AccountPeer::kRenameAction;
    request.params = {{"userid", user}, {"name", name}};
    return request;
}

// A login reply with the gems (field 5) and the renamed flag (field 34).
std::string loginWith(int gems, int renamed) {
    std::string reply = "1#0";
    for (int field = 1; field <= 36; ++field) {
        reply += "%" + (field == 5 ? std::to_string(gems) : field == 34 ? std::to_string(renamed) : "x");
    }
    return reply;
}

TEST(AccountPeerTest, TheFirstRenameIsFreeTheNextCostAndTheReservedNameIsRefused) {
    AccountPeer peer([](const std::string& account) {
        return account == "10001" ? loginWith(250, 0) : account == "10002" ? loginWith(99, 1) : "1#";
    });
    struct Case {
        const char* name;
        const char* user;
        const char* reply;
    };
    const Case cases[] = {
        {AccountPeer::kReservedName, "10001", "0#0"},
        {"", "10001", "0#0"},
        {"曹孟德", "10001", "1#曹孟德#250"},  // free
        {"曹子桓", "10001", "1#曹子桓#150"},
        {"曹子建", "10001", "1#曹子建#50"},
        {"曹子文", "10001", "0#0"},         // 50 gems left
        {"老将军", "10002", "0#0"},         // renamed before, 99 gems
        {"老将军", "99999", "1#老将军#0"},  // no account in the login: free once, no gems
        {"老将", "99999", "0#0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(peer.answer(renameOf(c.name, c.user)).body, c.reply) << c.name << " " << c.user;
    }
}

}  // namespace
