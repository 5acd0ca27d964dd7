#include "Classes/battle/HandRules.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// A card as the rules see it, without node or table.
struct RuleCard {
    int cardId = 0;
    int number = 0;
    int suit = 0;
    int index = 0;
    int slot = -1;
    bool sent = false;

    int getCardId() const { return cardId; }
    int getNumber() const { return number; }
    int getSuit() const { return suit; }
    int getIndex() const { return index; }
    void setIndex(int value) { index = value; }
    int getTouchKey() const { return slot; }
    void setTouchKey(int value) { slot = value; }
    bool isSent() const { return sent; }
    void setSent(bool value) { sent = value; }
};

using Rules = HandRules<RuleCard>;

// A row dealt from specs: "5h" is a five of hearts, "c" clubs, "s" spades, "d" diamonds, "x" a card
// without suit; the card id goes with the suit (110001, 110005, 110002, 110003, 99).
struct Row {
    // The cards join the row in the order given, with indices from 0, as a deal ends.
    void deal(const std::vector<std::string>& specs) {
        for (const std::string& spec : specs) {
            m_rules.addNew(make(static_cast<int>(m_cards.size()), spec),
                           static_cast<int>(m_rules.newCards().size()));
        }
        m_rules.mergeAndSort();
    }
    RuleCard* make(int index, const std::string& spec) {
        const char suit = spec.back();
        RuleCard card;
        card.number = std::stoi(spec.substr(0, spec.size() - 1));
        card.suit = suit == 'h' ? 21 : suit == 'd' ? 22 : suit == 'c' ? 23 : suit == 's' ? 24 : 0;
        card.cardId = suit == 'h'   ? 110001
                      : suit == 'c' ? 110005
                      : suit == 's' ? 110002
                      : suit == 'd' ? 110003
                                    : 99;
        card.index = index;
        m_cards.push_back(card);
        return &m_cards.back();
    }
    RuleCard* at(int index) const { return m_rules.findByIndex(index); }
    static std::vector<int> indicesOf(const Rules::Cards& cards) {
        std::vector<int> indices;
        for (const RuleCard* card : cards) {
            indices.push_back(card->index);
        }
        return indices;
    }
    static std::vector<int> slotsOf(const Rules::Cards& cards) {
        std::vector<int> slots;
        for (const RuleCard* card : cards) {
            slots.push_back(card->slot);
        }
        return slots;
    }

    std::deque<RuleCard> m_cards;  // addresses stay put
    Rules m_rules;
};

class HandRulesTest : public ::testing::Test, public Row {};

struct TypeCase {
    const char* name;
    std::vector<std::string> chosen;
    int type;
    // The cards that form the type, by their place in the choice.
    std::vector<int> hand;
};

// Every hand type by the cards chosen, in the order chosen.
TEST(HandRulesTypes, EveryTypeByTheCardsChosen) {
    const std::vector<TypeCase> cases = {
        {"nothing chosen", {}, -1, {}},
        {"one card", {"5h"}, 0, {}},
        {"pair", {"5h", "5c"}, 1, {1, 0}},
        {"three of a kind", {"5h", "5c", "5s"}, 6, {2, 1, 0}},
        {"three sevens", {"7h", "7c", "7s"}, 7, {2, 1, 0}},
        {"five sevens", {"7h", "7c", "7h", "7c", "7s"}, 18, {4, 3, 2, 1, 0}},
        {"one-suit five sevens", {"7h", "7h", "7h", "7h", "7h"}, 19, {4, 3, 2, 1, 0}},
        {"three in a row", {"3h", "4c", "5h"}, 2, {0, 1, 2}},
        {"queen, king, ace", {"12h", "13c", "1h"}, 2, {0, 1, 2}},
        {"ace, two, three", {"1h", "2c", "3h"}, 2, {0, 1, 2}},
        {"king, ace, two", {"13h", "1c", "2h"}, 0, {}},
        {"the later of two threes", {"2h", "3c", "3h", "4c"}, 2, {0, 2, 3}},
        {"a run broken by a gap", {"3h", "4c", "6h", "7c", "8h"}, 2, {2, 3, 4}},
        {"four in a row from the ace", {"2h", "3c", "4h", "1c"}, 4, {3, 0, 1, 2}},
        {"five in a row from the ace", {"1h", "2c", "3h", "4c", "5h"}, 8, {0, 1, 2, 3, 4}},
        {"the low end first", {"2h", "3c", "4h", "1c", "5h"}, 8, {3, 0, 1, 2, 4}},
        {"ten to ace", {"10h", "11c", "12h", "13c", "1h"}, 12, {0, 1, 2, 3, 4}},
        {"one-suit ten to ace", {"10s", "11s", "12s", "13s", "1s"}, 20, {0, 1, 2, 3, 4}},
        {"one-suit five in a row", {"9d", "10d", "11d", "12d", "13d"}, 16, {0, 1, 2, 3, 4}},
        {"two pairs", {"2h", "2c", "3h", "3c"}, 3, {1, 0, 3, 2}},
        {"full house", {"2h", "2c", "2h", "3c", "3h"}, 9, {2, 1, 0, 4, 3}},
        {"one-suit full house", {"2h", "2h", "2h", "3h", "3h"}, 13, {2, 1, 0, 4, 3}},
        {"a full house from two pairs", {"2h", "2c", "9h", "9c", "9h"}, 9, {4, 1, 0, 3, 2}},
        {"four of a kind", {"2h", "2c", "2h", "2c"}, 11, {3, 2, 1, 0}},
        {"five of a kind", {"2h", "2c", "2s", "2d", "2h"}, 15, {4, 3, 2, 1, 0}},
        {"one-suit five of a kind", {"2c", "2c", "2c", "2c", "2c"}, 17, {4, 3, 2, 1, 0}},
        {"flush", {"2h", "5h", "8h", "11h", "13h"}, 5, {0, 1, 2, 3, 4}},
        {"a flush beats its pair", {"2h", "2h", "8h", "11h", "13h"}, 5, {0, 1, 2, 3, 4}},
        {"three of a kind beats a flush", {"2h", "2h", "2h", "11h", "13h"}, 6, {2, 1, 0}},
        {"no longer run", {"2h", "3c", "4h", "6c", "7h"}, 2, {0, 1, 2}},
        {"cards without suit are no flush", {"2x", "5x", "8x", "11x", "13x"}, 0, {}},
    };
    for (const TypeCase& c : cases) {
        Row row;
        row.deal(c.chosen);
        std::string indices;
        for (size_t i = 0; i < c.chosen.size(); ++i) {
            indices += (i ? "," : "") + std::to_string(i);
        }
        row.m_rules.listChosen(indices);
        row.m_rules.evaluate();
        EXPECT_EQ(row.m_rules.typeId(), c.type) << c.name;
        EXPECT_EQ(Row::indicesOf(row.m_rules.handCards()), c.hand) << c.name;
    }
}

// Choosing and dropping one card at a time: "+i" chooses the card of index i, "-i" drops it. A card is
// chosen once, five at most, only from the row; dropping tells when nothing is chosen any more.
TEST_F(HandRulesTest, ChoosingAndDroppingCards) {
    deal({"2h", "2c", "9h", "4c", "5h", "12c", "13h"});
    RuleCard* stranger = make(9, "3h");
    struct Step {
        const char* what;
        bool answer;  // chosen for "+", nothing chosen left for "-"
        const char* chosen;
    };
    const Step steps[] = {
        {"+4", true, "4"},          {"+0", true, "4,0"},       {"+2", true, "4,0,2"},
        {"+0", false, "4,0,2"},     {"-0", false, "4,2"},      {"+0", true, "4,2,0"},
        {"+1", true, "4,2,0,1"},    {"+3", true, "4,2,0,1,3"}, {"+5", false, "4,2,0,1,3"},
        {"-6", false, "4,2,0,1,3"}, {"-4", false, "2,0,1,3"},  {"-2", false, "0,1,3"},
        {"-0", false, "1,3"},       {"-1", false, "3"},        {"-3", true, ""},
        {"-3", true, ""},
    };
    for (const Step& step : steps) {
        RuleCard* card = at(std::stoi(step.what + 1));
        const bool answer = step.what[0] == '+' ? m_rules.choose(card) : m_rules.drop(card);
        EXPECT_EQ(answer, step.answer) << step.what;
        EXPECT_EQ(m_rules.chosenIndexText(), step.chosen) << step.what;
    }
    EXPECT_FALSE(m_rules.choose(stranger)) << "a card off the row";
    EXPECT_FALSE(m_rules.mayChoose(stranger));
    m_rules.choose(at(2));
    m_rules.evaluate();
    EXPECT_EQ(m_rules.typeId(), 0);
    EXPECT_TRUE(m_rules.dropAll());
    EXPECT_FALSE(m_rules.dropAll()) << "nothing left to drop";
    m_rules.evaluate();
    EXPECT_EQ(m_rules.typeId(), -1);
}

// A hand listed for an attack sent at once holds each card once, five at most, whatever the text repeats
// or names beyond the row; so no index is ever sent twice.
TEST_F(HandRulesTest, AListedHandNeverSendsAnIndexTwice) {
    deal({"2h", "2c", "9h", "4c", "5h", "12c", "13h"});
    struct Case {
        const char* listed;
        const char* sent;
    };
    for (const Case& c :
         {Case{"0,1,2", "0,1,2"}, Case{"1,1,2,9,2", "1,2"}, Case{"6,5,4,3,2,1,0", "6,5,4,3,2"},
          Case{",,3,0,", "3,0"}, Case{",", ""}, Case{"", ""}}) {
        m_rules.listChosen(c.listed);
        m_rules.listChosen(c.listed);
        EXPECT_EQ(m_rules.chosenIndexText(), c.sent) << c.listed;
        m_rules.dropAll();
    }
    m_rules.choose(at(3));
    m_rules.listChosen("0,3,1");
    EXPECT_EQ(m_rules.chosenIndexText(), "3,0,1") << "a card chosen by touch is listed once";
}

// Dealing: new cards wait for their slots; after a turn with two of seven played the five left close up to
// slots 2 to 6 and the two new cards, numbered 5 and 6, take slots 0 and 1; the sort then puts every card
// in ace-high order, aces in their row order.
TEST_F(HandRulesTest, DealingAndSorting) {
    deal({"4h", "1c", "13h", "1h", "9c"});
    EXPECT_TRUE(m_rules.newCards().empty());
    EXPECT_EQ(slotsOf(m_rules.hand()), (std::vector<int>{0, 3, 2, 4, 1})) << "4, 9, king, ace, ace";

    m_rules.clear();
    m_cards.clear();
    deal({"2h", "3c", "4h", "5c", "6h", "7c", "8h"});
    m_rules.choose(at(1));
    m_rules.choose(at(4));
    for (RuleCard* played : Rules::Cards(m_rules.chosen())) {
        m_rules.forget(played);
    }
    EXPECT_TRUE(m_rules.chosen().empty());
    m_rules.renumber();
    EXPECT_EQ(indicesOf(m_rules.hand()), (std::vector<int>{0, 1, 2, 3, 4}));
    const int first = static_cast<int>(m_rules.hand().size());
    m_rules.addNew(make(first, "10h"), 0);
    m_rules.addNew(make(first + 1, "1c"), 1);
    const Rules::Cards left = m_rules.compactSlots(Rules::kRowLength - first, m_rules.hand());
    EXPECT_EQ(slotsOf(left), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(indicesOf(left), (std::vector<int>{0, 1, 2, 3, 4})) << "in their slot order";
    EXPECT_EQ(slotsOf(m_rules.compactSlots(0, m_rules.newCards())), (std::vector<int>{0, 1}));
    m_rules.mergeAndSort();
    EXPECT_EQ(indicesOf(m_rules.hand()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(slotsOf(m_rules.hand()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "2 4 5 7 8 10 ace";
    EXPECT_EQ(m_rules.findBySlot(6), at(6));
}

// A break takes the first cards of the row off every list, the choice too.
TEST_F(HandRulesTest, ABreakTakesTheFirstCardsOffEveryList) {
    deal({"2h", "3c", "4h"});
    m_rules.choose(at(0));
    m_rules.choose(at(2));
    EXPECT_EQ(indicesOf(m_rules.takeFirst(2)), (std::vector<int>{0, 1}));
    EXPECT_EQ(indicesOf(m_rules.hand()), std::vector<int>{2});
    EXPECT_EQ(m_rules.chosenIndexText(), "2");
    EXPECT_EQ(indicesOf(m_rules.takeFirst(5)), std::vector<int>{2}) << "stops at an empty row";
    EXPECT_TRUE(m_rules.chosen().empty());
}

// A launch takes the first chosen card not launched yet of the card id (and number, unless 0): no card
// flies twice, and a card not chosen never flies.
TEST_F(HandRulesTest, ALaunchNeverSendsACardTwice) {
    deal({"2h", "2h", "5h", "7c", "9s"});
    for (const int index : {0, 1, 2, 3}) {
        m_rules.choose(at(index));
    }
    struct Launch {
        int cardId;
        int number;
        int card;  // the index launched, -1 none
    };
    for (const Launch& launch :
         {Launch{110001, 2, 0}, Launch{110001, 2, 1}, Launch{110001, 2, -1}, Launch{110001, 0, 2},
          Launch{110001, 0, -1}, Launch{110005, 0, 3}, Launch{110002, 9, -1}}) {
        const RuleCard* card = m_rules.launch(launch.cardId, launch.number);
        EXPECT_EQ(card ? card->index : -1, launch.card) << launch.cardId << "/" << launch.number;
    }
    EXPECT_FALSE(at(4)->sent);
}

// The seal marks the row takes: a new seal lifts the old one first; the same seal again, or lifting another
// than the one in force, changes nothing.
TEST_F(HandRulesTest, Seals) {
    struct Step {
        bool apply;
        int value;
        std::vector<int> marks;
        int seal;
    };
    const Step steps[] = {
        {true, 13, {0, 13}, 13}, {true, 13, {}, 13}, {false, 12, {}, 13}, {true, 12, {0, 12}, 12},
        {false, 12, {0}, 0},     {false, 0, {0}, 0}, {true, 0, {}, 0},
    };
    for (const Step& step : steps) {
        const std::string name = (step.apply ? "apply " : "clear ") + std::to_string(step.value);
        EXPECT_EQ(step.apply ? m_rules.applySeal(step.value) : m_rules.clearSeal(step.value), step.marks)
            << name;
        EXPECT_EQ(m_rules.seal(), step.seal) << name;
    }
}

// The chosen cards the server's hand left out, told apart by card id and number, answered once.
TEST_F(HandRulesTest, CardsTheServerLeftOut) {
    deal({"2h", "3c", "4h", "5c"});
    for (const int index : {0, 1, 2}) {
        m_rules.choose(at(index));
    }
    m_rules.collectUnplayed({Poker{110001, 110001, 2, 0, 0}, Poker{110005, 110005, 4, 0, 0}});
    EXPECT_EQ(indicesOf(m_rules.unplayed()), (std::vector<int>{1, 2})) << "3c and 4h";
    m_rules.collectUnplayed({});
    EXPECT_EQ(indicesOf(m_rules.takeUnplayed()), (std::vector<int>{0, 1, 2})) << "all, for an empty hand";
    EXPECT_TRUE(m_rules.takeUnplayed().empty());
}

}  // namespace
