/*
 * Builds the notice board over a table written to a temporary folder, then checks which notices it
 * lists, how the lines are laid out and how it holds back touches. The table is a singleton that
 * is dropped before and after each test, so the rows must be written before the board or the table
 * is first used. Layout is read from the labels in the scroll view's container.
 */
#include "Classes/pages/CLayerNoticeBoard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/data/NoticeTable.h"
#include "Classes/shell/GameScene.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/scrollview/GxScrollView.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

// The board over a notice table of the test's own, the first folder searched.
class CLayerNoticeBoardTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        director()->runWithScene(GameScene::getInstance());
        refresh(2);
        // The test's folder comes first, so its t_notice.xml is the one found. The table is
        // dropped afterwards to make the next use read that file.
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path() + "table/", "Uncompressed"});
        NoticeTable::destroyInstance();
    }

    void TearDown() override {
        NoticeTable::destroyInstance();
        GameFixture::TearDown();
    }

    // Rows go into the root element unescaped, which lets a test pass broken markup on purpose.
    // The temporary stream closes at the end of its statement, so the file is complete on return.
    void writeNotices(const std::string& rows) {
        const std::string folder = m_temp.path() + "table/";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "t_notice.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><root>" << rows << "</root>";
    }

    // The list's labels from the top line down.
    static std::vector<GxLabelTTF*> lines(CLayerNoticeBoard* board) {
        // The container holds the bottom line first, so each label is put in front of those before
        // it. The cast relies on the container holding nothing but labels, and the child array
        // must exist, so this is for boards that have notices.
        std::vector<GxLabelTTF*> labels;
        for (GxObject* child : *board->getScrollView()->getContainer()->getChildren()) {
            labels.insert(labels.begin(), static_cast<GxLabelTTF*>(child));
        }
        return labels;
    }
};

TEST_F(CLayerNoticeBoardTest, ListsTheNoticesUpToTheFirstMissingIdTheLaterRowOfAnIdWinning) {
    // The rows are out of order, id 2 comes twice and id 3 is absent. The board takes 1 and 2 and
    // stops at 3, although the table itself still finds 4.
    writeNotices(R"(<n ID="2" text="二"/><n ID="1" text="一"/><n ID="4" text="四"/><n ID="2" text="贰"/>)");
    CLayerNoticeBoard* board = CLayerNoticeBoard::create();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getNotices(), (std::vector<std::string>{"一", "贰"}));
    ASSERT_NE(NoticeTable::getInstance()->find(4), nullptr);
    EXPECT_EQ(NoticeTable::getInstance()->find(4)->getText(), "四");
    EXPECT_EQ(NoticeTable::getInstance()->find(3), nullptr);
}

TEST_F(CLayerNoticeBoardTest, AMissingOrBrokenTableGivesAnEmptyBoardWithItsButton) {
    // The empty string stands for no table file at all, and the second entry is a file with an
    // unclosed tag. The table is dropped on each pass, or the second would be answered from the
    // first one's result.
    for (const char* rows : {"", "<n ID=\"1\" text=\"unclosed\""}) {
        NoticeTable::destroyInstance();
        if (*rows) {
            writeNotices(rows);
        }
        CLayerNoticeBoard* board = CLayerNoticeBoard::create();
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->getNotices().empty());
        EXPECT_EQ(board->getScrollView()->getContainer()->getChildrenCount(), 0u);
    }
}

TEST_F(CLayerNoticeBoardTest, AShortListStartsAtTheTopAndABlankLineIsOneLineHigh) {
    writeNotices(R"(<n ID="1" text="第一行"/><n ID="2" text="空行"/><n ID="3" text="第三行"/>)");
    CLayerNoticeBoard* board = CLayerNoticeBoard::create();
    const std::vector<GxLabelTTF*> labels = lines(board);
    ASSERT_EQ(labels.size(), 3u);
    // The text 空行 marks a blank line and is shown as three spaces, which gives the label the
    // height of a normal line.
    EXPECT_EQ(std::string(labels[1]->getString()), "   ");
    EXPECT_FLOAT_EQ(labels[1]->getContentSize().height, labels[0]->getContentSize().height);

    const float contentHeight = board->getScrollView()->getContentSize().height;
    EXPECT_LT(contentHeight, CLayerNoticeBoard::kListHeight);
    const GxPoint offset = board->getScrollView()->getContentOffset();
    EXPECT_GT(offset.y, 0.0f);
    const float topOfFirstLine = labels[0]->getPositionY() + labels[0]->getContentSize().height;
    // Content shorter than the list is pushed up by a positive offset. The top of the first label,
    // one line gap and that offset add up to the list height, while the last label sits at 0 in
    // the container.
    EXPECT_FLOAT_EQ(topOfFirstLine + CLayerNoticeBoard::kLineGap + offset.y, CLayerNoticeBoard::kListHeight);
    EXPECT_FLOAT_EQ(labels[2]->getPositionY(), 0.0f);
}

TEST_F(CLayerNoticeBoardTest, ALongLineWrapsWithinTheListWidth) {
    writeNotices(
        R"(<n ID="1" text="短"/><n ID="2" text="这是一条很长的公告，它必须在列表的宽度之内折成好几行才能完整地显示出来，不会超出边界。"/>)");
    CLayerNoticeBoard* board = CLayerNoticeBoard::create();
    const std::vector<GxLabelTTF*> labels = lines(board);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_LE(labels[1]->getContentSize().width, CLayerNoticeBoard::kListWidth);
    // The short first notice serves as the measure of a single line, so the check does not depend
    // on the font's size.
    EXPECT_GE(labels[1]->getContentSize().height, 2.0f * labels[0]->getContentSize().height);
}

// Stands below the board and counts the touches that get through. It claims each one by returning
// true.
class Behind : public GxLayer {
public:
    bool touchBegan(GxTouch*, GxEvent*) override {
        ++began;
        return true;
    }
    int began = 0;
};

TEST_F(CLayerNoticeBoardTest, TheConfirmButtonCarriesItsCaption) {
    writeNotices(R"(<n ID="1" text="一"/>)");
    CLayerNoticeBoard* board = CLayerNoticeBoard::create();
    ASSERT_NE(board->getConfirmButton(), nullptr);
    GxString* caption = board->getConfirmButton()->getTitleForState(extension::GxControlStateNormal);
    ASSERT_NE(caption, nullptr);
    EXPECT_STREQ(caption->getCString(), "确认");
    auto* label = dynamic_cast<GxLabelTTF*>(board->getConfirmButton()->getTitleLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getContentSize().width, 40.0f) << "drawn, in a font that has it";
}

TEST_F(CLayerNoticeBoardTest, SwallowsEveryTouchUntilConfirmed) {
    writeNotices(R"(<n ID="1" text="一"/>)");
    auto* behind = new Behind();
    // Registered by hand with priority 0 and swallowing, before the board enters the scene.
    director()->getTouchDispatcher()->addTargetedDelegate(behind, 0, true);
    CLayerNoticeBoard* board = CLayerNoticeBoard::create();
    GameScene::getInstance()->addChild(board);
    refresh();

    GxFingers fingers;
    // Two points near opposite corners and one in the middle, so touches beside the board's
    // controls are covered too.
    for (const GxPoint& point : {GxPoint(20.0f, 20.0f), GxPoint(480.0f, 320.0f), GxPoint(940.0f, 620.0f)}) {
        fingers.tap(point);
    }
    EXPECT_EQ(behind->began, 0);

    // Confirming takes the board off its parent, which may hold the last reference. The extra one
    // keeps the object alive for the getParent() check.
    board->retain();
    board->onConfirm(nullptr, 0);
    EXPECT_EQ(board->getParent(), nullptr);
    board->release();
    refresh();
    fingers.tap(GxPoint(20.0f, 20.0f));
    EXPECT_EQ(behind->began, 1);
    // The dispatcher must let go of the layer before the test gives up the reference it got from
    // new.
    director()->getTouchDispatcher()->removeDelegate(behind);
    behind->release();
}

TEST_F(CLayerNoticeBoardTest, EnteringLeavesOtherTouchLocksAlone) {
    // The count must stay at exactly 1: a board that locked for itself would make it 2, and one
    // that cleared the locks would make it 0.
    CommonUtils::lockTouches();
    GameScene::getInstance()->addChild(CLayerNoticeBoard::create());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
}

}  // namespace
}  // namespace gx::test
