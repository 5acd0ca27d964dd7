#include "Classes/localserver/AccountPeer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/localserver/DemoAccounts.h"
#include "Classes/net/CWeb.h"
#include "engine/platform/linux/GxCredentialStore.h"
#include "tests/support/GameLog.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {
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

// The rename as the game sends it, to the local server over the demo accounts, as the game runs it.
class AccountPeerRenameTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        std::string login = gxReadFile(std::string(GX_FIXTURES_DIR) + "/login/GetInfo.txt");
        login.erase(login.find_last_not_of("\r\n") + 1);
        m_accounts = std::make_shared<DemoAccounts>(
            [login](const std::string& action, const std::string&) {
                return action == DemoAccounts::kLoginAction ? login : std::string();
            },
            std::string(GX_RES_DIR) + "/Data/");
        AccountPeer::install(m_server,
                             std::make_shared<AccountPeer>(m_accounts, std::string(GX_RES_DIR) + "/Data/"));
        ASSERT_TRUE(GxCredentialStore::setStrings({{"userID", "10001"}, {"userPassWord", "tavrel-new"}}));
    }

    // The notes the rename brought.
    std::vector<std::string> rename(const std::string& name) {
        std::vector<std::string> notes;
        const char* names[] = {"SetNameSucess", "SetNameError"};
        const int noEvents[] = {-1};
        GameLog log(noEvents, names, notes);
        CWeb::getInstance()->changeName(name);
        EXPECT_TRUE(waitForAnswers()) << name;
        return notes;
    }

    // The name and gems the server's next login tells.
    std::string nameAndGems() {
        const std::vector<std::string> fields = splitString(m_accounts->loginReply("10001"), "%");
        return fields.size() > DemoAccounts::kGemsField
                   ? fields[DemoAccounts::kNameField] + " " + fields[DemoAccounts::kGemsField]
                   : std::string();
    }

    std::shared_ptr<DemoAccounts> m_accounts;
};

// Every reply that carries the name (the login data, profiles, rankings, the rename's own) is cut at
// these: a name holding one is refused as an unusable name is, and the account keeps its name and gems.
TEST_F(AccountPeerRenameTest, ANameHoldingAReplySeparatorIsRefusedAndTheNameStays) {
    const std::vector<std::string> names = {"曹#孟德", "曹%孟德", "$曹孟德", "曹孟德,",
                                            "曹;孟德", "曹|孟德", "曹^孟德"};
    ASSERT_EQ(names.size(), kReplySeparators.size());
    for (const std::string& name : names) {
        EXPECT_EQ(rename(name), std::vector<std::string>{"note SetNameError: 0"}) << name;
        EXPECT_EQ(nameAndGems(), "主公 300") << name;
    }
    EXPECT_EQ(rename("曹孟德"), std::vector<std::string>{"note SetNameSucess: 曹孟德#300"}) << "still free";
    EXPECT_EQ(nameAndGems(), "曹孟德 300");
    EXPECT_EQ(rename("曹|子桓"), std::vector<std::string>{"note SetNameError: 0"});
    EXPECT_EQ(nameAndGems(), "曹孟德 300") << "a paid rename refused costs nothing";
}

}  // namespace
}  // namespace gx::test
