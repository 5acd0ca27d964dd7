/*
 * Drives the popup that lists the player's legions and hands the chosen index to a callback. The
 * legions come from CFormationConfig, so they are set before the popup is pushed, and the callback
 * travels as the first entry of the argument array. The popup does not close on a choice: it goes
 * when its close button or the space outside the panel is tapped, or shortly after the event that
 * the server took a legion. Time is advanced by hand through the scheduler, which makes the
 * opening growth and the closing delay exact.
 */
#include "Classes/battle/CLayerLegionTeamSel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/battle/LegionTeamList.h"
#include "Classes/net/WebEvent.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/GxScheduler.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/battle/LegionScreenFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

// Writes down the legions the popup hands back.
class Chooser : public GxObject {
public:
    void onChosen(GxObject* value) {
        // Anything but an integer is written down as -1, so a wrong argument shows up in the
        // comparison of the lists.
        auto* index = dynamic_cast<GxInteger*>(value);
        chosen.push_back(index ? index->getValue() : -1);
    }
    std::vector<int> chosen;
};

class CLayerLegionTeamSelTest : public LegionScreenFixture {
protected:
    CLayerLegionTeamSel* open(const std::string& legions, int selected) {
        CFormationConfig::getInstance()->setFormations(legions);
        CFormationConfig::getInstance()->selectFormation(selected);
        GxArray* args = GxArray::create();
        // The call is created without an object of its own; the popup supplies the legion index
        // that onChosen receives.
        args->addObject(GxCallFuncO::create(&m_chooser, gxSelector(&Chooser::onChosen), nullptr));
        windows()->pushWindow(&CLayerLegionTeamSel::create, args);
        refresh();
        // The panel grows in.
        director()->getScheduler()->update(0.0f);
        // The step of 0 before this one starts the growth, so the 0.2 seconds count in full. The
        // tests compute tap points from the panel's scale, so it must have finished growing first.
        director()->getScheduler()->update(0.2f);
        return dynamic_cast<CLayerLegionTeamSel*>(topWindow());
    }

    // Half the content size is the centre in the node's own coordinates; the conversion then takes
    // in the position and scale of its parents.
    static GxPoint centreOf(GxNode* node) {
        const GxSize size = node->getContentSize();
        return node->convertToWorldSpace(GxPoint(size.width / 2.0f, size.height / 2.0f));
    }

    // The strips in legion order.
    static std::vector<LegionTeamList*> strips(CLayerLegionTeamSel* popup) {
        std::vector<LegionTeamList*> found;
        // The strips lie two levels down, each inside a child of the panel. Children without a
        // strip add nothing, and the order is that of the child lists.
        for (GxNode* rows : childrenOf<GxNode>(popup->getPanel())) {
            for (LegionTeamList* strip : childrenOf<LegionTeamList>(rows)) {
                found.push_back(strip);
            }
        }
        return found;
    }

    Chooser m_chooser;
    GxFingers m_fingers;
};

// The array itself is required but its content is not: without a call in it the popup is still
// made, only with no one to answer.
TEST_F(CLayerLegionTeamSelTest, OnlyAnArrayMakesThePopupAndOnlyACallWithAnObjectAnswers) {
    EXPECT_EQ(CLayerLegionTeamSel::create(nullptr, -100), nullptr);
    EXPECT_EQ(CLayerLegionTeamSel::create(GxInteger::create(1), -100), nullptr);
    auto* empty = dynamic_cast<CLayerLegionTeamSel*>(CLayerLegionTeamSel::create(GxArray::create(), -100));
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->hasCallbackTarget());
    // There is nothing to compare here: the check is that a choice without a callback returns
    // normally.
    empty->onLegionChosen(empty->getLegionButtons()->objectAtIndex(0), 0);
    GxArray* other = GxArray::create();
    other->addObject(GxInteger::create(1));
    auto* noCall = dynamic_cast<CLayerLegionTeamSel*>(CLayerLegionTeamSel::create(other, -100));
    ASSERT_NE(noCall, nullptr);
    EXPECT_FALSE(noCall->hasCallbackTarget());
}

// In the stored text # separates legions, $ positions and commas the four values of a position.
// The # at the end therefore opens a third legion whose text is empty.
TEST_F(CLayerLegionTeamSelTest, ShowsEachLegionsStoredGeneralsPaddedToFive) {
    CLayerLegionTeamSel* popup = open("101,0,0,0$102,0,0,0$0,0,0,0$103,0,0,0$0,0,0,0#104,0,0,0#", 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLegionNames(), (std::vector<std::string>{"第一军团", "第二军团", "第三军团"}));
    ASSERT_EQ(popup->getLegionButtons()->count(), 3u);
    // Unsaved edits of the selected legion do not show.
    CFormationConfig::getInstance()->getCurrentFormation()->setGeneral(1, 105);

    const std::vector<LegionTeamList*> shown = strips(popup);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->getGeneralIds(), (std::vector<int>{101, 102, 0, 103, 0}));
    // Position 1 still shows 0 and not the 105 set above, because the strips show the stored text
    // and not the working copy.
    EXPECT_EQ(shown[1]->getGeneralIds(), (std::vector<int>{104, 0, 0, 0, 0}));
    EXPECT_EQ(shown[2]->getGeneralIds(), (std::vector<int>{0, 0, 0, 0, 0})) << "an empty string";
    for (unsigned int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        extension::GxTableViewCell* cell = shown[2]->getTableView()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(childrenOf<CItemAvatar>(cell).empty());
        // The first cell carries its mark even when the position is empty, unlike the editor's
        // strip, which marks row 0 only if a general stands there.
        EXPECT_EQ(childrenOf<GxSprite>(cell).size(), i == 0 ? 2u : 1u)
            << "the frame, and the mark on the first";
    }
    extension::GxTableViewCell* first = shown[0]->getTableView()->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(childrenOf<CItemAvatar>(first).size(), 1u);
    EXPECT_EQ(childrenOf<CItemAvatar>(first)[0]->getItemId(), 101);
}

TEST_F(CLayerLegionTeamSelTest, ATapHandsTheLegionBackAndThePopupStays) {
    CLayerLegionTeamSel* popup = open("101,0,0,0#102,0,0,0#103,0,0,0", 1);
    ASSERT_NE(popup, nullptr);
    GxArray* buttons = popup->getLegionButtons();
    // The centres can be worked out once for all the taps, since the popup stays open and its
    // buttons stay in place.
    const GxPoint second = centreOf(static_cast<GxNode*>(buttons->objectAtIndex(1)));
    const GxPoint third = centreOf(static_cast<GxNode*>(buttons->objectAtIndex(2)));
    m_fingers.tap(third);
    m_fingers.tap(second);
    m_fingers.tap(second);
    // Indices count from 0, so the third button gives 2. The popup does not filter repeats: two
    // taps on one button make two calls.
    EXPECT_EQ(m_chooser.chosen, (std::vector<int>{2, 1, 1})) << "the selected legion too, again";
    EXPECT_EQ(topWindow(), popup);

    // On the panel but on no button: nothing; outside the panel: closed.
    m_fingers.tap(GxPoint(480.0f, 320.0f));
    EXPECT_EQ(topWindow(), popup);
    m_fingers.tap(GxPoint(20.0f, 20.0f));
    EXPECT_EQ(topWindow(), nullptr);
    // Still the three calls from above, so neither the tap on the panel nor the one outside handed
    // anything back.
    EXPECT_EQ(m_chooser.chosen.size(), 3u);
}

TEST_F(CLayerLegionTeamSelTest, ClosesByItsButtonOrATenthOfASecondAfterTheServerTookALegion) {
    CLayerLegionTeamSel* popup = open("101,0,0,0", 0);
    ASSERT_NE(popup, nullptr);
    GameListener::postEvent(kWebEventLegionChosen, "2");
    // The step of 0 starts the delay. After 0.05 seconds the popup is still there; another 0.06
    // makes 0.11, past the tenth of a second.
    director()->getScheduler()->update(0.0f);
    director()->getScheduler()->update(0.05f);
    EXPECT_EQ(topWindow(), popup);
    director()->getScheduler()->update(0.06f);
    EXPECT_EQ(topWindow(), nullptr);

    // The first popup is gone, so the close button is tried on a new one.
    popup = open("101,0,0,0", 0);
    ASSERT_NE(popup, nullptr);
    // The close button sits at the panel's top right corner.
    m_fingers.tap(popup->getPanel()->convertToWorldSpace(GxPoint(389.0f, 205.0f)));
    EXPECT_EQ(topWindow(), nullptr);
    EXPECT_TRUE(m_chooser.chosen.empty());
}

}  // namespace
}  // namespace gx::test
