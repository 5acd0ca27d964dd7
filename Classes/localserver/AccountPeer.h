#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Classes/localserver/FakeGameServer.h"
#include "Classes/localserver/PeerLogin.h"

class DemoAccounts;

// The account actions of the local game server, decided by rules of ours over each account's state (by the
// request's "userid", shared with the other peers):
// - the rename ("user/SetName" with "name"): the first rename is free, each later one costs kRenamePrice
//   gems; success answers "<name>#<gems left>" and the name is the account's from then on. Refused ("0"):
//   the reserved name, an empty one, one holding a separator of the replies that carry names (the login
//   data, profiles, rankings: kReplySeparators), or a paid rename the gems do not cover.
// - the stamina purchase ("User/BuyEn"): "buyPowerValue" stamina for the price of today's purchase count
//   (WindowManager::getEnergyPrice), within the VIP level's "BuyEn" a day; answers "stamina#gems#purchases
//   today", refused with "1" (stamina at "accountPowerLimit" or above), "2" (no purchase left) or "3" (too
//   few gems).
// - the tutorial's progress ("user/UpdateTutorial" with "text", the finished groups joined by ","), kept as
//   the login's; "1#".
// - the challenge refresh ("user/Createchallenge"): the demo reply's stages for "dailyChallengeRefreshPrice"
//   gems, answering "stages#gems"; "1" when the gems fall short.
//
// Every request is answered under the peer's lock; any thread.
class AccountPeer {
public:
    using LoginSource = PeerLogin::Source;
    static constexpr const char* kRenameAction = "user/SetName";
    static constexpr const char* kStaminaAction = "User/BuyEn";
    static constexpr const char* kChallengeRefreshAction = "user/Createchallenge";
    static constexpr const char* kTutorialAction = "user/UpdateTutorial";
    // A name the server keeps for itself.
    static constexpr const char* kReservedName = "系统管理员";
    static constexpr int kRenamePrice = 100;

    // Accounts of the peer's own, from the login source; without tables only the rename is answered.
    explicit AccountPeer(LoginSource login);
    // dataFolder: where "globalConfig.xml" and "t_vipinfo.xml" lie, with its trailing "/".
    AccountPeer(std::shared_ptr<DemoAccounts> accounts, std::string dataFolder);
    ~AccountPeer();

    // Routes the peer's actions of the server to the peer, which the routes keep.
    static void install(FakeGameServer& server, const std::shared_ptr<AccountPeer>& peer);

    FakeGameReply answer(const FakeGameRequest& request);

private:
    void loadTables();

    const std::shared_ptr<DemoAccounts> m_accounts;
    const std::string m_dataFolder;
    std::mutex m_mutex;
    bool m_loaded = false;
    std::map<std::string, int> m_config;
    // Stamina purchases a day by VIP level.
    std::map<int, int> m_staminaLimits;
};
