/*
 * Answers four account actions on state shared through DemoAccounts. answer takes the peer's lock,
 * tries to load the tables, then picks the branch by action name. The checks and changes of a
 * branch run inside one DemoAccounts::update callback, with the checks placed before any gems are
 * taken. Rename and tutorial come first because they need no tables; the stamina purchase and the
 * challenge refresh are refused until m_loaded is set.
 */
#include "Classes/localserver/AccountPeer.h"

#include <utility>
#include <vector>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/localserver/DemoAccounts.h"
#include "Classes/shell/WindowManager.h"

namespace {

constexpr size_t kRenamedField = 34;
constexpr size_t kTutorialField = 25;
constexpr int kStaminaFull = 1;
constexpr int kNoPurchaseLeft = 2;
constexpr int kTooFewGems = 3;
// Refusal codes belong to their action: 1 means too few gems here but full stamina in the
// purchase.
constexpr int kChallengeTooFewGems = 1;

FakeGameReply refused(int reason = 0) {
    return FakeGameReply::status('0', intToString(reason));
}

}  // namespace

AccountPeer::AccountPeer(LoginSource login) : m_accounts(PeerLogin::accountsOf(std::move(login))) {}

AccountPeer::AccountPeer(std::shared_ptr<DemoAccounts> accounts, std::string dataFolder)
    : m_accounts(std::move(accounts)), m_dataFolder(std::move(dataFolder)) {}

AccountPeer::~AccountPeer() = default;

void AccountPeer::install(FakeGameServer& server, const std::shared_ptr<AccountPeer>& peer) {
    for (const char* action : {kRenameAction, kStaminaAction, kChallengeRefreshAction, kTutorialAction}) {
        server.route(action, [peer](const FakeGameRequest& request) { return peer->answer(request); });
    }
}

void AccountPeer::loadTables() {
    // An empty folder leaves m_loaded false, which is what later refuses the actions that need
    // tables.
    if (m_loaded || m_dataFolder.empty()) {
        return;
    }
    // Set before the reads and whatever they find, so the files are tried once.
    m_loaded = true;
    TableRow::forEachInFile(m_dataFolder + "globalConfig.xml", [this](const TableRow& row) {
        m_config[row.getText("key")] = row.getInt("value");
    });
    TableRow::forEachInFile(m_dataFolder + "t_vipinfo.xml", [this](const TableRow& row) {
        m_staminaLimits[row.getInt("viplv")] = row.getInt("BuyEn");
    });
}

FakeGameReply AccountPeer::answer(const FakeGameRequest& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    loadTables();
    const std::string userId = requestParam(request.params, "userid");
    if (request.action == kRenameAction) {
        const std::string name = requestParam(request.params, "name");
        return m_accounts->update(userId, [&name](DemoAccounts::Account& account) {
            // With the mark at 0 the price is 0; the mark is then set, so the next rename costs
            // 100, and 250 gems become 150.
            const bool renamed = account.number(kRenamedField) != 0;
            const int price = renamed ? kRenamePrice : 0;
            if (name.empty() || name == kReservedName || account.gems() < price ||
                name.find_first_of(kReplySeparators) != std::string::npos) {
                return refused();
            }
            account.setGems(account.gems() - price);
            account.setNumber(kRenamedField, 1);
            account.setField(DemoAccounts::kNameField, name);
            return FakeGameReply::success(name + "#" + intToString(account.gems()));
        });
    }
    if (request.action == kTutorialAction) {
        const std::string text = requestParam(request.params, "text");
        // Digits and commas alone pass, so the stored field cannot hold a "#". An empty text
        // passes too.
        if (text.find_first_not_of("0123456789,") != std::string::npos) {
            return refused();
        }
        return m_accounts->update(userId, [&text](DemoAccounts::Account& account) {
            account.setField(kTutorialField, text);
            return FakeGameReply::success("");
        });
    }
    if (!m_loaded) {
        return refused();
    }
    if (request.action == kStaminaAction) {
        return m_accounts->update(userId, [this](DemoAccounts::Account& account) {
            const int stamina = static_cast<int>(account.number(DemoAccounts::kPowerField));
            // The count before this purchase sets the price and is compared with the limit; the
            // reply carries the count after it.
            const int bought = static_cast<int>(account.number(DemoAccounts::kPowerBoughtField));
            const auto limit =
                m_staminaLimits.find(static_cast<int>(account.number(DemoAccounts::kVipField)));
            const int price = WindowManager::getEnergyPrice(bought);
            // A key the file lacks reads as 0 through operator[], so without the limit an account
            // at 0 stamina already counts as full.
            if (stamina >= m_config["accountPowerLimit"]) {
                return refused(kStaminaFull);
            }
            if (limit == m_staminaLimits.end() || bought >= limit->second) {
                return refused(kNoPurchaseLeft);
            }
            if (account.gems() < price) {
                return refused(kTooFewGems);
            }
            account.setGems(account.gems() - price);
            // The limit is tested before the purchase, not after: at limit 100, stamina 99 plus 50
            // becomes 149.
            account.setNumber(DemoAccounts::kPowerField, saturatingSum(stamina, m_config["buyPowerValue"]));
            account.setNumber(DemoAccounts::kPowerBoughtField, bought + 1);
            return FakeGameReply::success(int64ToString(account.number(DemoAccounts::kPowerField)) + "#" +
                                          intToString(account.gems()) + "#" + intToString(bought + 1));
        });
    }
    if (request.action == kChallengeRefreshAction) {
        return m_accounts->update(userId, [this](DemoAccounts::Account& account) {
            const int price = m_config["dailyChallengeRefreshPrice"];
            // Of the kept reply only the part before the first "#" is used; the account's own gems
            // are put after it.
            const std::vector<std::string> demo =
                splitString(m_accounts->keptText(account, kChallengeRefreshAction), "#");
            if (account.gems() < price) {
                return FakeGameReply::status('0', intToString(kChallengeTooFewGems));
            }
            account.setGems(account.gems() - price);
            return FakeGameReply::success((demo.empty() ? std::string() : demo[0]) + "#" +
                                          intToString(account.gems()));
        });
    }
    return refused();
}
