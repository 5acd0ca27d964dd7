#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Classes/net/FakeGameServer.h"
#include "Classes/net/PeerLogin.h"

// The account actions of the local game server, decided by rules of ours: the rename ("user/SetName" with
// "name"). Each account (by the request's "userid") starts from the login reply the source gives (its
// gems and whether it was renamed) and keeps them for the run. The first rename is free, each later one
// costs kRenamePrice gems; success answers "<name>#<gems left>". Refused ("0"): the reserved name, an
// empty one, or a paid rename the gems do not cover. The gems are the peer's own count: what other peers
// spend is not taken off.
//
// Every request is answered under the peer's lock; any thread.
class AccountPeer {
public:
    using LoginSource = PeerLogin::Source;
    static constexpr const char* kRenameAction = "user/SetName";
    // A name the server keeps for itself.
    static constexpr const char* kReservedName = "系统管理员";
    static constexpr int kRenamePrice = 100;

    explicit AccountPeer(LoginSource login);

    // Routes the peer's actions of the server to the peer, which the routes keep.
    static void install(FakeGameServer& server, const std::shared_ptr<AccountPeer>& peer);

    FakeGameReply answer(const FakeGameRequest& request);

private:
    struct Account {
        int gems = 0;
        bool renamed = false;
    };

    Account readAccount(const std::string& userId) const;
    FakeGameReply rename(Account& account, const std::string& name) const;

    LoginSource m_login;
    std::mutex m_mutex;
    std::map<std::string, Account> m_accounts;
};
