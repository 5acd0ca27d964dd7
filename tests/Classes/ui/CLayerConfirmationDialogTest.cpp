#include "Classes/ui/CLayerConfirmationDialog.h"

#include <gtest/gtest.h>

#include "Classes/shell/GameScene.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxString.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

class Answers : public GxObject {
public:
    void confirm() { ++confirmed; }
    void cancel() { ++cancelled; }
    int confirmed = 0;
    int cancelled = 0;
};

class CLayerConfirmationDialogTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        director()->runWithScene(GameScene::getInstance());
        refresh(2);
        m_answers = new Answers();
    }
    void TearDown() override {
        GameFixture::TearDown();
        m_answers->release();
    }

    CLayerConfirmationDialog* make(const char* text) {
        GxArray* args = GxArray::create();
        args->addObject(GxString::create(text));
        args->addObject(GxCallFunc::create(m_answers, gxSelector(&Answers::confirm)));
        args->addObject(GxCallFunc::create(m_answers, gxSelector(&Answers::cancel)));
        auto* dialog = static_cast<CLayerConfirmationDialog*>(CLayerConfirmationDialog::create(args, -10));
        if (dialog) {
            dialog->setPopWindowOnClose(false);
        }
        return dialog;
    }

    static GxPoint centreOf(const GxRect& box) {
        return GxPoint(box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f);
    }

    Answers* m_answers = nullptr;
};

TEST_F(CLayerConfirmationDialogTest, NeedsATextAndSplitsItIntoMessageAndTitle) {
    EXPECT_EQ(CLayerConfirmationDialog::create(nullptr, 0), nullptr);
    EXPECT_EQ(CLayerConfirmationDialog::create(GxArray::create(), 0), nullptr);
    CLayerConfirmationDialog* dialog = make("是否更新?#更新详情");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getMessage(), "是否更新?");
    EXPECT_EQ(dialog->getTitle(), "更新详情");
    EXPECT_EQ(make("没有标题")->getTitle(), "测试使用");
}

TEST_F(CLayerConfirmationDialogTest, ATapOnAButtonRunsItsActionOnceAndTouchesElsewhereDoNothing) {
    CLayerConfirmationDialog* dialog = make("问#题");
    GameScene::getInstance()->addChild(dialog);
    refresh();
    GxFingers fingers;
    fingers.tap(GxPoint(10.0f, 10.0f));
    EXPECT_EQ(m_answers->confirmed + m_answers->cancelled, 0);

    const GxPoint confirm = centreOf(dialog->getConfirmBox());
    for (int i = 0; i < 2; ++i) {
        fingers.tap(confirm);
    }
    const GxPoint cancel = centreOf(dialog->getCancelBox());
    fingers.tap(cancel);
    EXPECT_EQ(m_answers->confirmed, 1);
    EXPECT_EQ(m_answers->cancelled, 0) << "only the first answer counts";
    EXPECT_EQ(dialog->getParent(), GameScene::getInstance()) << "its owner takes it down";
}

TEST_F(CLayerConfirmationDialogTest, CancelRunsTheCancelAction) {
    CLayerConfirmationDialog* dialog = make("问#题");
    dialog->cancel();
    EXPECT_EQ(m_answers->cancelled, 1);
    EXPECT_EQ(m_answers->confirmed, 0);
}

}  // namespace
}  // namespace gx::test
