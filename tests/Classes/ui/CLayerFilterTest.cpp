/*
 * Covers three filter popups that share one base class and differ in their options. A tapped
 * option travels as its index, wrapped in an integer object, through the call in the argument
 * array to the chooser, after which the popup closes. Tests of options and layout call the
 * factories directly, while tests of touches push the popup as a window and let it finish growing
 * first. The chooser is the shared record of what was reported, and the window count tells whether
 * the popup is still open.
 */
#include "Classes/ui/CLayerFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerFilterProperty.h"
#include "Classes/ui/CLayerFilterToopType.h"
#include "engine/GxScheduler.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

// Target of the popups' calls. One method takes the chosen index; the other takes no object and
// has to stay uncalled, because a call without an object cannot carry a choice.
class Chooser : public GxObject {
public:
    void onFilter(GxObject* index) { chosen.push_back(static_cast<GxInteger*>(index)->getValue()); }
    void plain() { ++plainCalls; }
    std::vector<int> chosen;
    int plainCalls = 0;
};

// Filters pushed as windows on the loading page, grown in.
class CLayerFilterTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        m_chooser = new Chooser();
    }
    // Popups and their calls may still exist while the fixture comes down, so the chooser is given
    // back last.
    void TearDown() override {
        PopupFixture::TearDown();
        m_chooser->release();
    }

    // The call is made with a null object; the popup supplies the index when an option is chosen.
    GxArray* callBack() {
        return makeArray(GxCallFuncO::create(m_chooser, gxSelector(&Chooser::onFilter), nullptr));
    }
    // The popup grows in after the push. The 0.2 s brings it to full scale, so that positions
    // worked out afterwards are where the buttons remain.
    CLayerFilter* open(WindowFactory factory, GxObject* args) {
        auto* filter = static_cast<CLayerFilter*>(WindowManager::getInstance()->pushWindow(factory, args));
        advance(0.2f);
        return filter;
    }
    static size_t windows() { return WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING).size(); }
    // The middle of a control on the screen.
    static GxPoint middleOf(extension::GxControlButton* button) {
        const GxRect box = button->boundingBox();
        return button->getParent()->convertToWorldSpace(
            GxPoint(box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f));
    }
    static extension::GxControlButton* option(CLayerFilter* filter, unsigned int index) {
        return static_cast<extension::GxControlButton*>(filter->getButtons()->objectAtIndex(index));
    }

    Chooser* m_chooser = nullptr;
};

// An option's tag equals its place in the list, with 0 for "全部". Buttons sit 100 below the popup's
// own priority: -7 - 100 = -107. Null or a non-array gives no popup, as with the confirmation
// dialog.
TEST_F(CLayerFilterTest, EachFilterOffersItsOptions) {
    struct Case {
        WindowFactory factory;
        Texts options;
    };
    const Case cases[] = {
        {&CLayerFilter::create, {"全部", "曹魏", "蜀汉", "孙吴", "西凉", "袁氏", "汉室", "群雄"}},
        {&CLayerFilterToopType::create, {"全部", "枪兵", "步兵", "骑兵", "特种兵"}},
        {&CLayerFilterProperty::create, {"全部", "红桃", "方片", "梅花", "黑桃"}},
    };
    for (const Case& c : cases) {
        auto* filter = static_cast<CLayerFilter*>(c.factory(callBack(), -7));
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->getOptions(), c.options);
        ASSERT_EQ(filter->getButtons()->count(), c.options.size());
        EXPECT_EQ(option(filter, 2)->getTag(), 2);
        EXPECT_EQ(option(filter, 2)->getTouchPriority(), -107);
        EXPECT_EQ(filter->getCloseButton()->getTouchPriority(), -107);
        EXPECT_EQ(c.factory(nullptr, 0), nullptr);
        EXPECT_EQ(c.factory(GxString::create("no array"), 0), nullptr);
    }
}

// Columns are 212 apart and rows 120. Index 3 wraps to column 0 of the second row, so its top left
// corner is at x 50 and y 300 - 50 - 120 = 130.
TEST_F(CLayerFilterTest, OptionsStandThreeARowFromThePanelsTopLeft) {
    auto* filter = static_cast<CLayerFilter*>(CLayerFilterToopType::create(callBack(), 0));
    const float height = filter->getBackground()->getContentSize().height;
    EXPECT_TRUE(filter->getBackground()->getContentSize().equals(GxSize(708.0f, 300.0f)));
    EXPECT_GT(filter->getBackground()->getOriginalSize().width, 700.0f) << "wider than its kept sides";
    const GxPoint expected[] = {{50.0f, height - 50.0f},
                                {262.0f, height - 50.0f},
                                {474.0f, height - 50.0f},
                                {50.0f, height - 170.0f},
                                {262.0f, height - 170.0f}};
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_TRUE(option(filter, i)->getPosition().equals(expected[i])) << i;
        EXPECT_TRUE(option(filter, i)->getAnchorPoint().equals(GxPoint(0.0f, 1.0f)));
        EXPECT_TRUE(option(filter, i)->getPreferredSize().equals(GxSize(176.0f, 75.0f)));
    }
    // The close button is centred on the panel's right edge: its x is the panel's full width.
    EXPECT_TRUE(filter->getCloseButton()->getPosition().equals(GxPoint(708.0f, height - 28.5f)));
    EXPECT_TRUE(filter->getPanel()->getPosition().equals(GxPoint(120.0f, 185.0f)));
}

TEST_F(CLayerFilterTest, ATappedOptionIsReportedOnceThenThePopupCloses) {
    CLayerFilter* filter = open(&CLayerFilterToopType::create, callBack());
    ASSERT_NE(filter, nullptr);
    EXPECT_FLOAT_EQ(filter->getPanel()->getScale(), 1.0f) << "grown in";
    EXPECT_EQ(sounds(), Texts{"popup_window"});
    m_fingers.tap(middleOf(option(filter, 3)));
    EXPECT_EQ(m_chooser->chosen, std::vector<int>{3}) << "骑兵";
    EXPECT_EQ(windows(), 0u);
    // The option's own click comes first, then the sound of closing.
    EXPECT_EQ(sounds(), (Texts{"click_normal", "click_02"}));
    // Called directly, since no finger can reach a closed popup. The second choice must be
    // dropped, or the caller would be told twice.
    filter->onOptionChosen(option(filter, 1));
    EXPECT_EQ(m_chooser->chosen, std::vector<int>{3}) << "at most one choice";
}

// Closing this way still pops the window but leaves the chooser without an entry.
TEST_F(CLayerFilterTest, TheCloseButtonReportsNothing) {
    CLayerFilter* filter = open(&CLayerFilterProperty::create, callBack());
    m_fingers.tap(middleOf(filter->getCloseButton()));
    EXPECT_TRUE(m_chooser->chosen.empty());
    EXPECT_EQ(windows(), 0u);
}

TEST_F(CLayerFilterTest, WithoutACallWithAnObjectFirstOptionsOnlySoundAndCloseStillWorks) {
    // Four ways to have nobody to tell: no element, an element of another class, a call that takes
    // no object, and the right kind of call without a target. None of them prevents the popup from
    // opening.
    GxArray* const arrays[] = {
        GxArray::create(), makeArray(GxString::create("not a call")),
        makeArray(GxCallFunc::create(m_chooser, gxSelector(&Chooser::plain))),
        makeArray(GxCallFuncO::create(nullptr, gxSelector(&Chooser::onFilter), nullptr))};
    for (GxArray* args : arrays) {
        CLayerFilter* filter = open(&CLayerFilterToopType::create, args);
        ASSERT_NE(filter, nullptr);
        EXPECT_FALSE(filter->hasCallbackTarget());
        sounds();
        m_fingers.tap(middleOf(option(filter, 1)));
        EXPECT_EQ(sounds(), Texts{"click_normal"});
        EXPECT_EQ(windows(), 1u) << "nobody to tell, so it stays";
        // An option does not close these popups, so each round closes its own and the next starts
        // with no window open.
        filter->close();
        EXPECT_EQ(windows(), 0u);
    }
    EXPECT_EQ(m_chooser->plainCalls, 0);
}

TEST_F(CLayerFilterTest, ATouchOutsideTheButtonsIsSwallowed) {
    watchBelow(WindowManager::getInstance()->getCurrentSceneNode(), -5);
    open(&CLayerFilter::create, callBack());
    // The first and last points lie outside the panel, the middle one on it, to the left of the
    // first column. The watcher at -5 must hear none of them, and the popup must stay open.
    for (const GxPoint& point : {GxPoint(5.0f, 5.0f), GxPoint(150.0f, 300.0f), GxPoint(900.0f, 600.0f)}) {
        m_fingers.tap(point);
    }
    EXPECT_EQ(m_touchesBelow, 0);
    EXPECT_EQ(windows(), 1u);
    EXPECT_TRUE(m_chooser->chosen.empty());

    refresh(2);
    // The panel beside the first column, as the sample pack draws it (scripts/sample-pictures.py).
    EXPECT_TRUE(shownPixelNear(10, 30, gxColor4B{36, 44, 84, 255})) << "the panel";
}

}  // namespace
}  // namespace gx::test
