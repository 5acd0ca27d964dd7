/*
 * Answers the card actions by working on a copy of the player's account. answer takes the lock,
 * loads the tables once and has readAccount unpack the login fields into an Account; apply then
 * picks the action, which checks its parameters and changes the copy. Only a reply that begins
 * with \"1#\" is carried back by writeAccount into the state shared with other peers. The actions
 * look up generals through ownedGeneral and move items, copper and gems through countOf and
 * addCount, so these hold the rules for what is owned and where it is kept.
 */
#include "Classes/localserver/CardPeer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CItem.h"
#include "Classes/data/ExchangeTable.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/localserver/PeerLogin.h"
#include "engine/base/GxLog.h"

namespace {

// The login data's fields the peer reads.
constexpr size_t kLevelField = 2;
constexpr size_t kCopperField = 4;
constexpr size_t kItemsField = 9;
constexpr size_t kDetailsField = 17;
constexpr size_t kCounselorField = 24;
constexpr int kStrategySlots = 4;
// The detail's numbers are id, level and grade at 0 to 2, the five slots at 3 to 7 and the rarity
// at 11. Those at 8 to 10 are not read by this peer, but writeAccount keeps them.
constexpr size_t kDetailNumbers = 12;
constexpr int kTopGrade = 9;
// The records of an exchange reply: a material taken, an item given.
constexpr int kRecordTaken = 6;
constexpr int kRecordGiven = 5;

// The body does not begin with \"1#\", so answer drops the changed copy and the account stays as
// it was.
FakeGameReply refused() {
    return FakeGameReply::raw("0");
}

// The parameter's number; false when it is missing or no number.
bool numberParam(const std::map<std::string, std::string>& params, const char* name, int& value) {
    return parseLeadingInt(requestParam(params, name), value);
}

std::string joinFields(std::initializer_list<int> numbers) {
    std::string text;
    for (const int number : numbers) {
        text += (text.empty() ? "" : "#") + intToString(number);
    }
    return text;
}

}  // namespace

CardPeer::CardPeer(std::string dataFolder, LoginSource login)
    : CardPeer(std::move(dataFolder), PeerLogin::accountsOf(std::move(login))) {}

CardPeer::CardPeer(std::string dataFolder, std::shared_ptr<DemoAccounts> accounts)
    : m_dataFolder(std::move(dataFolder)), m_accounts(std::move(accounts)) {}

CardPeer::~CardPeer() = default;

void CardPeer::install(FakeGameServer& server, const std::shared_ptr<CardPeer>& peer) {
    for (const char* action : {"User/lvup", "User/general_lvup", "user/GeneralRarityUp", "user/equip_general",
                               "User/Exchange", "user/ChangeStaff", "user/EditStaff"}) {
        // Each route holds its own shared pointer, so the peer lives as long as any of its routes.
        server.route(action, [peer](const FakeGameRequest& request) { return peer->answer(request); });
    }
}

FakeGameReply CardPeer::answer(const FakeGameRequest& request) {
    // Held for the whole request: it guards the loading of the tables as well as the reading and
    // writing back of the account.
    std::lock_guard<std::mutex> lock(m_mutex);
    loadTables();
    return m_accounts->update(requestParam(request.params, "userid"), [&](DemoAccounts::Account& state) {
        // A fresh copy for each request, so what another peer changed in the shared state is seen
        // here.
        Account account = readAccount(state.login);
        const FakeGameReply reply = apply(account, request);
        if (reply.body.rfind("1#", 0) == 0) {
            writeAccount(account, state);
        }
        return reply;
    });
}

// The names are compared exactly, with \"User\" and \"user\" told apart, and must match the list
// in install. An action routed there but not handled here is answered with 404.
FakeGameReply CardPeer::apply(Account& account, const FakeGameRequest& request) const {
    if (request.action == "User/lvup") {
        return train(account, request.params);
    }
    if (request.action == "User/general_lvup") {
        return promote(account, request.params);
    }
    if (request.action == "user/GeneralRarityUp") {
        return raiseRarity(account, request.params);
    }
    if (request.action == "user/equip_general") {
        return equip(account, request.params);
    }
    if (request.action == "User/Exchange") {
        return exchange(account, request.params);
    }
    if (request.action == "user/ChangeStaff") {
        return changeCounselor(account, request.params);
    }
    if (request.action == "user/EditStaff") {
        return editStrategies(account, request.params);
    }
    return FakeGameReply::httpError(404);
}

void CardPeer::loadTables() {
    if (m_loaded) {
        return;
    }
    // Set before the loading starts, so the files are read once, even when one of them yields
    // nothing.
    m_loaded = true;
    m_items = std::make_unique<ItemTable>(m_dataFolder + "t_iteminfo.xml");
    m_generals = std::make_unique<GeneralTable>(m_dataFolder + "t_general.xml");
    m_recipes = std::make_unique<ExchangeTable>(m_dataFolder + "t_exchange.xml");
    TableRow::forEachInFile(m_dataFolder + "globalConfig.xml", [this](const TableRow& row) {
        const std::string key = row.getText("key");
        if (key == "maxPlayerLevel") {
            m_maxPlayerLevel = row.getInt("value");
        } else if (key == "fragsNeededToBreak") {
            m_fragmentsToBreak = row.getText("value");
        }
    });
}

CardPeer::Account CardPeer::readAccount(const std::vector<std::string>& field) const {
    Account account;
    // The details are the last field that is required, so at least 18 fields are needed. The empty
    // account returned otherwise has level 0 and owns nothing.
    if (field.size() <= kDetailsField) {
        gx::GxLog("CardPeer: the login reply holds no account; every card action is refused");
        return account;
    }
    account.level = stringToInt(field[kLevelField]);
    account.copper = stringToInt(field[kCopperField]);
    account.gems = stringToInt(field[DemoAccounts::kGemsField]);
    // The items must be read before the details: a general card in the bag is what makes a general
    // owned, and the details only fill in generals found here.
    forEachField(field[kItemsField], "#", [&](std::string_view entry) {
        const std::vector<int> numbers = splitToInts(entry, ",");
        const int itemId = numbers[0];
        // An item written without a count is held as 0.
        account.bag[itemId] = numbers.size() > 1 ? numbers[1] : 0;
        const CItem* item = m_items->find(itemId);
        if (item && item->getType() == kItemTypeGeneralCard) {
            // Starts with the defaults, level 1 and empty slots, which stay when the account has
            // no detail for him.
            account.generals[itemId] = General();
        }
    });
    forEachField(field[kDetailsField], "#", [&](std::string_view entry) {
        const std::vector<int> numbers = splitToInts(entry, ",");
        const auto owned = account.generals.find(numbers[0]);
        // A detail that is too short, or of a general whose card is not in the bag, is passed
        // over.
        if (numbers.size() < kDetailNumbers || owned == account.generals.end()) {
            return;
        }
        General& general = owned->second;
        general.level = numbers[1];
        general.grade = numbers[2];
        for (int slot = 0; slot < kSlots; ++slot) {
            general.slots[slot] = numbers[3 + slot];
        }
        general.rarity = numbers[11];
    });
    // The counsellor's field may be missing in a shorter login; the account then has counsellor 0,
    // which stands for none.
    if (field.size() > kCounselorField) {
        account.counselor = stringToInt(field[kCounselorField]);
    }
    return account;
}

void CardPeer::writeAccount(const Account& account, DemoAccounts::Account& state) const {
    state.setCopper(account.copper);
    state.setGems(account.gems);
    for (const auto& [itemId, count] : account.bag) {
        // Copper and gems were set just above from their own fields; a bag entry under their ids
        // must not overwrite them.
        if (itemId != DemoAccounts::kCopperId && itemId != DemoAccounts::kGemsId &&
            state.itemCount(itemId) != count) {
            state.setItemCount(itemId, count);
        }
    }
    for (const auto& [id, general] : account.generals) {
        std::vector<int> detail = state.generalDetail(id);
        // A general without a detail is new to the shared state, so he counts once for the tasks;
        // the detail stored below keeps him from counting again.
        if (detail.empty()) {
            m_accounts->countEventTasks(state, DemoAccounts::kEventGeneralsGained, 1);
        }
        // The stored detail is taken as the base and lengthened with zeros, so numbers this peer
        // does not know survive the writing.
        detail.resize(std::max(detail.size(), kDetailNumbers), 0);
        detail[0] = id;
        detail[1] = general.level;
        detail[2] = general.grade;
        std::copy(general.slots.begin(), general.slots.end(), detail.begin() + 3);
        detail[kDetailNumbers - 1] = general.rarity;
        if (detail != state.generalDetail(id)) {
            state.setGeneralDetail(detail);
        }
    }
    // With no counsellor and no such field in the login, the field is left out instead of being
    // written as 0.
    if (account.counselor != 0 || state.login.size() > kCounselorField) {
        state.setNumber(kCounselorField, account.counselor);
    }
}

FakeGameReply CardPeer::train(Account& account, const Params& params) const {
    const Owned owned = ownedGeneral(account, params);
    // The lower of the two levels is the limit: with an account of level 20 and a highest level of
    // 60, a general trains up to 20.
    if (!owned.state || owned.state->level >= std::min(account.level, m_maxPlayerLevel)) {
        return refused();
    }
    General& general = *owned.state;
    // The price is that of the level he leaves, so it is taken before the level rises.
    const int cost = trainCostAtLevel(general.level, m_maxPlayerLevel);
    if (account.copper < cost) {
        return refused();
    }
    account.copper -= cost;
    ++general.level;
    return FakeGameReply::success(joinFields({account.copper, owned.id, general.level}));
}

FakeGameReply CardPeer::promote(Account& account, const Params& params) const {
    const Owned owned = ownedGeneral(account, params);
    if (!owned.state || owned.state->grade < 0 || owned.state->grade >= kTopGrade) {
        return refused();
    }
    General& general = *owned.state;
    // Only as many slots as the grade asks pieces for must be filled, counted from the first: a
    // grade with three pieces looks at slots 0 to 2.
    const size_t pieces = std::min<size_t>(owned.record->getEquipListForGrade(general.grade).size(), kSlots);
    if (!std::all_of(general.slots.begin(), general.slots.begin() + pieces,
                     [](int piece) { return piece != 0; })) {
        return refused();
    }
    ++general.grade;
    // The pieces are used up by the promotion. They left the bag when they were put on and do not
    // go back.
    general.slots.fill(0);
    return FakeGameReply::success(joinFields({owned.id, general.grade}));
}

FakeGameReply CardPeer::raiseRarity(Account& account, const Params& params) const {
    const Owned owned = ownedGeneral(account, params);
    if (!owned.state) {
        return refused();
    }
    // Asked with the present rarity, before it rises; a negative answer means no further rise and
    // is refused.
    const int needed = GeneralInfoManager::fragmentsToBreakAt(m_fragmentsToBreak, owned.state->rarity);
    const int fragmentId = owned.record->getFragId();
    if (needed < 0 || countOf(account, fragmentId) < needed) {
        return refused();
    }
    addCount(account, fragmentId, -needed);
    ++owned.state->rarity;
    return FakeGameReply::success(joinFields({owned.id, owned.state->rarity}));
}

FakeGameReply CardPeer::equip(Account& account, const Params& params) const {
    const Owned owned = ownedGeneral(account, params);
    int equipId = 0;
    int slot = 0;
    // The slot's range is checked here because it indexes the general's slots below.
    if (!owned.state || !numberParam(params, "equipid", equipId) || !numberParam(params, "src", slot) ||
        slot < 0 || slot >= kSlots) {
        return refused();
    }
    const std::vector<int> pieces = owned.record->getEquipListForGrade(owned.state->grade);
    // The piece must be the one the grade asks for at this very slot, the slot must be empty and
    // the bag must hold the piece.
    if (static_cast<size_t>(slot) >= pieces.size() || pieces[slot] != equipId ||
        owned.state->slots[slot] != 0 || countOf(account, equipId) < 1) {
        return refused();
    }
    addCount(account, equipId, -1);
    owned.state->slots[slot] = equipId;
    return FakeGameReply::success(joinFields({owned.id, equipId, slot}));
}

FakeGameReply CardPeer::exchange(Account& account, const Params& params) const {
    int recipeId = 0;
    int count = 0;
    if (!numberParam(params, "id", recipeId) || !numberParam(params, "count", count) || count < 1) {
        return refused();
    }
    const ExchangeRecord* recipe = m_recipes->findByExchangeId(recipeId);
    if (!recipe) {
        return refused();
    }
    const std::vector<ItemCount>& materials = recipe->getMaterials();
    // Every material is checked before any is taken, so a refused exchange has taken nothing.
    const bool enough = std::all_of(materials.begin(), materials.end(), [&](const ItemCount& material) {
        // Multiplied in 64 bits, since 50000 * 50000 does not fit an int. A positive product that
        // passes is no more than the count held, so the int product taken below fits.
        return countOf(account, material.itemId) >= int64_t{material.count} * count;
    });
    if (!enough) {
        return refused();
    }
    std::string records;
    for (const ItemCount& material : materials) {
        const int taken = material.count * count;
        addCount(account, material.itemId, -taken);
        records += joinFields({kRecordTaken, material.itemId, taken, 0}) + "|";
    }
    const int made = recipe->getItemObtained();
    addCount(account, made, count);
    const CItem* item = m_items->find(made);
    // A general card goes into the bag like other items and also makes the general owned.
    if (item && item->getType() == kItemTypeGeneralCard) {
        ownGeneral(account, made);
    }
    records += joinFields({kRecordGiven, made, count, 0});
    return FakeGameReply::success(records);
}

// state points into the account's map, so it is good only as long as that account and the
// general's entry in it. record may be set while state is null, for a general who is known but not
// owned, so callers test state first.
CardPeer::Owned CardPeer::ownedGeneral(Account& account, const Params& params) const {
    Owned owned;
    if (!numberParam(params, "id", owned.id)) {
        return owned;
    }
    const auto found = account.generals.find(owned.id);
    owned.record = m_generals->find(owned.id);
    if (found != account.generals.end() && owned.record) {
        owned.state = &found->second;
    }
    return owned;
}

int CardPeer::countOf(const Account& account, int itemId) {
    if (itemId == BagManager::kMoneyId) {
        return account.copper;
    }
    if (itemId == BagManager::kGemId) {
        return account.gems;
    }
    // Looked up with find, so asking for an item the account lacks adds no empty entry to the bag.
    const auto found = account.bag.find(itemId);
    return found == account.bag.end() ? 0 : found->second;
}

// A negative count takes away. Nothing here stops the count from going below 0, so callers check
// countOf first.
void CardPeer::addCount(Account& account, int itemId, int count) {
    int& held = itemId == BagManager::kMoneyId ? account.copper
                : itemId == BagManager::kGemId ? account.gems
                                               : account.bag[itemId];
    held = saturatingSum(held, count);
}

void CardPeer::ownGeneral(Account& account, int generalId) const {
    // A further card of an owned general leaves his level, grade, slots and rarity alone.
    if (account.generals.count(generalId) > 0) {
        return;
    }
    // As a granted general card starts: level 1, the table's grade and rarity.
    const CGeneral* record = m_generals->find(generalId);
    General general;
    general.grade = record ? record->getStartLevel() : 0;
    general.rarity = record ? record->getRarity() : 0;
    account.generals[generalId] = general;
}

bool CardPeer::ownsCard(const Account& account, int itemId, int type) const {
    const CItem* item = m_items->find(itemId);
    // An entry with count 0 does not count as owned.
    return item && item->getType() == type && countOf(account, itemId) > 0;
}

FakeGameReply CardPeer::changeCounselor(Account& account, const Params& params) const {
    int id = 0;
    if (!numberParam(params, "id", id) || !ownsCard(account, id, kItemTypeCounsellorCard)) {
        return refused();
    }
    account.counselor = id;
    return FakeGameReply::success(intToString(id));
}

FakeGameReply CardPeer::editStrategies(Account& account, const Params& params) const {
    int id = 0;
    const auto list = params.find("list");
    // Only the current counsellor's slots can be set, so ChangeStaff has to come before EditStaff
    // when the counsellor changes.
    if (!numberParam(params, "id", id) || id != account.counselor || list == params.end()) {
        return refused();
    }
    const std::vector<std::string> fields = splitString(list->second, ",");
    // All four slots are sent each time, with 0 for an empty one; a shorter or longer list is
    // refused.
    if (fields.size() != kStrategySlots) {
        return refused();
    }
    // The card's numbers after its first are the slot types; a slot it does not name is locked.
    const CItem* card = m_items->find(id);
    const std::vector<int> cardValues = card ? splitToInts(card->getItemValue(), ",") : std::vector<int>();
    std::string entry = intToString(id);
    for (int slot = 0; slot < kStrategySlots; ++slot) {
        int strategy = 0;
        if (!parseLeadingInt(fields[slot], strategy)) {
            return refused();
        }
        // Slot n looks at the card's number n + 1. For a card value of \"5,2,-1\" slot 0 is open,
        // slot 1 is locked by the negative number, and slots 2 and 3 are locked because the card
        // does not name them.
        const bool locked = static_cast<size_t>(slot + 1) >= cardValues.size() || cardValues[slot + 1] < 0;
        // 0 is accepted on a locked slot too, so a list can always name all four.
        if (strategy != 0 && (locked || !ownsCard(account, strategy, kItemTypeStrategyCard))) {
            return refused();
        }
        entry += "," + intToString(strategy);
    }
    return FakeGameReply::success(entry);
}
