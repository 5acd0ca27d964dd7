/*
 * Holds the state behind the local server's demo accounts: each account is a list of login fields
 * plus a map of named texts. An account's state is taken from m_source on first use and from then
 * on is changed in place; stateOf, keptText and startToday prepare it, and credit, addExp and the
 * task counters alter it. Most fields hold nested lists as text, so a change splits the field,
 * edits one entry and joins it again with the same separators. keepIn loads the accounts from a
 * file that written and save produce, and refuses a file that breaks the format or the number
 * ranges. The game's tables load on first need through loadTables, and install connects the routes
 * to the accounts.
 */
#include "Classes/localserver/DemoAccounts.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Classes/base/ServerCalendar.h"
#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/AccountLevelRules.h"
#include "Classes/data/AccountLevelTable.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/CItem.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/HeldGeneral.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/TroopTable.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/quests/EveryDay.h"
#include "engine/base/GxLog.h"
#include "engine/platform/linux/GxFileSystem.h"

namespace {

// The file's first line; a file without it is no state of ours.
constexpr const char* kFileHeading = "tavrel demo accounts 1";
// The key of the line that holds an account's login fields. No record in texts may use it, or read
// would take that record for the login.
constexpr const char* kLoginKey = "login";
// How many numbers a general's detail needs: generalDetail ignores shorter entries, so its callers
// may read positions 0 to 11 of any detail that is not empty.
constexpr size_t kDetailNumbers = 12;
// Besides 0, the one leading number with which creditRecords accepts a record.
constexpr int kRewardRecord = 5;
// Names the text that keeps the server date startToday last ran for, by which it tells a new day.
constexpr const char* kDayRecord = "day";
constexpr const char* kSignInCountAction = "User/GetEveryDayCount";
constexpr size_t kMintsField = 33;
constexpr size_t kWeekBattlesField = 35;
constexpr size_t kWeekBattlesBoughtField = 36;
constexpr size_t kTasksField = 27;
constexpr size_t kSelectedLegionField = 10;
// The legions are joined by "#" and the positions within one by "$".
constexpr size_t kLegionsField = 11;
constexpr int kLegions = 5;
// The quest peer's record of the main tasks handed in, which a file written before the daily tasks had a
// record of their own also holds those in (their ids lie below the main tasks').
constexpr const char* kMainTasksHandedInRecord = "QuestPeer/tasks handed in";
// restartDailyTasks parts the older shared record here: ids below this are daily tasks, the others
// stay main tasks.
constexpr int kFirstMainTask = 1001;

// A number the peers count with, and the range the game holds it in.
struct NumberRange {
    // Counts login fields in kLoginRanges, but the comma-separated counters of the sign-in text in
    // kSignInRanges.
    size_t index;
    // Used only for the reason that outOfRange gives.
    const char* name;
    // Both ends belong to the range.
    int64_t lowest;
    int64_t highest;
};

// The login data's: the client keeps each as an int (the recovery time too) and none is below nought; a
// level lies from 1 to the level table's last.
constexpr NumberRange kLoginRanges[] = {
    {DemoAccounts::kLevelField, "level", 1, INT_MAX},
    {DemoAccounts::kExpField, "experience", 0, INT_MAX},
    {DemoAccounts::kCopperField, "copper", 0, INT_MAX},
    {DemoAccounts::kGemsField, "gems", 0, INT_MAX},
    {DemoAccounts::kPowerField, "stamina", 0, INT_MAX},
    {DemoAccounts::kMaxPowerField, "maximum stamina", 0, INT_MAX},
    {DemoAccounts::kPowerRecoveredField, "stamina recovery time", 0, INT_MAX},
    {DemoAccounts::kPowerBoughtField, "stamina bought today", 0, INT_MAX},
    {kMintsField, "mints today", 0, INT_MAX},
    {kWeekBattlesField, "week battles today", 0, INT_MAX},
    {kWeekBattlesBoughtField, "week battles bought today", 0, INT_MAX},
};

// The sign-in counters' ("signedDays,claimedToday"): within a month and a day's claims.
constexpr NumberRange kSignInRanges[] = {
    {0, "sign-in days", 0, EveryDay::kMostDays},
    {1, "sign-in claims today", 0, EveryDay::kMostClaims},
};

// Null means the field has no range, and setNumber then stores the value as it is.
const NumberRange* loginRangeOf(size_t index) {
    for (const NumberRange& range : kLoginRanges) {
        if (range.index == index) {
            return &range;
        }
    }
    return nullptr;
}

// The payload of a whole reply: the text after its status and "#"; empty without one.
std::string payloadOf(const std::string& reply) {
    // Only the first "#" parts the status from the payload, which may hold more of them:
    // "1#5,2#6,0" gives "5,2#6,0".
    const size_t separator = reply.find('#');
    return separator == std::string::npos ? std::string() : reply.substr(separator + 1);
}

// Empty texts still get their separators, so a login joined with "%" keeps each field at its
// index.
std::string joinTexts(const std::vector<std::string>& texts, const char* separator) {
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        joined += (i == 0 ? "" : separator) + texts[i];
    }
    return joined;
}

// The daily tasks come back on a new day, each counted from nought, those handed in the day before too.
// The login's tasks: the main ones, ";", then each daily task's "id,count" joined by "#".
void restartDailyTasks(DemoAccounts::Account& account) {
    // For example, tasks "1001;3,2#5,1" with "4" handed in become "1001;3,0#4,0#5,0".
    std::vector<std::string> parts = splitString(account.field(kTasksField), ";");
    std::vector<int> ids;
    if (parts.size() >= 2) {
        forEachField(parts[1], "#", [&ids](std::string_view entry) {
            const std::vector<int> numbers = splitToInts(entry, ",");
            if (!numbers.empty()) {
                ids.push_back(numbers[0]);
            }
        });
    }
    // A daily task handed in has to be put back into the list from this record, and the record is
    // then dropped so that the task counts as open again.
    const auto handedIn = account.texts.find(DemoAccounts::kDailyTasksHandedInRecord);
    if (handedIn != account.texts.end()) {
        for (const int id : splitToInts(handedIn->second, ",")) {
            ids.push_back(id);
        }
        account.texts.erase(handedIn);
    }
    const auto mainHandedIn = account.texts.find(kMainTasksHandedInRecord);
    if (mainHandedIn != account.texts.end()) {
        std::vector<int> main;
        // An older record "12,1001,1003" sends 12 back to the daily tasks and keeps "1001,1003" as
        // main tasks handed in.
        for (const int id : splitToInts(mainHandedIn->second, ",")) {
            (id < kFirstMainTask ? ids : main).push_back(id);
        }
        mainHandedIn->second = joinInts(main, ",");
    }
    // With no daily task known from any of the three places, the tasks field is left untouched.
    if (ids.empty()) {
        return;
    }
    // unique drops only neighbouring duplicates, so the sort has to come first; an id may come
    // both from the list and from a handed-in record.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<std::string> entries;
    for (const int id : ids) {
        entries.push_back(intToString(id) + ",0");
    }
    // The field may have no daily part yet; the main part at index 0 is kept either way.
    parts.resize(std::max<size_t>(parts.size(), 2));
    parts[1] = joinTexts(entries, "#");
    account.setField(kTasksField, joinTexts(parts, ";"));
}

// A line of the file holds tabs between its parts and no line break: both are written as escapes.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // The backslash is doubled too, or a text holding a backslash followed by "t" would come
        // back as a tab.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses escaped. It fails on a backslash at the very end and on an escape that escaped does not
// write; out then holds only the part read so far.
bool unescaped(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash, so that the loop's own step goes past the
        // pair.
        if (++i == text.size()) {
            return false;
        }
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

// An index past the end reads as empty text, so a short login needs no check by its readers.
std::string DemoAccounts::Account::field(size_t index) const {
    return index < login.size() ? login[index] : std::string();
}

int64_t DemoAccounts::Account::number(size_t index) const {
    return stringToInt64(field(index));
}

// Grows the login with empty fields when needed: setting index 40 of a login with 12 fields makes
// it 41 long.
void DemoAccounts::Account::setField(size_t index, const std::string& text) {
    if (index >= login.size()) {
        login.resize(index + 1);
    }
    login[index] = text;
}

// Clamps to the range the field has in kLoginRanges, so a copper of -5 is stored as 0. setField
// does no such check.
void DemoAccounts::Account::setNumber(size_t index, int64_t value) {
    if (const NumberRange* range = loginRangeOf(index)) {
        value = std::clamp(value, range->lowest, range->highest);
    }
    setField(index, int64ToString(value));
}

int DemoAccounts::Account::copper() const {
    return saturatingInt(static_cast<double>(number(kCopperField)));
}

int DemoAccounts::Account::gems() const {
    return saturatingInt(static_cast<double>(number(kGemsField)));
}

// Copper is held twice, in its own login field and as an entry of the items. Both have to be set
// together, so a change should come through here and not through setNumber alone.
void DemoAccounts::Account::setCopper(int64_t copper) {
    const int value = saturatingInt(static_cast<double>(std::max<int64_t>(copper, 0)));
    setNumber(kCopperField, value);
    setItemCount(kCopperId, value);
}

// Keeps the gems field and the gems entry of the items equal, as setCopper does for copper.
void DemoAccounts::Account::setGems(int64_t gems) {
    const int value = saturatingInt(static_cast<double>(std::max<int64_t>(gems, 0)));
    setNumber(kGemsField, value);
    setItemCount(kGemsId, value);
}

// An item without an entry counts 0, and so does an entry that holds an id without a count.
int DemoAccounts::Account::itemCount(int itemId) const {
    int count = 0;
    forEachField(field(kItemsField), "#", [&](std::string_view entry) {
        const std::vector<int> numbers = splitToInts(entry, ",");
        if (!numbers.empty() && numbers[0] == itemId) {
            count = numbers.size() > 1 ? numbers[1] : 0;
        }
    });
    return count;
}

// Rebuilds the whole items list with one entry changed. With "7,3#9,1", setting item 7 to 5 gives
// "7,5#9,1" and setting it to 0 gives "9,1", unless 7 is copper or gems.
void DemoAccounts::Account::setItemCount(int itemId, int count) {
    std::vector<std::string> entries;
    bool found = false;
    forEachField(field(kItemsField), "#", [&](std::string_view entry) {
        std::vector<std::string> numbers = splitString(entry, ",");
        // Entries of other items are copied as text, so whatever else they hold survives.
        if (numbers.empty() || stringToInt(numbers[0]) != itemId) {
            entries.emplace_back(entry);
            return;
        }
        found = true;
        // Copper and gems keep their entries at 0, as a new account's login data has them.
        if (count <= 0 && itemId != kCopperId && itemId != kGemsId) {
            return;
        }
        // An entry may hold the id alone; numbers after the count are kept.
        numbers.resize(std::max<size_t>(numbers.size(), 2));
        numbers[1] = intToString(count);
        entries.push_back(joinTexts(numbers, ","));
    });
    // Setting an item that has no entry to 0 or less adds none.
    if (!found && count > 0) {
        entries.push_back(intToString(itemId) + "," + intToString(count));
    }
    setField(kItemsField, joinTexts(entries, "#"));
}

// An empty result means the general has no complete detail; callers test for that before they read
// by position.
std::vector<int> DemoAccounts::Account::generalDetail(int generalId) const {
    std::vector<int> detail;
    forEachField(field(kDetailsField), "#", [&](std::string_view entry) {
        std::vector<int> numbers = splitToInts(entry, ",");
        if (numbers.size() >= kDetailNumbers && numbers[0] == generalId) {
            detail = std::move(numbers);
        }
    });
    return detail;
}

// Gives the first position of the selected legion that is not 0: "0$0$1203$1100" gives 1203. The
// result is 0 when the legion is missing or has no general.
int DemoAccounts::Account::leadGeneral() const {
    const std::vector<std::string> legions = splitString(field(kLegionsField), "#");
    // As the client selects it: legion 0 for an index outside the five.
    const int64_t index = number(kSelectedLegionField);
    const size_t selected = index >= 0 && index < kLegions ? static_cast<size_t>(index) : 0;
    int lead = 0;
    if (selected < legions.size()) {
        forEachField(legions[selected], "$",
                     [&lead](std::string_view position) { lead = lead != 0 ? lead : stringToInt(position); });
    }
    return lead;
}

// The first number is the general's id and decides which entry is replaced; a general without an
// entry is added at the end.
void DemoAccounts::Account::setGeneralDetail(const std::vector<int>& numbers) {
    if (numbers.empty()) {
        return;
    }
    std::vector<std::string> entries;
    bool found = false;
    const std::string text = joinInts(numbers, ",");
    forEachField(field(kDetailsField), "#", [&](std::string_view entry) {
        // Reads the number at the start of the entry, before its first comma, which is the id.
        if (!found && stringToInt(entry) == numbers[0]) {
            found = true;
            entries.push_back(text);
        } else if (!entry.empty()) {
            entries.emplace_back(entry);
        }
    });
    if (!found) {
        entries.push_back(text);
    }
    setField(kDetailsField, joinTexts(entries, "#"));
}

// Loads nothing yet. The folder has to end with its separator, since loadTables appends the file
// names directly.
DemoAccounts::DemoAccounts(Source source, std::string dataFolder)
    : m_source(std::move(source)), m_dataFolder(std::move(dataFolder)) {}

DemoAccounts::~DemoAccounts() = default;

// Returns false only when there was a file that could not be used; a missing file or a fresh start
// is a success with no accounts. The path is kept in every case, so later saves go there.
bool DemoAccounts::keepIn(const std::string& path, bool afresh) {
    // Held for the whole load; the helpers called from here do not take it themselves.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = path;
    m_accounts.clear();
    std::ifstream file(path, std::ios::binary);
    if (afresh || !file) {
        return true;
    }
    // Must come before outOfRange, which takes the highest level from the tables.
    loadTables();
    // One byte past the bound tells a larger file, which is never read further.
    std::string text(kMostFileBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The buffer was made at full size; gcount tells how many bytes really came.
    text.resize(static_cast<size_t>(file.gcount()));
    file.close();
    std::string why;
    if (text.size() > kMostFileBytes) {
        why = "is larger than " + std::to_string(kMostFileBytes) + " bytes";
    } else if (!read(text)) {
        why = "cannot be read";
    } else {
        why = outOfRange();
    }
    if (why.empty()) {
        return true;
    }
    // read puts accounts in as it goes, so a failure halfway leaves some behind.
    m_accounts.clear();
    setAside(why);
    return false;
}

// Moves the file away so that the next save does not write over its contents. An earlier file of
// the new name is replaced, and if the rename fails the file stays at the path that save writes
// to.
void DemoAccounts::setAside(const std::string& why) const {
    const std::string aside = m_path + ".unreadable";
    if (std::rename(m_path.c_str(), aside.c_str()) != 0) {
        gx::GxLog("DemoAccounts: %s %s, and cannot be set aside (errno %d); the demo players start afresh",
                  m_path.c_str(), why.c_str(), errno);
    } else {
        gx::GxLog("DemoAccounts: %s %s; set aside as %s, the demo players start afresh", m_path.c_str(),
                  why.c_str(), aside.c_str());
    }
}

// Returns the first number found outside its range as the end of a log sentence, such as "holds
// account 7's level 0, outside 1 to 60", or an empty text when all fit.
std::string DemoAccounts::outOfRange() const {
    for (const auto& [id, account] : m_accounts) {
        // The id is captured through an initialiser because a lambda could not capture a
        // structured binding directly before C++20.
        const auto outside = [&id = id](const NumberRange& range, const std::string& text, int64_t highest) {
            const int64_t value = stringToInt64(text);
            if (value >= range.lowest && value <= highest) {
                return std::string();
            }
            return "holds account " + id + "'s " + range.name + " " + int64ToString(value) + ", outside " +
                   int64ToString(range.lowest) + " to " + int64ToString(highest);
        };
        for (const NumberRange& range : kLoginRanges) {
            // The level's upper end is the table's last level if one was loaded, and the wide
            // range otherwise.
            const int64_t highest = range.index == kLevelField && m_topLevel > 0 ? m_topLevel : range.highest;
            // A field left empty is one the demo leaves out, as a new account has them all.
            const std::string text = account.field(range.index);
            const std::string why = text.empty() ? std::string() : outside(range, text, highest);
            if (!why.empty()) {
                return why;
            }
        }
        const auto signIn = account.texts.find(kSignInCountAction);
        const std::vector<std::string> counters =
            signIn == account.texts.end() ? std::vector<std::string>() : splitString(signIn->second, ",");
        // Counters that the text does not hold are passed over, so an account that never asked for
        // its sign-in count passes.
        for (const NumberRange& range : kSignInRanges) {
            const std::string why =
                range.index < counters.size() ? outside(range, counters[range.index], range.highest) : "";
            if (!why.empty()) {
                return why;
            }
        }
    }
    return {};
}

// Fills m_accounts line by line and stops at the first bad line, leaving the accounts read so far
// for keepIn to clear.
bool DemoAccounts::read(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kFileHeading) {
        return false;
    }
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        const size_t first = line.find('\t');
        // Without a first tab this is npos as well, so the one test below covers a line with
        // either tab missing.
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        std::string account;
        std::string key;
        std::string value;
        if (second == std::string::npos || !unescaped(line.substr(0, first), account) ||
            !unescaped(line.substr(first + 1, second - first - 1), key) ||
            !unescaped(line.substr(second + 1), value) || account.empty()) {
            return false;
        }
        // Each line adds one record to its account, so the lines of an account need not stand
        // together or in order.
        Account& state = m_accounts[account];
        state.id = account;
        if (key == kLoginKey) {
            state.login = splitString(value, "%");
        } else {
            state.texts[key] = value;
        }
    }
    // An account without login data would answer every login with nothing.
    for (const auto& [account, state] : m_accounts) {
        // The details field has to exist, though it may be empty; an account with only other
        // records has no login fields and fails here.
        if (state.login.size() <= kDetailsField) {
            return false;
        }
    }
    return true;
}

// Writes what read takes: the heading, then for each account its login line and one line for each
// text, with account, key and value parted by tabs.
std::string DemoAccounts::written() const {
    std::string text = std::string(kFileHeading) + "\n";
    for (const auto& [account, state] : m_accounts) {
        const std::string name = escaped(account) + "\t";
        text += name + kLoginKey + "\t" + escaped(joinTexts(state.login, "%")) + "\n";
        for (const auto& [key, value] : state.texts) {
            text += name + escaped(key) + "\t" + escaped(value) + "\n";
        }
    }
    return text;
}

// Without a path the accounts live in memory only. A failed write is logged and the change stays
// in force in memory.
void DemoAccounts::save() {
    if (m_path.empty()) {
        return;
    }
    // 0600 lets only the file's owner read and write it.
    if (!gx::gxWriteFileAtomically(m_path, written(), 0600)) {
        gx::GxLog("DemoAccounts: %s cannot be written; this change lasts for the run only", m_path.c_str());
    }
}

// Returns the account's state and creates it on first use from the source's login reply, which is
// split at "%".
DemoAccounts::Account& DemoAccounts::stateOf(const std::string& account) {
    const auto found = m_accounts.find(account);
    if (found != m_accounts.end()) {
        return found->second;
    }
    Account& state = m_accounts[account];
    state.id = account;
    state.login = splitString(payloadOf(m_source ? m_source(kLoginAction, account) : std::string()), "%");
    if (state.login.size() <= kDetailsField) {
        gx::GxLog("DemoAccounts: no login data for the account; it starts empty");
        // Gives the login just the length that read asks for, so the account can be loaded again.
        // As every field is empty, loginReply answers with nothing.
        state.login.assign(kDetailsField + 1, std::string());
    }
    return state;
}

// Resets the day's counters when the server date differs from the recorded one; later calls on the
// same day change nothing.
void DemoAccounts::startToday(Account& account) {
    const std::string today = int64ToString(ServerCalendar::dateAt(FakeGameServer::now()));
    std::string& day = account.texts[kDayRecord];
    if (day == today) {
        return;
    }
    // An account without a recorded day is new: its counters come from the demo data and are kept,
    // and only the date is noted.
    if (!day.empty()) {
        for (const size_t field :
             {kPowerBoughtField, kMintsField, kWeekBattlesField, kWeekBattlesBoughtField}) {
            // A login too short to have the field is not lengthened for a 0.
            if (field < account.login.size()) {
                account.setNumber(field, 0);
            }
        }
        const auto signIn = account.texts.find(kSignInCountAction);
        if (signIn != account.texts.end()) {
            // Keeps the days signed in and clears the day's claims: "5,1" becomes "5,0".
            signIn->second = intToString(stringToInt(signIn->second)) + ",0";
        }
        restartDailyTasks(account);
    }
    day = today;
}

// Works out on demand the stamina regained since the recorded time, in whole periods. With a
// period of 300 and 2 points for each, 700 later gives 2 periods and 4 points, up to the maximum.
void DemoAccounts::recoverPower(Account& account) {
    loadTables();
    // Also keeps the division below from dividing by zero.
    if (m_powerPeriod <= 0 || account.login.size() <= kPowerRecoveredField) {
        return;
    }
    const int64_t power = account.number(kPowerField);
    const int64_t maximum = account.number(kMaxPowerField);
    // Stamina at or above the maximum stays as it is, since recovery never lowers it.
    if (power >= maximum) {
        return;
    }
    const int64_t periods =
        saturatingDifference64(FakeGameServer::now(), account.number(kPowerRecoveredField)) / m_powerPeriod;
    const int64_t regained = saturatingProduct64(periods, m_powerPerPeriod);
    // The recorded time is not moved when nothing was regained, so short waits add up to a full
    // period. A recorded time in the future ends here too.
    if (regained < 1) {
        return;
    }
    account.setNumber(kPowerField, std::min(maximum, saturatingSum64(power, regained)));
    account.setNumber(kPowerRecoveredField, FakeGameServer::now());
}

// Returns a reference into the account's texts, so a change made through it changes the state. The
// source is asked once for each action; an empty answer is kept as well.
std::string& DemoAccounts::keptText(Account& account, const std::string& action) {
    const auto found = account.texts.find(action);
    if (found != account.texts.end()) {
        return found->second;
    }
    return account.texts[action] = payloadOf(m_source ? m_source(action, account.id) : std::string());
}

// Asks the source again and passes over the kept text, so changes to the account do not show here.
std::string DemoAccounts::demoText(const Account& account, const std::string& action) const {
    return payloadOf(m_source ? m_source(action, account.id) : std::string());
}

std::string DemoAccounts::loginReply(const std::string& account) {
    return update(account, [](Account& state) {
        // The server's clock is the one field the login tells afresh every time; it is no change.
        if (std::all_of(state.login.begin(), state.login.end(),
                        [](const std::string& field) { return field.empty(); })) {
            // The empty reply becomes a 404 at the login route.
            return std::string();
        }
        Account answered = state;
        answered.setNumber(kServerTimeField, FakeGameServer::now());
        return "1#" + joinTexts(answered.login, "%");
    });
}

// An empty text gives an empty reply instead of a bare "1#", so that the route can choose its own
// answer for it.
std::string DemoAccounts::keptReply(const std::string& account, const std::string& action) {
    return update(account, [this, &action](Account& state) {
        const std::string text = keptText(state, action);
        return text.empty() ? std::string() : "1#" + text;
    });
}

void DemoAccounts::loadTables() {
    if (m_tablesLoaded) {
        return;
    }
    // Set before the work, so that a missing folder or file is not tried again at every call.
    m_tablesLoaded = true;
    // The table pointers then stay null, and so the methods that use them test them first.
    if (m_dataFolder.empty()) {
        return;
    }
    TableRow::forEachInFile(m_dataFolder + "globalConfig.xml", [this](const TableRow& row) {
        const std::string key = row.getText("key");
        if (key == "secondsPerRegularPowerRecovery") {
            m_powerPeriod = row.getInt("value");
        } else if (key == "regularPowerRecoveryValue") {
            m_powerPerPeriod = row.getInt("value");
        } else if (key == "maxPlayerLevel") {
            m_maxLevel = row.getInt("value");
        } else if (key == "baseMaxPower") {
            m_baseMaxPower = row.getInt("value");
        } else if (key == "baseLvUpPower") {
            m_baseLvUpPower = row.getInt("value");
        }
    });
    TableRow::forEachInFile(m_dataFolder + "t_accountLevel.xml", [this](const TableRow& row) {
        // Takes the largest level, whatever the order of the rows.
        m_topLevel = std::max(m_topLevel, row.getInt("toLevel"));
    });
    m_items = std::make_unique<ItemTable>(m_dataFolder + "t_iteminfo.xml");
    m_generals = std::make_unique<GeneralTable>(m_dataFolder + "t_general.xml");
    m_troops = std::make_unique<TroopTable>(m_dataFolder + "t_troops.xml");
    m_levels = std::make_unique<AccountLevelTable>(m_dataFolder + "t_accountLevel.xml");
    TableRow::forEachInFile(m_dataFolder + "t_dayquest.xml", [this](const TableRow& row) {
        // Maps a daily task to its type and target. The target is at least 1, because
        // countDailyTasks reports a task only when its count rises from below the target. Of rows
        // with the same id the first counts.
        m_dailyTasks.try_emplace(row.getInt("quest_id"), row.getInt("type"), std::max(row.getInt("info"), 1));
    });
    TableRow::forEachInFile(m_dataFolder + "t_event_quest.xml", [this](const TableRow& row) {
        m_eventTasks.try_emplace(row.getInt("id"), row.getInt("type"), row.getInt("info"));
    });
    TableRow::forEachInFile(m_dataFolder + "t_event_list.xml", [this](const TableRow& row) {
        // Maps an event to the ids of its tasks, which are looked up in m_eventTasks.
        m_eventLists.try_emplace(row.getInt("event_id"), splitToInts(row.getText("eventlist"), ","));
    });
}

namespace {

constexpr size_t kEventsField = 32;
// Kept among the account's texts, so pushes that are not yet polled are written to the file with
// the rest.
constexpr const char* kPushesRecord = "pushes";

// Adds the record to the account's pushes not yet polled.
void pushLater(DemoAccounts::Account& account, const std::string& record) {
    std::string& pushes = account.texts[kPushesRecord];
    // Records are joined by "|", as in "1#3,5|3#20,1".
    pushes += (pushes.empty() ? "" : "|") + record;
}

}  // namespace

// Adds the count to every listed daily task of the given type and queues a push for each one that
// reaches its target by it.
void DemoAccounts::countDailyTasks(Account& account, int type, int count) {
    loadTables();
    // The login's tasks: the main ones, ";", then each daily task's "id,count" joined by "#".
    std::vector<std::string> parts = splitString(account.field(kTasksField), ";");
    if (parts.size() < 2 || count <= 0) {
        return;
    }
    std::vector<std::string> entries;
    forEachField(parts[1], "#", [&](std::string_view entry) {
        std::vector<int> numbers = splitToInts(entry, ",");
        // Entries that are not an id and a count, or whose id is not in the table, are kept as
        // they are.
        const auto task = numbers.size() == 2 ? m_dailyTasks.find(numbers[0]) : m_dailyTasks.end();
        if (task != m_dailyTasks.end() && task->second.first == type) {
            const int before = numbers[1];
            numbers[1] = saturatingSum(before, count);
            // True only on the step that crosses the target: with a target of 3, going from 2 to 4
            // pushes once and going on to 5 does not push again.
            if (before < task->second.second && numbers[1] >= task->second.second) {
                pushLater(account, "1#" + joinInts(numbers, ","));
            }
            entries.push_back(joinInts(numbers, ","));
        } else if (!entry.empty()) {
            entries.emplace_back(entry);
        }
    });
    parts[1] = joinTexts(entries, "#");
    account.setField(kTasksField, joinTexts(parts, ";"));
}

// Counts for the tasks of the open events only. Unlike the daily tasks, a task need not be in the
// progress list beforehand, since the event tables name it.
void DemoAccounts::countEventTasks(Account& account, int type, int count) {
    loadTables();
    // The login's events: the open ones, ";", each task's "id,progress" joined by "#", ";", the tasks
    // finished.
    std::vector<std::string> parts = splitString(account.field(kEventsField), ";");
    if (parts.empty() || parts[0].empty() || count <= 0) {
        return;
    }
    // The progress and finished parts may be missing; they are read as empty.
    parts.resize(std::max<size_t>(parts.size(), 3));
    const std::vector<int> finished = splitToInts(parts[2], ",");
    // The map starts a task at 0 when it is first counted and writes the entries back in order of
    // id.
    std::map<int, int> progress;
    forEachField(parts[1], "#", [&progress](std::string_view entry) {
        const std::vector<int> numbers = splitToInts(entry, ",");
        if (numbers.size() == 2) {
            progress[numbers[0]] = numbers[1];
        }
    });
    bool changed = false;
    for (const int event : splitToInts(parts[0], ",")) {
        const auto list = m_eventLists.find(event);
        for (const int id : list == m_eventLists.end() ? std::vector<int>() : list->second) {
            const auto task = m_eventTasks.find(id);
            // Leaves out tasks of another type and finished ones, so a finished task's progress
            // stands still.
            if (task == m_eventTasks.end() || task->second.first != type ||
                std::find(finished.begin(), finished.end(), id) != finished.end()) {
                continue;
            }
            const int before = progress[id];
            progress[id] = saturatingSum(before, count);
            changed = true;
            if (before < task->second.second && progress[id] >= task->second.second) {
                pushLater(account, "3#" + intToString(id) + "," + intToString(progress[id]));
            }
        }
    }
    // Leaves the field exactly as it was when no task counted.
    if (!changed) {
        return;
    }
    std::vector<std::string> entries;
    for (const auto& [id, value] : progress) {
        entries.push_back(intToString(id) + "," + intToString(value));
    }
    parts[1] = joinTexts(entries, "#");
    account.setField(kEventsField, joinTexts(parts, ";"));
}

// Adds an amount to where its id belongs: copper, gems, experience and stamina have login fields,
// and everything else is an item entry.
void DemoAccounts::credit(Account& account, int itemId, int count) {
    if (count == 0) {
        return;
    }
    if (itemId == kCopperId) {
        // Added in 64 bits so that the sum cannot overflow before setCopper limits it.
        account.setCopper(static_cast<int64_t>(account.copper()) + count);
        return;
    }
    if (itemId == kGemsId) {
        account.setGems(static_cast<int64_t>(account.gems()) + count);
        return;
    }
    if (itemId == kExpId) {
        addExp(account, count);
        return;
    }
    if (itemId == kPowerId) {
        // Credited stamina may go above the maximum; only recoverPower stops there.
        account.setNumber(kPowerField, saturatingSum(static_cast<int>(account.number(kPowerField)), count));
        return;
    }
    loadTables();
    // Without the item table every such id is treated as a plain item.
    const CItem* item = m_items ? m_items->find(itemId) : nullptr;
    const bool general = item && item->getType() == kItemTypeGeneralCard;
    if (general && account.itemCount(itemId) > 0) {
        // A general is owned once; the card of one already owned is not kept twice.
        return;
    }
    // A general's card is stored once, whatever the count given.
    account.setItemCount(itemId, saturatingSum(account.itemCount(itemId), general ? 1 : count));
    if (general) {
        countEventTasks(account, kEventGeneralsGained, 1);
    }
    // A detail that is already there is kept, so the general does not lose its level or grade.
    if (general && account.generalDetail(itemId).empty()) {
        const CGeneral* record = m_generals ? m_generals->find(itemId) : nullptr;
        // A new general has level 1, the start level of its table record as grade and that
        // record's rarity in the last place; legionPower reads these same positions. The other
        // numbers start at 0.
        std::vector<int> detail(kDetailNumbers, 0);
        detail[0] = itemId;
        detail[1] = 1;
        detail[2] = record ? record->getStartLevel() : 0;
        detail[kDetailNumbers - 1] = record ? record->getRarity() : 0;
        account.setGeneralDetail(detail);
    }
}

// Adds experience and, when gainExp reports a new level, also sets the level, the stamina and its
// maximum.
void DemoAccounts::addExp(Account& account, int64_t amount) {
    loadTables();
    const int level = static_cast<int>(account.number(kLevelField));
    // Experience is measured against the record of the next level, which is null after the table's
    // last.
    const AccountLevelRecord* next = m_levels ? m_levels->find(saturatingSum(level, 1)) : nullptr;
    // Without the tables there is no level to reach: the experience only adds up.
    const ExpGain gain = gainExp(level, std::max<int64_t>(account.number(kExpField), 0), amount,
                                 next ? next->getExp() : 0, m_levels ? m_maxLevel : INT_MAX);
    account.setNumber(kExpField, std::max<int64_t>(gain.exp, 0));
    if (!gain.levelledUp) {
        return;
    }
    // Worked out from the present stamina, so it has to come before that field is written.
    const LevelUpStamina stamina = levelUpStamina(gain.level, static_cast<int>(account.number(kPowerField)),
                                                  m_baseMaxPower, m_baseLvUpPower);
    account.setNumber(kLevelField, gain.level);
    account.setNumber(kPowerField, stamina.power);
    account.setNumber(kMaxPowerField, stamina.maxPower);
}

// Adds up the power of the generals in the selected legion; empty positions and generals without a
// detail or table record add nothing.
LegionPower DemoAccounts::legionPower(const Account& account) {
    loadTables();
    LegionPower sums;
    const std::vector<std::string> legions = splitString(account.field(kLegionsField), "#");
    // As the client selects it: legion 0 for an index outside the five.
    const int64_t index = account.number(kSelectedLegionField);
    const size_t selected = index >= 0 && index < kLegions ? static_cast<size_t>(index) : 0;
    // Without the tables or the legion the sums stay at their starting values.
    if (!m_generals || !m_troops || selected >= legions.size()) {
        return sums;
    }
    forEachField(legions[selected], "$", [&](std::string_view position) {
        const std::vector<int> detail = account.generalDetail(stringToInt(position));
        const CGeneral* general = detail.empty() ? nullptr : m_generals->find(detail[0]);
        if (!general) {
            return;
        }
        HeldGeneral held;
        held.level = detail[1];
        held.grade = detail[2];
        held.equipAtk = detail[8];
        held.equipDef = detail[9];
        held.equipHp = detail[10];
        // The rarity comes from stored text, so it is held within the range the game has.
        held.rarity = std::clamp(detail[11], 0, GeneralStateStore::kTopRarity);
        held.addTo(sums, *general, *m_troops);
    });
    return sums;
}

// Each record is "kind#item#count". "0#1203#2|5#7#10|3#7#1" credits 2 of item 1203 and 10 of item
// 7 and passes over the last, whose kind is 3. Records with fewer than three numbers are passed
// over too.
void DemoAccounts::creditRecords(Account& account, const std::string& records) {
    forEachField(records, "|", [&](std::string_view record) {
        const std::vector<int> numbers = splitToInts(record, "#");
        if (numbers.size() >= 3 && (numbers[0] == 0 || numbers[0] == kRewardRecord)) {
            credit(account, numbers[1], numbers[2]);
        }
    });
}

// The handlers hold the shared pointer by value, so the accounts live at least as long as the
// routes.
void DemoAccounts::install(FakeGameServer& server, const std::shared_ptr<DemoAccounts>& accounts) {
    server.route(kLoginAction, [accounts](const FakeGameRequest& request) {
        const std::string reply = accounts->loginReply(requestParam(request.params, "userid"));
        // The reply already starts with its status, so it is sent raw.
        return reply.empty() ? FakeGameReply::httpError(404) : FakeGameReply::raw(reply);
    });
    server.route("user/push", [accounts](const FakeGameRequest& request) {
        // Reads and removes the waiting pushes in one update, so that each is handed out once; an
        // account with none gets a success with an empty payload.
        return FakeGameReply::success(
            accounts->update(requestParam(request.params, "userid"), [](Account& account) {
                const auto pushes = account.texts.find(kPushesRecord);
                if (pushes == account.texts.end()) {
                    return std::string();
                }
                // Copied first, because erasing the record destroys the text it holds.
                const std::string records = pushes->second;
                account.texts.erase(pushes);
                return records;
            }));
    });
    server.route(kExploreAction, [accounts](const FakeGameRequest& request) {
        const std::string reply = accounts->keptReply(requestParam(request.params, "userid"), kExploreAction);
        // Answers an account without explore data with status 0, where the login route gives a
        // 404.
        return reply.empty() ? FakeGameReply::status('0', "0") : FakeGameReply::raw(reply);
    });
}
