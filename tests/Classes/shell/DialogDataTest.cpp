/*
 * Checks the values a new DialogData starts with and that a second init() restores them.
 */
#include "Classes/shell/DialogData.h"

#include <gtest/gtest.h>

#include "tests/support/GxPooledTest.h"

namespace {

using DialogDataTest = gx::test::GxPooledTest;

TEST_F(DialogDataTest, StartsWithTheStandardButtonsAndAHarmlessCancel) {
    DialogData* data = DialogData::create();
    EXPECT_EQ(data->title, "");
    EXPECT_EQ(data->message, "");
    EXPECT_EQ(data->confirmText, "确认");
    EXPECT_EQ(data->cancelText, "取消");
    EXPECT_FALSE(data->onConfirm);
    ASSERT_TRUE(data->onCancel);
    data->onCancel();

    data->title = "t";
    // Both fields are spoiled first, so init() must really reset them, and the default cancel
    // handler must come back callable.
    data->onCancel = nullptr;
    EXPECT_TRUE(data->init());
    EXPECT_EQ(data->title, "");
    EXPECT_TRUE(data->onCancel);
}

}  // namespace
