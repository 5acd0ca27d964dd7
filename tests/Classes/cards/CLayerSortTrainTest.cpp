/*
 * Checks the popup that offers eight sort orders: which arguments it accepts, how its options are
 * laid out and what a tap reports. The popup takes an array that may carry a callback, and a
 * tapped option passes its index to that callback as a GxInteger. Chooser stands at the receiving
 * end and collects the indexes. The position of an option in the list is thus its meaning to the
 * caller, so reordering the texts changes what a reported number stands for.
 */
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
    // An array is required but may be empty: without a callback the popup can still be built and
    // measured.
    EXPECT_EQ(CLayerSortTrain::create(nullptr, -100), nullptr);
    EXPECT_EQ(CLayerSortTrain::create(GxInteger::create(1), -100), nullptr);
    auto* popup = dynamic_cast<CLayerSortTrain*>(CLayerSortTrain::create(GxArray::create(), -100));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getOptions(),
              (std::vector<std::string>{"最近获得", "较早获得", "高稀有度", "低稀有度", "等级较高",
                                        "等级较低", "战力较高", "战力较低"}));
    ASSERT_NE(popup->getBackground(), nullptr);
    EXPECT_EQ(popup->getBackground()->getContentSize().width, 708.0f);
    EXPECT_EQ(popup->getBackground()->getContentSize().height, 415.0f) << "three rows of options";
    EXPECT_EQ(popup->getPanel()->getPosition().x, 120.0f);
    EXPECT_EQ(popup->getPanel()->getPosition().y, 127.5f);
    // Rows from the top at 365, 245 and 125; the third row's third place stays empty.
    const struct {
        // Three options fill a row, with columns 212 points apart and rows 120. Index 7 is row 7 /
        // 3 = 2 and column 7 % 3 = 1, hence x = 50 + 212 = 262 and y = 365 - 240 = 125.
        unsigned int index;
        float x;
        float y;
    } places[] = {
        {0, 50.0f, 365.0f}, {2, 474.0f, 365.0f}, {3, 50.0f, 245.0f}, {6, 50.0f, 125.0f}, {7, 262.0f, 125.0f}};
    ASSERT_EQ(popup->getButtons()->count(), 8u);
    for (const auto& place : places) {
        SCOPED_TRACE(place.index);
        auto* option = static_cast<GxNode*>(popup->getButtons()->objectAtIndex(place.index));
        EXPECT_EQ(option->getPosition().x, place.x);
        EXPECT_EQ(option->getPosition().y, place.y);
    }
    EXPECT_EQ(popup->getCloseButton()->getPosition().x, 708.0f);
    EXPECT_EQ(popup->getCloseButton()->getPosition().y, 415.0f - 28.5f);
}

TEST_F(CLayerSortTrainTest, AnOptionOfTheThirdRowIsTappedAndReported) {
    GxRetainRef chooser(new Chooser());
    // The holder has taken its own reference, so the one from new is given up here and the object
    // lives as long as the holder.
    chooser.get()->release();
    auto* orders = static_cast<Chooser*>(chooser.get());
    auto* popup = static_cast<CLayerSortTrain*>(WindowManager::getInstance()->pushWindow(
        &CLayerSortTrain::create,
        makeArray(GxCallFuncO::create(orders, gxSelector(&Chooser::onOrder), nullptr))));
    ASSERT_NE(popup, nullptr);
    advance(0.2f);
    auto* last = static_cast<extension::GxControlButton*>(popup->getButtons()->objectAtIndex(7));
    const GxRect box = last->boundingBox();
    // boundingBox is expressed in the parent's coordinates, so the parent and not the button has
    // to convert the centre.
    m_fingers.tap(last->getParent()->convertToWorldSpace(
        GxPoint(box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f)));
    EXPECT_EQ(orders->chosen, std::vector<int>{7}) << "战力较低";
    // Choosing an option also closes the popup, leaving no window on this layer.
    EXPECT_TRUE(WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING).empty());
}

}  // namespace
}  // namespace gx::test
