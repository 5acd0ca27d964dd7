/*
 * Answers rename requests from a per-account record of gems and a renamed flag. answer takes the
 * lock, finds the record by "userid", with readAccount supplying its starting values from the
 * login reply, and hands it to rename, which changes it in place. The record is a reference into
 * m_accounts, so it must not be used once the lock is released.
 */
#include "Classes/net/AccountPeer.h"

#include <vector>

#include "Classes/base/TextUtils.h"
#include "engine/base/GxLog.h"

namespace {

constexpr size_t kGemsField = 5;
constexpr size_t kRenamedField = 34;

FakeGameReply refused() {
    return FakeGameReply::status('0', "0");
}

}  // namespace

AccountPeer::AccountPeer(LoginSource login) : m_login(std::move(login)) {}

void AccountPeer::install(FakeGameServer& server, const std::shared_ptr<AccountPeer>& peer) {
    server.route(kRenameAction, [peer](const FakeGameRequest& request) { return peer->answer(request); });
}

FakeGameReply AccountPeer::answer(const FakeGameRequest& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Account& account = PeerLogin::stateOf(m_accounts, requestParam(request.params, "userid"),
                                          [this](const std::string& userId) { return readAccount(userId); });
    if (request.action == kRenameAction) {
        return rename(account, requestParam(request.params, "name"));
    }
    return refused();
}

AccountPeer::Account AccountPeer::readAccount(const std::string& userId) const {
    Account account;
    const std::vector<std::string> field = PeerLogin::fields(m_login, userId);
    // Index 34 is the highest one read, so at least 35 fields are needed. A shorter reply yields
    // no gems and no earlier rename: the free rename still works, paid ones are refused.
    if (field.size() <= kRenamedField) {
        gx::GxLog("AccountPeer: the login reply holds no account; it starts without gems");
        return account;
    }
    account.gems = stringToInt(field[kGemsField]);
    account.renamed = stringToInt(field[kRenamedField]) != 0;
    return account;
}

FakeGameReply AccountPeer::rename(Account& account, const std::string& name) const {
    const int price = account.renamed ? kRenamePrice : 0;
    // The checks come before any change, so a refusal costs nothing. Starting with 250 gems and no
    // rename, the successes leave 250, 150 and 50; the fourth attempt is refused, as 50 is below
    // 100.
    if (name.empty() || name == kReservedName || account.gems < price) {
        return refused();
    }
    account.gems -= price;
    account.renamed = true;
    return FakeGameReply::success(name + "#" + intToString(account.gems));
}
