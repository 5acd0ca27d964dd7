/*
 * Puts a general card into a running scene and works it with simulated fingers, counting on an
 * owner object how often the card's action runs. The helper show() builds each card at the same
 * place, so a tap is aimed by adding an offset to (100, 50). The scene has to run before a card is
 * added, and the owner has to exist before an action is aimed at it.
 */
#include "Classes/battle/LegionGeneralCell.h"

#include <gtest/gtest.h>

#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/LegionCard.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/nodes/GxScene.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

// The action's target. It is a counted object because the action keeps a reference to it, which
// the last test reads from the retain count.
class Owner : public GxObject {
public:
    void act() { ++acted; }
    int acted = 0;
};

class LegionGeneralCellTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        m_scene = GxScene::create();
        director()->runWithScene(m_scene);
        refresh();
        m_owner = new Owner();
    }
    void TearDown() override {
        GameGuideManager::destroyInstance();
        GameFixture::TearDown();
        // The test's own reference goes last, so the owner outlives whatever the base tears down,
        // including cards whose actions still point at it.
        m_owner->release();
    }

    // A card of the sample pack's general 110001 (or an empty one) at (100, 50).
    LegionGeneralCell* show(int mode, bool filled, bool disabled = false) {
        LegionGeneralCell* cell =
            LegionGeneralCell::create(4, -300, GxCallFunc::create(m_owner, gxSelector(&Owner::act)), mode);
        if (disabled) {
            cell->setButtonDisabled();
        }
        if (filled) {
            cell->updateCell(110001, 0);
        } else {
            cell->setEmpty(0);
        }
        cell->setPosition(GxPoint(100.0f, 50.0f));
        m_scene->addChild(cell);
        return cell;
    }

    // In the scene's points, from the position show() gives the card; the two must change
    // together.
    static GxPoint button() { return GxPoint(100.0f, 50.0f) + LegionGeneralCell::buttonCentre(); }

    GxScene* m_scene = nullptr;
    Owner* m_owner = nullptr;
    GxFingers m_fingers;
};

TEST_F(LegionGeneralCellTest, TheButtonOfAFilledCardOrAnEmptyCardRunsTheAction) {
    LegionGeneralCell* filled = show(1, true);
    EXPECT_EQ(filled->getButtonTitle(), "更换");
    EXPECT_FALSE(filled->isEmpty());
    EXPECT_EQ(filled->getGeneralId(), 110001);
    EXPECT_EQ(filled->getContentSize().width, 158.0f);
    EXPECT_EQ(filled->getContentSize().height, 505.0f);
    m_fingers.tap(GxPoint(150.0f, 300.0f));
    EXPECT_EQ(m_owner->acted, 0) << "the card itself";
    m_fingers.tap(button());
    EXPECT_EQ(m_owner->acted, 1);
    // Both cards stand at the same place, so the first has to leave before taps are meant for the
    // second. The count of 1 carries over, which is why the next tap expects 2.
    filled->removeFromParent();

    LegionGeneralCell* empty = show(2, false);
    EXPECT_EQ(empty->getButtonTitle(), "选择");
    EXPECT_TRUE(empty->isEmpty());
    m_fingers.tap(GxPoint(150.0f, 300.0f));
    EXPECT_EQ(m_owner->acted, 2) << "anywhere on an empty card";
    m_fingers.tap(GxPoint(300.0f, 300.0f));
    EXPECT_EQ(m_owner->acted, 2) << "beside it";
}

TEST_F(LegionGeneralCellTest, AGreyButtonStillRunsTheActionAndTheMarkShows) {
    LegionGeneralCell* cell = show(2, true, true);
    EXPECT_TRUE(cell->isButtonDisabled());
    EXPECT_FALSE(cell->hasSelectedMark());
    cell->showSelectedMark();
    EXPECT_TRUE(cell->hasSelectedMark());
    m_fingers.tap(button());
    EXPECT_EQ(m_owner->acted, 1);
}

TEST_F(LegionGeneralCellTest, ASidewaysDragIsNoTapUnlessATutorialStepShows) {
    show(1, true);
    const GxPoint start = button();
    // Only the sideways distance counts: 10 points still make a tap, 11 in either direction do
    // not, and 200 points upwards do no harm. With a tutorial step shown even 40 points sideways
    // keep the tap.
    const struct {
        const char* name;
        GxPoint away;
        bool tutorial;
        bool fires;
    } cases[] = {
        {"10 points sideways", GxPoint(10.0f, 0.0f), false, true},
        {"11 points sideways", GxPoint(11.0f, 0.0f), false, false},
        {"11 points the other way", GxPoint(-11.0f, 0.0f), false, false},
        {"far up and down", GxPoint(9.0f, 200.0f), false, true},
        {"a tutorial step keeps the tap", GxPoint(40.0f, 0.0f), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each row, false as well as true, since the manager is a singleton and would
        // carry the last row's value on.
        GameGuideManager::getInstance()->setGuideLayerShown(c.tutorial);
        const int before = m_owner->acted;
        // The finger comes back to its start before it lifts, so a lost tap is due to the distance
        // travelled and not to where it ended.
        m_fingers.drag(start, {start + c.away, start});
        EXPECT_EQ(m_owner->acted, before + (c.fires ? 1 : 0));
    }
}

TEST_F(LegionGeneralCellTest, TheLeaderMarkOnlyWhenAsked) {
    for (const int leader : {1, 0}) {
        LegionGeneralCell* cell =
            LegionGeneralCell::create(leader, -300, GxCallFunc::create(m_owner, gxSelector(&Owner::act)), 1);
        cell->updateCell(110001, leader);
        EXPECT_EQ(cell->hasLeaderMark(), leader == 1);
        ASSERT_NE(cell->getCard(), nullptr);
        EXPECT_FLOAT_EQ(cell->getCard()->getPositionX(), 77.0f);
        EXPECT_FLOAT_EQ(cell->getCard()->getPositionY(), 333.0f);
    }
}

TEST_F(LegionGeneralCellTest, APressShowsThePressedButton) {
    LegionGeneralCell* cell = show(1, true);
    ASSERT_NE(cell->getPressedImage(), nullptr);
    EXPECT_FALSE(cell->getPressedImage()->isVisible());
    m_fingers.down(button());
    EXPECT_TRUE(cell->getPressedImage()->isVisible());
    m_fingers.up(button());
    EXPECT_FALSE(cell->getPressedImage()->isVisible());
}

TEST_F(LegionGeneralCellTest, TheActionIsLetGoWhenTheCardLeavesTheScreen) {
    const unsigned int before = m_owner->retainCount();
    LegionGeneralCell* cell = show(1, false);
    EXPECT_GT(m_owner->retainCount(), before) << "the action holds its target";
    // The extra reference keeps the card alive after its removal, so the drop in the owner's count
    // must come from leaving the scene and not from the card's destruction.
    cell->retain();
    cell->removeFromParent();
    refresh();
    EXPECT_EQ(m_owner->retainCount(), before) << "while the card itself is still held";
    cell->release();
}

}  // namespace
}  // namespace gx::test
