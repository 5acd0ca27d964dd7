#include "Classes/pages/CLayerLoadingPage.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "Classes/base/GameRandom.h"
#include "Classes/base/GlobalConfig.h"
#include "engine/GxDirector.h"
#include "engine/base/GxSet.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxScene.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

// The loading page over the sample pack, with settings and tips of the test's own where a test writes
// them (searched first), and draws that the test chooses.
class CLayerLoadingPageTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({config(), "Data", "Uncompressed"});
        GlobalConfig::destroyInstance();
    }

    void TearDown() override {
        GameRandom::setSource(nullptr);
        GlobalConfig::destroyInstance();
        GameFixture::TearDown();
    }

    std::string config() const { return m_temp.path() + "config/"; }

    void writeConfig(const std::string& name, const std::string& xml) { m_temp.write("config/" + name, xml); }

    void writeTips(const std::vector<std::string>& rows) {
        std::string xml = "<tips>";
        for (const std::string& row : rows) {
            xml += row;
        }
        writeConfig("t_loadingtips.xml", xml + "</tips>");
    }

    void writePictures(const std::string& names) {
        writeConfig("globalConfig.xml",
                    "<config><item key=\"imageForLoading\" value=\"" + names + "\"/></config>");
        GlobalConfig::destroyInstance();
    }

    // Every draw answers r, and the ranges asked for are recorded.
    void drawAlways(int r) {
        GameRandom::setSource([this, r](int n) {
            m_ranges.push_back(n);
            return r;
        });
    }

    // A page on the running scene, in place of the one shown before, so its actions run.
    CLayerLoadingPage* showPage() {
        if (!m_scene) {
            m_scene = GxScene::create();
            director()->runWithScene(m_scene);
            refresh();
        }
        m_scene->removeAllChildrenWithCleanup(true);
        CLayerLoadingPage* page = CLayerLoadingPage::create();
        m_scene->addChild(page);
        return page;
    }

    std::vector<int> m_ranges;
    GxScene* m_scene = nullptr;
};

TEST_F(CLayerLoadingPageTest, TheDotsOfEachStep) {
    const std::vector<std::string> expected = {"",        ".",         ". .",        ". . .",
                                               ". . . .", ". . . . .", ". . . . . ."};
    for (int step = 0; step <= 6; ++step) {
        EXPECT_EQ(CLayerLoadingPage::dotsText(step), expected[static_cast<size_t>(step)]) << step;
    }
    EXPECT_EQ(CLayerLoadingPage::dotsText(7), "");
    EXPECT_EQ(CLayerLoadingPage::dotsText(-1), "");
}

// Nothing for the first 0.7 s of scheduler time, then one to six dots, then one again.
TEST_F(CLayerLoadingPageTest, TheDotsGrowEverySevenTenthsOfASecond) {
    CLayerLoadingPage* page = showPage();
    const std::vector<std::string> expected = {"",        ".",         ". .",         ". . .",
                                               ". . . .", ". . . . .", ". . . . . .", "."};
    int frames = 0;
    for (size_t interval = 0; interval < expected.size(); ++interval) {
        // The middle of each interval, in frames of 1/60 s: 0.7 s is 42 frames.
        const int middle = static_cast<int>(interval) * 42 + 21;
        refresh(middle - frames);
        frames = middle;
        EXPECT_STREQ(page->getDotsLabel()->getString(), expected[interval].c_str()) << interval;
    }
    director()->pause();
    refresh(90);
    EXPECT_STREQ(page->getDotsLabel()->getString(), ".") << "a paused scheduler's time stands still";
}

TEST_F(CLayerLoadingPageTest, ASinglePictureIsAlwaysTheOneShown) {
    writePictures("loading_2");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CLayerLoadingPage::create()->getPictureName(), "loading_2.png");
    }
}

// The sample pack's two pictures, each drawn over the whole design at its centre.
TEST_F(CLayerLoadingPageTest, TheDrawnPictureIsShown) {
    struct Case {
        int drawn;
        const char* name;
        gxColor4B middle;  // scripts/sample-pictures.py
    };
    for (const Case& c :
         {Case{1, "loading_1.png", {36, 44, 84, 255}}, Case{2, "loading_2.png", {70, 40, 30, 255}}}) {
        drawAlways(c.drawn);
        CLayerLoadingPage* page = showPage();
        EXPECT_EQ(page->getPictureName(), c.name);
        refresh();
        EXPECT_TRUE(pixelNear(32, 32, c.middle)) << c.name;
    }
    EXPECT_EQ(m_ranges.front(), 2) << "drawn among the two names of the sample pack";
}

// The sample pack's three tips.
TEST_F(CLayerLoadingPageTest, EveryTipCanBeDrawn) {
    std::set<std::string> shown;
    for (int r = 1; r <= 3; ++r) {
        drawAlways(r);
        m_ranges.clear();
        const std::string tip = CLayerLoadingPage::create()->getTip();
        EXPECT_FALSE(tip.empty()) << r;
        shown.insert(tip);
        ASSERT_EQ(m_ranges.size(), 2u) << "a picture and a tip";
        EXPECT_EQ(m_ranges[1], 3) << "drawn from 1 to the last row's text_id";
    }
    EXPECT_EQ(shown.size(), 3u);
}

// Tables that number more tips than they hold, or none, and settings that name no picture: the page
// shows what there is and never draws from an empty range.
TEST_F(CLayerLoadingPageTest, TablesAndSettingsWithoutEnoughEntries) {
    struct Case {
        const char* pictures;
        std::vector<std::string> tips;
        int drawn;
        const char* picture;
        const char* tip;
    };
    const Case cases[] = {
        {"loading_1",
         {"<tip text_id=\"1\" text=\"only\"/>", "<tip text_id=\"5\" text=\"last\"/>"},
         5,
         "loading_1.png",
         "last"},
        {"", {"<tip text_id=\"1\" text=\"only\"/>"}, 1, "", "only"},
        {",,", {}, 1, "", ""},
        {"loading_1",
         {"<tip text_id=\"1\" text=\"a\"/>", "<tip text=\"unnumbered\"/>"},
         1,
         "loading_1.png",
         ""},
        {"loading_1", {"<tip text_id=\"-2\" text=\"a\"/>"}, 1, "loading_1.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictures);
        writePictures(c.pictures);
        writeTips(c.tips);
        drawAlways(c.drawn);
        m_ranges.clear();
        CLayerLoadingPage* page = CLayerLoadingPage::create();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getPictureName(), c.picture);
        EXPECT_EQ(page->getTip(), c.tip);
        for (int range : m_ranges) {
            EXPECT_GE(range, 1);
        }
    }
}

TEST_F(CLayerLoadingPageTest, NoTouchReachesAHandlerBelowIt) {
    struct CountingLayer : GxLayer {
        bool touchBegan(GxTouch*, GxEvent*) override {
            ++began;
            return true;
        }
        int began = 0;
    };
    CLayerLoadingPage* page = showPage();
    refresh();
    auto* below = new CountingLayer();
    GxTouchDispatcher* dispatcher = director()->getTouchDispatcher();
    dispatcher->addTargetedDelegate(below, 1, true);
    auto* touch = new GxTouch();
    touch->setTouchInfo(0, 480.0f, 320.0f);
    GxSet touches;
    touches.addObject(touch);
    const auto tap = [&] {
        dispatcher->touchesBegan(&touches, nullptr);
        dispatcher->touchesEnded(&touches, nullptr);
    };
    tap();
    EXPECT_EQ(below->began, 0);
    page->removeFromParent();
    tap();
    EXPECT_EQ(below->began, 1) << "once the page has gone";
    dispatcher->removeDelegate(below);
    touch->release();
    below->release();
}

}  // namespace
}  // namespace gx::test
