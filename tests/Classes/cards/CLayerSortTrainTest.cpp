#include "Classes/cards/CLayerSortTrain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

using CLayerSortTrainTest = GameFixture;

TEST_F(CLayerSortTrainTest, OffersTheEightOrdersOnATallerPanel) {
    EXPECT_EQ(CLayerSortTrain::create(nullptr, -100), nullptr);
    EXPECT_EQ(CLayerSortTrain::create(GxInteger::create(1), -100), nullptr);
    auto* popup = dynamic_cast<CLayerSortTrain*>(CLayerSortTrain::create(GxArray::create(), -100));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getOptions(),
              (std::vector<std::string>{"最近获得", "较早获得", "高稀有度", "低稀有度", "等级较高",
                                        "等级较低", "战力较高", "战力较低"}));
    ASSERT_NE(popup->getBackground(), nullptr);
    EXPECT_EQ(popup->getBackground()->getContentSize().height, 420.0f) << "three rows of options";
    EXPECT_EQ(popup->getPanel()->getPosition().y, 125.0f);
}

}  // namespace
}  // namespace gx::test
