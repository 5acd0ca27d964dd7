#include "Classes/cards/CLayerSortTrain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/shell/WindowManager.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

class Chooser : public GxObject {
public:
    void onOrder(GxObject* index) { chosen.push_back(static_cast<GxInteger*>(index)->getValue()); }
    std::vector<int> chosen;
};

using CLayerSortTrainTest = PopupFixture;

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

TEST_F(CLayerSortTrainTest, AnOptionOfTheThirdRowIsTappedAndReported) {
    GxRetainRef chooser(new Chooser());
    chooser.get()->release();
    auto* orders = static_cast<Chooser*>(chooser.get());
    auto* popup = static_cast<CLayerSortTrain*>(WindowManager::getInstance()->pushWindow(
        &CLayerSortTrain::create,
        makeArray(GxCallFuncO::create(orders, gxSelector(&Chooser::onOrder), nullptr))));
    ASSERT_NE(popup, nullptr);
    advance(0.2f);
    auto* last = static_cast<extension::GxControlButton*>(popup->getButtons()->objectAtIndex(7));
    const GxRect box = last->boundingBox();
    m_fingers.tap(last->getParent()->convertToWorldSpace(
        GxPoint(box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f)));
    EXPECT_EQ(orders->chosen, std::vector<int>{7}) << "战力较低";
    EXPECT_TRUE(WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING).empty());
}

}  // namespace
}  // namespace gx::test
