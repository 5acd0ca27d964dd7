/*
 * Drives the window in which a general is picked for one position of a legion, from the arguments
 * it accepts to the event it sends. The tests select a legion, push the window through the window
 * manager, then call its option handlers directly or tap it with simulated fingers. Results are
 * read from the window's listed ids and flags, from the cards on its strip and from the payloads a
 * listener collects. The expected ids are those of the generals in the fixture's bag, and entries
 * a test hands to BagManager add to that bag.
 */
#include "Classes/battle/CLayerGeneralSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/battle/CLayerLegionGeneralList.h"
#include "Classes/battle/LegionGeneralCell.h"
#include "Classes/cards/CLayerSortTrain.h"
#include "Classes/ui/CLayerFilterProperty.h"
#include "Classes/ui/CLayerFilterToopType.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/battle/LegionScreenFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

using Ints = std::vector<int>;

// The sample pack's pictures where the 960 x 640 picture falls on the 64 x 64 test window: the
// selector's backdrop, a card's button and the grey button of a general in the legion.
constexpr gxColor4B kBackdrop{36, 44, 84, 255};
constexpr gxColor4B kButton{120, 28, 24, 255};
constexpr gxColor4B kGreyButton{96, 92, 88, 255};

// Keeps the payloads of the chosen event in the order they arrive. The event id can be ignored
// because the constructor subscribes to this one event.
class Picks : public GameListener {
public:
    Picks() { GameListener::addListener(CLayerLegionGeneralList::kChosenEvent, this); }
    void onEvent(int, std::string payload) override { payloads.push_back(payload); }
    std::vector<std::string> payloads;
};

class CLayerGeneralSelectorTest : public LegionScreenFixture {
protected:
    // Opens the selector for the position, as the legion list does.
    CLayerGeneralSelector* open(int position, int slotCode = 0) {
        // The factory takes a single object, so both numbers travel in one array whose order
        // matters: the position first, then the slot code.
        GxArray* args = GxArray::create();
        args->addObject(GxInteger::create(position));
        args->addObject(GxInteger::create(slotCode));
        windows()->pushWindow(&CLayerGeneralSelector::create, args);
        refresh();
        // The cast gives null when no window, or another one, is on top, so the tests assert the
        // result before using it.
        return dynamic_cast<CLayerGeneralSelector*>(topWindow());
    }

    // Calls an option handler with the wrapped number, as its signature wants, without opening the
    // popup that offers the options.
    static void choose(void (CLayerGeneralSelector::*handler)(GxObject*), CLayerGeneralSelector* selector,
                       int option) {
        (selector->*handler)(GxInteger::create(option));
    }

    // The cards of the strip on screen, in order.
    static std::vector<LegionGeneralCell*> cards(CLayerGeneralSelector* selector) {
        std::vector<LegionGeneralCell*> found;
        extension::GxTableView* table = selector->getGeneralList()->getTableView();
        for (unsigned int i = 0; i < selector->getListedIds().size(); ++i) {
            // The table has no cell for a row out of view, so the result may be shorter than the
            // list. Its indices equal the rows only while the strip stands at its start.
            if (extension::GxTableViewCell* cell = table->cellAtIndex(i)) {
                found.push_back(childrenOf<LegionGeneralCell>(cell).at(0));
            }
        }
        return found;
    }
};

// The window needs an array with two integers: null, a bare integer, an array of one and an array
// with a text in it are all refused with null.
TEST_F(CLayerGeneralSelectorTest, OnlyTwoIntegersMakeTheWindow) {
    EXPECT_EQ(CLayerGeneralSelector::create(nullptr, -100), nullptr);
    EXPECT_EQ(CLayerGeneralSelector::create(GxInteger::create(1), -100), nullptr);
    GxArray* one = GxArray::create();
    one->addObject(GxInteger::create(1));
    EXPECT_EQ(CLayerGeneralSelector::create(one, -100), nullptr);
    GxArray* text = GxArray::create();
    text->addObject(GxInteger::create(1));
    // A text that reads as a number is still not an integer object, so it does not count as the
    // slot code.
    text->addObject(GxString::create("0"));
    EXPECT_EQ(CLayerGeneralSelector::create(text, -100), nullptr);
    GxArray* two = GxArray::create();
    two->addObject(GxInteger::create(1));
    two->addObject(GxInteger::create(0));
    EXPECT_NE(CLayerGeneralSelector::create(two, -100), nullptr);
}

// Options come in pairs, and each odd one gives the exact mirror of the even one before it, ties
// included. In option 0 the equal pair 102 and 105 stands in id order, while in option 1 it reads
// 105, 102.
TEST_F(CLayerGeneralSelectorTest, EightOrdersWithTheirLabelsKeepEqualValuesStable) {
    selectLegion("");
    CLayerGeneralSelector* selector = open(0);
    ASSERT_NE(selector, nullptr);
    // No option has been chosen yet, so this is the order a new window starts with, the same as
    // option 0.
    EXPECT_EQ(selector->getListedIds(), (Ints{102, 105, 109, 101, 103, 106, 104})) << "the most recent first";
    struct Case {
        int option;
        const char* label;
        Ints ids;
    };
    // 109 is in the bag with a count of 0: it is listed (its value 7 sorts it), though it cannot be picked.
    const Case cases[] = {
        {0, "最近获得", {102, 105, 109, 101, 103, 106, 104}},
        {1, "较早获得", {104, 106, 103, 101, 109, 105, 102}},
        {2, "高稀有度", {104, 102, 106, 101, 103, 105, 109}},
        {3, "低稀有度", {109, 105, 103, 101, 106, 102, 104}},
        {4, "等级较高", {103, 105, 101, 102, 106, 104, 109}},
        {5, "等级较低", {109, 104, 106, 102, 101, 105, 103}},
        {6, "战力较高", {101, 102, 103, 105, 106, 104, 109}},
        {7, "战力较低", {109, 104, 106, 105, 103, 102, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        choose(&CLayerGeneralSelector::onSortChosen, selector, c.option);
        EXPECT_EQ(selector->getSortLabel(), c.label);
        // A new order sorts the list as it stands; reading the bag again starts from its id order.
        choose(&CLayerGeneralSelector::onTroopTypeChosen, selector, 0);
        EXPECT_EQ(selector->getListedIds(), c.ids);
        // The strip keeps ids of its own, so it has to follow the window's list; otherwise a
        // tapped row would stand for another general.
        EXPECT_EQ(selector->getGeneralList()->getGeneralIds(), c.ids) << "a new strip";
    }
    // The loop ended with option 7, which left 105 before 102 and 103 before 101. This sort works
    // on that list without reading the bag, so both equal pairs keep that order, the reverse of
    // what the first case gave.
    choose(&CLayerGeneralSelector::onSortChosen, selector, 0);
    EXPECT_EQ(selector->getListedIds(), (Ints{105, 102, 109, 103, 101, 106, 104}))
        << "from the order before: equal values keep it";
    // Options run from 0 to 7, so 8 is the first one outside; the label of option 0 stays.
    choose(&CLayerGeneralSelector::onSortChosen, selector, 8);
    EXPECT_EQ(selector->getSortLabel(), "最近获得") << "an unknown option sorts again as before";
}

// The slot code and the filters differ in effect: the code only moves matching generals to the
// front and flags them with 1, while a filter removes those that do not match.
TEST_F(CLayerGeneralSelectorTest, FiltersReadTheBagAgainAndTheMatchingGeneralsComeFirst) {
    selectLegion("");
    CLayerGeneralSelector* selector = open(0, 13);
    ASSERT_NE(selector, nullptr);
    // Both groups keep the chosen order inside themselves: 103, 106, 104 follow one another just
    // as in the plain list, and so do 102, 105, 109, 101.
    EXPECT_EQ(selector->getListedIds(), (Ints{103, 106, 104, 102, 105, 109, 101})) << "the cavalry first";
    EXPECT_EQ(selector->getListedFlags(), (Ints{1, 1, 1, 0, 0, 0, 0}));

    // The entry adds 108 to the bag behind the window's back, so the length of the list tells
    // whether a handler read the bag again.
    BagManager::getInstance()->init("108,1,20");
    choose(&CLayerGeneralSelector::onSortChosen, selector, 0);
    EXPECT_EQ(selector->getListedIds().size(), 7u) << "a sort does not read the bag";

    choose(&CLayerGeneralSelector::onTroopTypeChosen, selector, 3);
    EXPECT_EQ(selector->getTroopLabel(), "骑兵");
    // The option is a place in the popup and the filter is a troop type code: option 3 sets the
    // filter to 13, the same code as the slot's.
    EXPECT_EQ(selector->getTroopTypeFilter(), 13);
    EXPECT_EQ(selector->getListedIds(), (Ints{103, 106, 104}));
    choose(&CLayerGeneralSelector::onSuitChosen, selector, 3);
    EXPECT_EQ(selector->getSuitLabel(), "梅花");
    // Both filters hold together: of the three cavalry generals, 104 drops out because of the
    // suit.
    EXPECT_EQ(selector->getListedIds(), (Ints{103, 106}));
    choose(&CLayerGeneralSelector::onTroopTypeChosen, selector, 0);
    EXPECT_EQ(selector->getTroopLabel(), "全部");
    EXPECT_EQ(selector->getListedIds(), (Ints{103, 106, 105})) << "the suit alone";
    // 105 passes the suit filter but is not of the slot's type, so it is listed last with flag 0.
    EXPECT_EQ(selector->getListedFlags(), (Ints{1, 1, 0}));
    choose(&CLayerGeneralSelector::onSuitChosen, selector, 0);
    EXPECT_EQ(selector->getListedIds(), (Ints{103, 106, 104, 108, 102, 105, 109, 101})) << "108 read now";
    choose(&CLayerGeneralSelector::onSuitChosen, selector, 9);
    EXPECT_EQ(selector->getSuitLabel(), "全部") << "an unknown option only reads again";
}

// Three events refill the list. The first two cases add a general, and the third gives 104,
// already owned, a new third number: the length stays and 104 moves from the end to the front.
TEST_F(CLayerGeneralSelectorTest, TheGeneralEventsReadTheBagAgain) {
    selectLegion("");
    CLayerGeneralSelector* selector = open(0);
    ASSERT_NE(selector, nullptr);
    struct Case {
        int eventId;
        const char* entry;
        size_t growth;
        int newest;
    };
    for (const Case& c : {Case{10065, "108,1,50", 1, 108}, Case{10067, "107,1,60", 1, 107},
                          Case{10084, "104,1,99", 0, 104}}) {
        SCOPED_TRACE(c.eventId);
        BagManager::getInstance()->init(c.entry);
        // Taken after the bag has changed. If the change alone refilled the list, this copy would
        // already hold the new general and the growth expected below would fail.
        const std::vector<int> before = selector->getListedIds();
        GameListener::postEvent(10066, "");
        EXPECT_EQ(selector->getListedIds(), before) << "another event";
        GameListener::postEvent(c.eventId, "");
        EXPECT_EQ(selector->getListedIds().size(), before.size() + c.growth);
        // The third numbers rise from case to case (50, 60, 99), so the entry just added leads the
        // most-recent-first order each time.
        EXPECT_EQ(selector->getListedIds().front(), c.newest);
    }
}

TEST_F(CLayerGeneralSelectorTest, APickAnnouncesPositionAndGeneralAndCloses) {
    // Positions count from 0: 101 stands at 0, position 1 is empty, and 103 is at 2, the position
    // the selector is opened for.
    selectLegion("101,0,0,0$0,0,0,0$103,0,0,0");
    Picks picks;
    CLayerGeneralSelector* selector = open(2);
    ASSERT_NE(selector, nullptr);
    const std::vector<LegionGeneralCell*> shown = cards(selector);
    ASSERT_FALSE(shown.empty());
    for (LegionGeneralCell* card : shown) {
        const int id = card->getGeneralId();
        // A general anywhere in the legion has his button disabled, the position's own included.
        // The selected mark is narrower and goes only to the one at this position.
        EXPECT_EQ(card->isButtonDisabled(), id == 101 || id == 103) << id;
        EXPECT_EQ(card->hasSelectedMark(), id == 103) << id;
        EXPECT_EQ(card->getButtonTitle(), "选择");
        EXPECT_FALSE(card->hasLeaderMark());
    }

    // Drawn: the backdrop beside the panel, an idle general's button and the grey one of 101 (card 3),
    // beside their titles.
    refresh();
    EXPECT_TRUE(shownPixelNear(60, 50, kBackdrop)) << "the backdrop";
    // One pixel covers 15 by 10 points of the 960 x 640 picture, so column 6 starts at 90 points
    // across and column 38 at 570.
    EXPECT_TRUE(shownPixelNear(6, 15, kButton)) << "102's button";
    EXPECT_TRUE(shownPixelNear(38, 15, kGreyButton)) << "101's button";

    // A real finger on the second card's button: 105.
    ASSERT_EQ(selector->getListedIds(), (Ints{102, 105, 109, 101, 103, 106, 104}));
    LegionGeneralCell* card = shown[1];
    // The button's centre is given in the card's own coordinates, while fingers touch screen
    // points.
    const GxPoint button = card->convertToWorldSpace(LegionGeneralCell::buttonCentre());
    GxFingers fingers;
    fingers.tap(button);
    // The payload is the position the window was opened for, a # and the general's id; the tapped
    // row, 1, is not part of it.
    EXPECT_EQ(picks.payloads, std::vector<std::string>{"2#105"});
    EXPECT_EQ(topWindow(), nullptr) << "the selector closed";
    refresh(2);
}

// The rows are handed straight to the strip's handler, so its own checks are tested even where a
// disabled button would stop a finger.
TEST_F(CLayerGeneralSelectorTest, ABusyGeneralGivesAToastAndOneNotOwnedNothing) {
    selectLegion("101,0,0,0$0,0,0,0$103,0,0,0");
    Picks picks;
    CLayerGeneralSelector* selector = open(2);
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->getListedIds(), (Ints{102, 105, 109, 101, 103, 106, 104}));
    CLayerLegionGeneralList* strip = selector->getGeneralList();
    strip->onGeneralTapped(GxInteger::create(2));  // 109: none owned
    // Seven generals take rows 0 to 6, so 7 is the first row past the end.
    strip->onGeneralTapped(GxInteger::create(7));
    // Row 1 exists and holds a free general, but a text is not accepted as a row.
    strip->onGeneralTapped(GxString::create("1"));
    EXPECT_TRUE(toasts().empty());
    strip->onGeneralTapped(GxInteger::create(4));  // 103, the position's own
    EXPECT_EQ(toasts(), std::vector<std::string>{"不能选择非空闲武将"});
    strip->onGeneralTapped(GxInteger::create(3));  // 101, at another position
    // Toasts add up over the test, so 2 means that this tap gave one more.
    EXPECT_EQ(toasts().size(), 2u);
    EXPECT_TRUE(picks.payloads.empty());
    EXPECT_EQ(topWindow(), selector) << "the selector stays";
}

TEST_F(CLayerGeneralSelectorTest, TheOptionButtonsOpenTheirPopups) {
    selectLegion("");
    CLayerGeneralSelector* selector = open(0);
    ASSERT_NE(selector, nullptr);
    // Pairs a button with a check for the popup's type. The lambdas capture nothing, so they
    // convert to plain function pointers.
    struct Case {
        GxPoint button;
        bool (*isPopup)(GxLayer*);
    };
    const Case cases[] = {
        {CLayerGeneralSelector::troopButtonCentre(),
         [](GxLayer* l) { return dynamic_cast<CLayerFilterToopType*>(l) != nullptr; }},
        {CLayerGeneralSelector::suitButtonCentre(),
         [](GxLayer* l) { return dynamic_cast<CLayerFilterProperty*>(l) != nullptr; }},
        {CLayerGeneralSelector::sortButtonCentre(),
         [](GxLayer* l) { return dynamic_cast<CLayerSortTrain*>(l) != nullptr; }},
    };
    GxFingers fingers;
    for (const Case& c : cases) {
        fingers.tap(c.button);
        EXPECT_TRUE(c.isPopup(topWindow()));
        // The popup has to go before the next round, or it would still lie over the selector when
        // the next button is tapped.
        windows()->popWindow(nullptr);
        EXPECT_EQ(topWindow(), selector);
    }
    fingers.tap(CLayerGeneralSelector::backButtonCentre());
    EXPECT_EQ(topWindow(), nullptr);
}

}  // namespace
}  // namespace gx::test
