#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
}

// The window that tells the player what was just received: a framed panel with the title, one row per
// received thing (an amount beside the icon of copper 10, experience 20, energy 30 or gems 80, or an
// item's half-size avatar with its name) and an OK button that runs the opener's action and closes the
// window. A window of the current page (WindowManager::pushWindow); it takes every touch while open.
// Arguments: the title (GxString), the list ("code,amount#code,amount…", GxString) and optionally the
// action (GxCallFunc). Entries of fewer than two numbers and item ids the item table lacks get no row.
// Main thread only.
class CLayerReceiveItemWindow : public gx::GxLayer {
public:
    using Entry = std::pair<int, int>;

    // The window factory: null for arguments that are not an array holding the two texts.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool initWithArgs(gx::GxObject* args, int touchPriority);
    ~CLayerReceiveItemWindow() override;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    // The OK button's handler: the action, then the window closes.
    void onOk();

    const std::string& getTitle() const { return m_title; }
    const std::vector<Entry>& getEntries() const { return m_entries; }
    // The panel's centre node, parent of everything on the panel.
    gx::GxNode* getContentRoot() const { return m_contentRoot; }

private:
    void buildLayout();
    void addRow(const Entry& entry, int row, bool many);

    int m_touchPriority = 0;
    gx::GxNode* m_contentRoot = nullptr;
    std::string m_title;
    gx::GxCallFunc* m_okAction = nullptr;
    std::vector<Entry> m_entries;
    bool m_registered = false;
};
