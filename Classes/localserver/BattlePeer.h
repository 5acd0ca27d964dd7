#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/MeritRewardRules.h"
#include "Classes/localserver/DemoAccounts.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/localserver/PeerLogin.h"

class AccountLevelTable;
class BattleStageRecord;
class BattleStageTable;
class EnemyTable;
class GeneralTable;
class ItemTable;
class StrategyTable;

// The battle actions of the local game server: the running battle ("User/GetBattle"), creating a battle
// ("user/creatbattle_pve1"; "User/CreateChallengeBattle_Pve" for challenge stages only), a turn
// ("user/battle_pve1"), the scores
// ("user/getscores"), the end ("user/endbattle") and leaving ("user/cancelbattle1"), decided by rules of
// ours over the sample tables and answered in the server's forms. Each account (by the request's "userid")
// has at most one battle, kept for the run; a refused action answers "0#0" and changes nothing. What outlives
// a battle (level, experience, won stages, merit, copper, stamina, loot, legions) is the account's state,
// shared with the other peers.
//
// The rules: a battle's waves are its stage's "EnemyList", each wave's enemies standing at places 0 to 2 in
// list order with their table hit points, and counting down from enemy_cooldown + 1 turns to a strike of
// enemy_damage on the army (5000 hit points), after which they count down again. The hand holds seven cards
// dealt from a fixed deck (the demo legion's general and his two troops, numbers going round); "poke" names
// the cards played by their places in it, each of which strikes for 30 times its number the enemy the
// screen's arrow shows: a taunting one standing (the chosen one when it taunts), else the chosen one, or
// the first one standing, and is replaced from the deck at the hand's end. A card played gains 10 strategy
// points (100 at most). A wave whose enemies are all down leads to the next, the last one wins
// the battle; in a week battle (BattleType 2) a fallen enemy is worth a tenth of its hit points, each wave
// brings a bonus pool of kBonusPool that every card played lowers by one and whose rest the wave's end adds
// to the score, and a wave's enemies still standing after kTurnsBeforeFlight turns flee (the next wave
// comes, or the last one's flight wins the battle); the scores are the sum and the cards played.
//
// Each turn also plays the battle's finer rules (BattlePeerTurn.cpp), whose chances come from a generator
// seeded by the peer's seed and the stage, so that the same turns bring the same replies: the general's
// own card puts kWeakenBuff on the enemy it strikes (or renews it) for kWeakenTurns turns; a weakened
// enemy burns for kBurn after the player's cards, and one the general's card struck misses the strike due
// in that turn; buffs count down at the turn's opening and go at 0. An ace first heals the army for up to
// kAceHeal, a seven gains kPointsGain strategy points, a face card that leaves its enemy standing pushes its
// countdown back by one, and a card of kind 2, 4 or 5 strikes twice as hard. An army below half its hit
// points rallies for a twentieth of them at the turn's opening, one time in two. A boss (EnemyType 1) strikes
// with its skills in turn: a strike, two strikes, a strike that drains kPointsDrain strategy points, a strike
// with its shout, a strike of all its wave together, a heal of its wounded allies or of itself (each skill
// its boss cannot use passes to the next). After an enemy's strike (not a missed one), one time in four and
// once a turn, the army is granted a card from the deck in place of one drawn, when more than one is to be
// drawn, so that one is drawn all the same; it joins the hand after the drawn ones.
// At the enemy phase's end one card kept in the hand, chosen by chance, gets the next kind from 1 to 7 (1
// locks it for the next turn, 3 chooses it) and every other card kind 0. The hand stays in the order the
// screen keeps it (the kept cards, then the drawn ones, then the granted ones), so that the places "poke"
// and the marks name are the same cards on both sides.
//
// Only a won battle ends: its answer credits 100 copper per battle_power (id 10), experience (id 20: on
// the account's first win of the stage what takes it to its next level, otherwise 10 per stamina the stage
// costs) and the stage's finish_Loot, as "id#amount#0" records after a first record "0"; a week battle
// adds its event record "6#0#merit#speed#hand#kills#rank": the stage's Base_Credit plus the scores as
// merit, the fallen enemies as "enemy,count;...", and the rank of the account's new merit total among the
// players its ranking lists (EventRankPeer::rankOf, which the rank and ranking replies tell too). The
// account's level, experience, won stages and merit follow these answers, a level gained adding the stamina
// the client's account record adds (DemoAccounts::addExp), and a week battle's merit crediting the current
// event's ("user/GetActivity") merit rewards that the new total reaches, as the client's event result grants
// them (reachMeritRewards). A won battle counts as a stage cleared for the daily and event tasks. Creating a
// battle takes the stage's "NeedEn" of stamina (no more than the account has) and, for a week battle, one of
// the day's attempts, as the client takes them once the battle exists; that week battle counts as an event
// battle taken part in for the daily tasks.
//
// Sweeps of won stages ("User/MopUp") follow the rules told in BattlePeerMopUp.cpp.
//
// It also keeps each account's five legions, from its login data: "User/ChangeBattleArray"
// ("id", a legion 0 to 4) selects one and answers "1#" and the index; "User/EditBattleArray" ("id", "info":
// five general ids joined by "$", each owned by the account and none twice) replaces that legion's
// generals (each keeping the troops he had in a legion before, which the request does not carry; none for
// a general in no legion yet) and answers "1#" and the index. A general is owned when the account's bag
// holds his card, as a summon or a draw leaves it.
//
// Strategies ("user/Sp" with "itemid", "list" and "num", or with "enemy" and "friend" for the friend assist)
// cost the second number of their item's value, refused when the battle has fewer points; by the panel
// type of their "t_strategy.xml" row and their item's kind (the value's third number): a replacement (kinds
// 10, 30 to 33) deals new cards in place of the listed ones, a number change (17, 35) gives the listed
// cards the number "num", the windows that offer cards (panel types 3 and 4) get three cards dealt from
// the deck, which "user/end_wait" ("index_list", "change_list" the offers' ordinals) puts in the hand (in
// place of the listed cards, or of the first ones when none is listed), and any other strategy only costs
// its points. The friend assist is answered once a battle (then refused "1"): the friend's general strikes
// the enemy a card would, for up to kAssistDamage, never felling it. Every battle names kAssistPlayers as
// the players offered for the assist.
//
// It reads the stage, enemy, general, account level, item, strategy and event tables of the data folder
// itself, at the first request, on the server's thread; every request is answered under its own lock.
class BattlePeer {
public:
    static constexpr int kArmyHp = 5000;
    static constexpr int kHandSize = 7;
    static constexpr int kLegions = 5;
    static constexpr int kAssistDamage = 300;
    static constexpr int kOfferCount = 3;
    static constexpr int kBonusPool = 20;
    static constexpr int kTurnsBeforeFlight = 8;
    static constexpr const char* kAssistPlayers = "10003,10004,10005";
    static constexpr uint32_t kDefaultSeed = 20131;
    static constexpr int kWeakenBuff = 20003;
    static constexpr int kWeakenTurns = 3;
    static constexpr int kBurn = 40;
    static constexpr int kAceHeal = 150;
    static constexpr int kPointsGain = 5;
    static constexpr int kPointsDrain = 20;

    using LoginSource = PeerLogin::Source;

    // dataFolder: where "t_battleinfo.xml", "t_enemy.xml", "t_general.xml" and "t_accountLevel.xml" lie,
    // with its trailing "/".
    // Without a login source every account starts with five empty legions and no generals.
    // seed: the finer rules' chances (with the stage).
    explicit BattlePeer(std::string dataFolder, LoginSource login = nullptr, uint32_t seed = kDefaultSeed);
    BattlePeer(std::string dataFolder, std::shared_ptr<DemoAccounts> accounts, uint32_t seed = kDefaultSeed);
    ~BattlePeer();
    BattlePeer(const BattlePeer&) = delete;
    BattlePeer& operator=(const BattlePeer&) = delete;

    // Routes the battle actions of the server to the peer, which the routes keep.
    static void install(FakeGameServer& server, const std::shared_ptr<BattlePeer>& peer);

    FakeGameReply answer(const FakeGameRequest& request);

    // The account's legion string as the peer keeps it ("" for an index outside 0 to 4), and its selected
    // legion.
    std::string getLegion(const std::string& account, int index);
    int getSelectedLegion(const std::string& account);

private:
    struct Card {
        int id = 0;
        int general = 0;
        int number = 0;
        int kind = 0;
    };
    struct Buff {
        int id = 0;
        int turns = 0;
    };
    struct Enemy {
        int id = 0;
        int hp = 0;
        int countdown = 0;
        std::vector<Buff> buffs;
        // Struck by the general's card this turn.
        bool staggered = false;
    };
    struct Battle {
        const BattleStageRecord* stage = nullptr;
        int wave = 0;
        std::array<Enemy, 3> enemies{};
        int armyHp = kArmyHp;
        std::vector<Card> hand;
        int dealt = 0;
        int points = 0;
        // The fallen enemies' worth, and the bonus pools' rests, in a week battle.
        int score = 0;
        int bonus = 0;
        int pool = 0;
        int waveTurns = 0;
        int cardsPlayed = 0;
        // The fallen enemies by id, in the order the first of each fell.
        std::vector<std::pair<int, int>> kills;
        bool won = false;
        bool friendUsed = false;
        std::vector<Card> offers;
        std::minstd_rand dice;
        // The next boss skill and the next card kind, in turn.
        int bossSkill = 0;
        int nextKind = 0;
    };
    // What one turn's reply is made of, while it is made.
    struct Turn {
        std::vector<std::string> records;
        std::vector<Card> granted;
        // The cards played, which the drawn and granted ones replace.
        size_t played = 0;
        bool scores = false;
    };
    struct Progress {
        std::vector<int> won;
        int merit = 0;
    };
    struct Legions {
        std::array<std::string, kLegions> strings;
        int selected = 0;
        std::vector<int> generals;
    };
    using Params = std::map<std::string, std::string>;

    void loadTables();
    // Answers the request over the account's state, which the typed records below are read from and
    // written back to.
    FakeGameReply dispatch(const std::string& account, const FakeGameRequest& request);
    void writeBack(const std::string& account, DemoAccounts::Account& state);
    const std::vector<std::string>& loginFields() const;
    Legions& legionsOf(const std::string& account);
    FakeGameReply chooseLegion(const std::string& account, const Params& params);
    FakeGameReply editLegion(const std::string& account, const Params& params);
    FakeGameReply create(const std::string& account, const Params& params);
    // A challenge battle: only of a challenge stage (BattleType 4), else refused.
    FakeGameReply createChallenge(const std::string& account, const Params& params);
    FakeGameReply playTurn(Battle& battle, const Params& params);
    // The parts of a turn, in the reply's order.
    void openTurn(Battle& battle, Turn& turn) const;
    void playCard(Battle& battle, Turn& turn, const Card& card, int chosen) const;
    void burnWeakened(Battle& battle, Turn& turn) const;
    void enemyStrikes(Battle& battle, Turn& turn, int place) const;
    void bossSkill(Battle& battle, Turn& turn, int place) const;
    // Marks one of the kept cards, which lead the new hand (kept: their places in the old one); dealtFirst:
    // the screen dealt the turn's cards before the enemies' phase.
    void markCard(Battle& battle, Turn& turn, const std::vector<int>& kept, bool dealtFirst) const;
    // Lowers the enemy's hit points by damage (to 0 at least), counting it among the fallen when that fells
    // it; answers the fall's record 28 in a week battle, else "".
    std::string wound(Battle& battle, int place, int damage) const;
    void hurtArmy(Battle& battle, int damage) const;
    FakeGameReply runningBattle(const std::string& account) const;
    // The won battle's rewards, credited to the account's progress.
    FakeGameReply endBattle(const std::string& account, const Battle& battle);
    // Credits the current event's merit rewards that the account's merit total reaches from oldTotal.
    void creditMeritRewards(int oldTotal, int newTotal);
    Progress readProgress(const std::string& account) const;
    FakeGameReply useStrategy(Battle& battle, const Params& params);
    FakeGameReply friendAssist(Battle& battle, const Params& params, int cost);
    FakeGameReply takeOffers(Battle& battle, const Params& params);
    FakeGameReply mopUp(const std::string& account, const Params& params);

    void enterWave(Battle& battle, int wave) const;
    Card deal(Battle& battle) const;
    // "id,general,number" and, withKind, the card's kind.
    static std::string cardText(const Card& card, bool withKind);
    static std::string handText(const std::vector<Card>& cards);
    // The distinct numbers of a ","-list that lie in 0 to count - 1, in the list's order.
    static std::vector<int> distinctPlaces(const std::string& list, size_t count);
    static std::string joined(const std::vector<std::string>& items, const char* separator);
    // The enemy a strike at the chosen place reaches: a standing taunting enemy (the chosen one when it
    // taunts, else the first), else the chosen one when it stands, else the first one standing; -1 for none.
    int targetOf(const Battle& battle, int chosen) const;
    int enemyCountdown(int enemyId) const;

    std::mutex m_mutex;
    const std::string m_dataFolder;
    bool m_loaded = false;
    std::unique_ptr<BattleStageTable> m_stages;
    std::unique_ptr<EnemyTable> m_enemies;
    std::unique_ptr<GeneralTable> m_generals;
    std::unique_ptr<AccountLevelTable> m_levels;
    std::unique_ptr<ItemTable> m_items;
    std::unique_ptr<StrategyTable> m_strategies;
    // Each event's merit rewards, by its id.
    std::map<int, std::vector<MeritReward>> m_meritRewards;
    const std::shared_ptr<DemoAccounts> m_accounts;
    // The state of the account being answered; null between requests.
    DemoAccounts::Account* m_state = nullptr;
    const uint32_t m_seed;
    std::map<std::string, Battle> m_battles;
    std::map<std::string, Legions> m_legions;
    std::map<std::string, Progress> m_progress;
};
