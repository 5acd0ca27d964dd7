#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Classes/localserver/DemoAccounts.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/localserver/PeerLogin.h"

class CGeneral;
class ExchangeTable;
class GeneralTable;
class ItemTable;

// The card actions of the local game server: training ("User/lvup"), promotion ("User/general_lvup"),
// rarity ("user/GeneralRarityUp"), equipment ("user/equip_general"), exchanges ("User/Exchange") and the
// strategy setup ("user/ChangeStaff", "user/EditStaff"), decided by rules of ours over the sample tables
// and answered in the replies' forms, over each account's state (by the request's "userid", shared with the
// other peers): its generals, copper, bag and strategy setup; a refused action answers "0" and changes
// nothing.
//
// The rules: a general trains while his level is below the account's level and the highest player level
// and the copper pays trainCostAtLevel; he is promoted below grade 9 with every slot of his grade filled;
// his rarity rises up to 6 for the fragments "fragsNeededToBreak" asks; a piece goes on an empty slot of
// his grade that asks for it, out of the bag; an exchange takes its recipe's materials count times (copper,
// item 10, from the account's copper) and gives as many of its item (a general card makes the general
// owned, as a grant does); an owned counsellor card becomes the counsellor; the current counsellor's four
// slots take owned strategy cards (or 0), a slot the card locks only 0. The setup reply is the counsellor
// and his four strategies.
//
// It reads the tables of the data folder itself, at the first request, on the server's thread; every
// request is answered under its own lock.
class CardPeer {
public:
    using LoginSource = PeerLogin::Source;

    // dataFolder: where "t_iteminfo.xml", "t_general.xml", "t_exchange.xml" and "globalConfig.xml" lie,
    // with its trailing "/".
    // Accounts of the peer's own, from the login source.
    CardPeer(std::string dataFolder, LoginSource login);
    CardPeer(std::string dataFolder, std::shared_ptr<DemoAccounts> accounts);
    ~CardPeer();
    CardPeer(const CardPeer&) = delete;
    CardPeer& operator=(const CardPeer&) = delete;

    // Routes the card actions of the server to the peer, which the routes keep.
    static void install(FakeGameServer& server, const std::shared_ptr<CardPeer>& peer);

    FakeGameReply answer(const FakeGameRequest& request);

private:
    static constexpr int kSlots = 5;

    struct General {
        int level = 1;
        int grade = 0;
        int rarity = 0;
        // The piece on each slot; 0 for none.
        std::array<int, kSlots> slots{};
    };
    struct Account {
        int level = 0;
        int copper = 0;
        int gems = 0;
        std::map<int, int> bag;
        std::map<int, General> generals;
        int counselor = 0;
    };
    using Params = std::map<std::string, std::string>;

    void loadTables();
    Account readAccount(const std::vector<std::string>& field) const;
    // What the action changed, into the account's shared state.
    void writeAccount(const Account& account, DemoAccounts::Account& state) const;
    FakeGameReply apply(Account& account, const FakeGameRequest& request) const;

    FakeGameReply train(Account& account, const Params& params) const;
    FakeGameReply promote(Account& account, const Params& params) const;
    FakeGameReply raiseRarity(Account& account, const Params& params) const;
    FakeGameReply equip(Account& account, const Params& params) const;
    FakeGameReply exchange(Account& account, const Params& params) const;
    FakeGameReply changeCounselor(Account& account, const Params& params) const;
    FakeGameReply editStrategies(Account& account, const Params& params) const;
    // Whether the account owns the item and the item table has it as that type.
    bool ownsCard(const Account& account, int itemId, int type) const;

    // The general the "id" parameter names; state and record only when the account owns him and the
    // general table has him.
    struct Owned {
        int id = 0;
        General* state = nullptr;
        const CGeneral* record = nullptr;
    };
    Owned ownedGeneral(Account& account, const Params& params) const;
    // The account's count of the item; copper (item 10) and gems (item 80) are the account's.
    static int countOf(const Account& account, int itemId);
    static void addCount(Account& account, int itemId, int count);
    void ownGeneral(Account& account, int generalId) const;

    std::mutex m_mutex;
    const std::string m_dataFolder;
    const std::shared_ptr<DemoAccounts> m_accounts;
    bool m_loaded = false;
    std::unique_ptr<ItemTable> m_items;
    std::unique_ptr<GeneralTable> m_generals;
    std::unique_ptr<ExchangeTable> m_recipes;
    int m_maxPlayerLevel = 0;
    std::string m_fragmentsToBreak;
};
