#include "Classes/battle/BattleField.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "engine/base/GxInteger.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/battle/BattleUnitFixture.h"

namespace gx::test {
namespace {

// Every kind of place at every position, the offset added; outside the table the offset alone.
TEST(BattleFieldPlaces, PointsOfEveryKindAtEveryPosition) {
    const std::vector<int> positions = {0, 1, 2, -3, -2, -1};
    const std::map<int, std::vector<GxPoint>> table = {
        {0, {{1060, 365}, {1060, 280}, {1060, 180}, {-100, 180}, {-100, 365}, {-100, 280}}},
        {1, {{685, 365}, {865, 280}, {685, 180}, {167, 180}, {167, 365}, {348, 280}}},
        {2, {{193, 280}, {193, 280}, {193, 280}, {585, 180}, {585, 365}, {765, 280}}},
        {3, {{293, 280}, {293, 280}, {293, 280}, {665, 280}, {665, 280}, {665, 280}}},
        {4, {{612, 280}, {612, 280}, {612, 280}, {348, 280}, {348, 280}, {348, 280}}},
        {5, {{685, 365}, {865, 280}, {685, 180}, {167, 180}, {167, 365}, {348, 280}}},
    };
    const GxPoint offset(3.0f, -4.0f);
    for (const auto& [kind, points] : table) {
        for (size_t i = 0; i < positions.size(); ++i) {
            const GxPoint at = BattleField::unitPosition(positions[i], kind, offset);
            EXPECT_FLOAT_EQ(at.x, points[i].x + 3.0f) << "kind " << kind << " at " << positions[i];
            EXPECT_FLOAT_EQ(at.y, points[i].y - 4.0f) << "kind " << kind << " at " << positions[i];
        }
    }
    for (const auto& [position, kind] :
         std::vector<std::pair<int, int>>{{3, 1}, {-4, 1}, {9999, 0}, {1, 6}, {0, -1}}) {
        const GxPoint at = BattleField::unitPosition(position, kind, offset);
        EXPECT_FLOAT_EQ(at.x, 3.0f) << position << "," << kind;
        EXPECT_FLOAT_EQ(at.y, -4.0f) << position << "," << kind;
    }
}

// A field of its own beside the battle screen, over the fixture's battle model, whose links write down what
// reaches them: the delays it asks for wait in a list the test runs, the signals and seals are noted.
class BattleFieldTest : public BattleUnitFixture {
protected:
    void SetUp() override {
        BattleUnitFixture::SetUp();
        BattleField::Links links;
        links.later = [this](float delay, std::function<void()> fn) {
            char seconds[16];
            std::snprintf(seconds, sizeof seconds, "%.2f", delay);
            m_noted.push_back(std::string("later ") + seconds);
            m_waiting.push_back(std::move(fn));
        };
        links.report = [this](BattleSignal signal, std::vector<GxObject*> payload) {
            auto* key = payload.empty() ? nullptr : dynamic_cast<GxInteger*>(payload[0]);
            m_noted.push_back("report " + intToString(signal) +
                              (key ? "," + intToString(key->getValue()) : ""));
        };
        links.sealHand = [this](int value) { m_noted.push_back("seal " + intToString(value)); };
        links.unsealHand = [this](int value) { m_noted.push_back("unseal " + intToString(value)); };
        m_field = BattleField::create(std::move(links));
        BattleField::Containers containers;
        containers.background = GxNode::create();
        containers.groundHits = GxNode::create();
        containers.reactions = GxNode::create();
        containers.overlay = GxNode::create();
        for (GxNode* container : {containers.background, containers.groundHits, static_cast<GxNode*>(m_field),
                                  containers.reactions, containers.overlay}) {
            m_scene->addChild(container);
        }
        m_field->setContainers(containers);
        m_containers = containers;
    }

    // Runs the delays waiting so far, in the order they were asked for.
    void runWaiting() {
        std::vector<std::function<void()>> due = std::move(m_waiting);
        m_waiting.clear();
        for (const auto& fn : due) {
            fn();
        }
    }

    BattleField* m_field = nullptr;
    BattleField::Containers m_containers;
    std::vector<std::string> m_noted;
    std::vector<std::function<void()>> m_waiting;
};

// What a field places reports to it, and through it to its links, never to the battle screen.
TEST_F(BattleFieldTest, ThePlacedFiguresAndBarsReportThroughTheField) {
    const BattleUnit unit = m_field->placeUnit(0);
    BattleSKPlayerSprite* figure = unit.getSprite();
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(unit.getStateBar(), nullptr);
    EXPECT_EQ(figure->getParent(), m_field) << "the field is the units' container";
    EXPECT_EQ(unit.getStateBar()->getParent(), m_containers.reactions);
    EXPECT_EQ(figure->getHost(), m_field);
    EXPECT_EQ(unit.getStateBar()->getHost(), m_field);
    EXPECT_EQ(m_field->stateBarIconAt(0), unit.getStateBar()->getIcon());
    EXPECT_EQ(m_field->getUnit(0).getSprite(), figure);

    m_field->strike(figure, 5, 0);
    EXPECT_EQ(m_noted, std::vector<std::string>{"later 0.02"}) << "never from inside the command";
    runWaiting();
    EXPECT_EQ(m_noted, (std::vector<std::string>{"later 0.02", "report 11,5"}));
    EXPECT_TRUE(signals().empty()) << "the battle screen heard nothing";

    const std::map<BattleFigureHost::Layer, GxNode*> layers = {
        {BattleFigureHost::Layer::kGroundHits, m_containers.groundHits},
        {BattleFigureHost::Layer::kUnits, m_field},
        {BattleFigureHost::Layer::kReactions, m_containers.reactions},
        {BattleFigureHost::Layer::kOverlay, m_containers.overlay},
    };
    for (const auto& [layer, node] : layers) {
        EXPECT_EQ(m_field->layer(layer), node);
    }
    m_field->sealHand(3);
    m_field->unsealHand(3);
    EXPECT_EQ(m_noted.back(), "unseal 3");
    EXPECT_EQ(m_noted[m_noted.size() - 2], "seal 3");
}

// The wave's background lies in the background container under an empty effect layer, in place of the
// last; forgotten, the field lays a new one and leaves the old to whoever empties the container.
TEST_F(BattleFieldTest, TheBackgroundIsLaidAnewOverTheLast) {
    m_field->loadBackground();
    GxSprite* first = m_field->getBackground();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), m_containers.background);
    EXPECT_EQ(m_field->getEffectLayer()->getParent(), m_containers.background);
    m_field->loadBackground();
    EXPECT_EQ(m_containers.background->getChildrenCount(), 2u) << "the last one replaced";
    m_field->forgetBackground();
    EXPECT_EQ(m_field->getBackground(), nullptr);
    EXPECT_EQ(m_field->getEffectLayer(), nullptr);
    m_field->fadeBattleBackground(3);
    SUCCEED() << "speed lines without an effect layer show nowhere";
}

}  // namespace
}  // namespace gx::test
