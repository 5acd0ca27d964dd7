#pragma once

#include <string>
#include <vector>

#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxScrollViewDelegate.h"

namespace gx {
class GxNode;
namespace extension {
class GxControlButton;
class GxScrollView;
}  // namespace extension
}  // namespace gx

// The modal "游戏公告" window of the start screen: the notice table's lines 1, 2, 3... up to the first
// missing id, in a list that scrolls vertically with the first line at the top, and a confirm button
// that closes it. While open it takes every touch that reaches it, so nothing behind it hears one.
// Main thread only.
class CLayerNoticeBoard : public gx::GxLayer, public gx::extension::GxScrollViewDelegate {
public:
    // The board's own priority, and that of its list and button, which are asked first.
    static constexpr int kLayerPriority = static_cast<int>(0x80000003u);
    static constexpr int kControlPriority = static_cast<int>(0x80000002u);
    static constexpr float kListWidth = 550.0f;
    static constexpr float kListHeight = 260.0f;
    // Between two lines of the list.
    static constexpr float kLineGap = 5.0f;

    static CLayerNoticeBoard* create();
    bool init() override;

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    void scrollViewDidScroll(gx::extension::GxScrollView*) override {}
    void scrollViewDidZoom(gx::extension::GxScrollView*) override {}

    // The lines shown, first to last.
    const std::vector<std::string>& getNotices() const { return m_notices; }
    gx::extension::GxScrollView* getScrollView() const { return m_scrollView; }
    // Null when its pictures are missing.
    gx::extension::GxControlButton* getConfirmButton() const { return m_confirmButton; }
    // The confirm button's action: the board leaves its parent.
    void onConfirm(gx::GxObject* sender, unsigned int controlEvent);

private:
    void loadNotices();
    void buildWindow();
    void buildNoticeList();

    std::vector<std::string> m_notices;
    gx::GxNode* m_window = nullptr;
    gx::extension::GxScrollView* m_scrollView = nullptr;
    gx::extension::GxControlButton* m_confirmButton = nullptr;
};
