#pragma once

#include <string>
#include <vector>

#include "engine/nodes/GxLayer.h"

namespace gx::extension {
class GxScrollView;
}

// The gold mint's list of the last request's results, below the mint panel: one line per mint ("使用", the
// gems, "获得", the copper and, from a multiplier of 2 on, the critical badge), added 0.28 s apart, the
// newest at the bottom. While three lines or fewer are listed they hang from the top of the view; each
// further line pushes the older ones up with a 15-point bounce. Empty records are skipped, missing numbers
// read as 0; records past the mints asked for are left out with a log line. Each line is added to the
// list as it comes, the lines before it only move. Main thread only.
class MintResultWindow : public gx::GxLayer {
public:
    static constexpr float kLineDelay = 0.28f;
    static constexpr float kViewWidth = 490.0f;
    static constexpr float kViewHeight = 140.0f;
    static constexpr float kBounce = 15.0f;
    // The most mints one request asks for.
    static constexpr int kMostLines = 10;

    // The critical bonus's badge, and the picture of its multiplier (2, 5 or 10, the server's; null for
    // others).
    static constexpr const char* kCriticalBadge = "dian_jin_bao_ji.png";
    static const char* criticalMultiplierImage(int multiplier);

    static MintResultWindow* create();
    // Gives back the touch lock it holds.
    void onExit() override;
    // Only kept for the list's scroll view.
    void setTouchPriority(int priority) override;

    // Lists the records ("copper,gems,multiplier" joined by "%"), at most asked of them (itself at most
    // kMostLines), replacing what was listed. withLock: the caller hands over one touch lock, given back
    // after the last line (at once when there is none).
    void show(const std::string& records, bool withLock, int asked = kMostLines);
    // The records of a reply, empty ones skipped, at most asked (within 1 to kMostLines) of them.
    static std::vector<std::string> recordsOf(const std::string& records, int asked);

    gx::GxNode* getPanel() const { return m_panel; }
    gx::extension::GxScrollView* getScrollView() const { return m_scrollView; }
    // The records listed so far, oldest first.
    const std::vector<std::string>& getLines() const { return m_lines; }
    // The records the list shows in all, once its lines have come.
    const std::vector<std::string>& getRecords() const { return m_records; }
    int getShownCount() const { return m_shownCount; }
    bool holdsLock() const { return m_holdsLock; }
    // The vertical offset the list was last laid out with.
    float getScrollOffsetY() const { return m_scrollOffsetY; }
    float getContentHeight() const { return m_contentHeight; }

private:
    MintResultWindow() = default;
    bool init() override;
    void addLine();
    void giveLockBack();

    int m_touchPriority = 0;
    gx::GxNode* m_root = nullptr;
    gx::GxNode* m_panel = nullptr;
    gx::extension::GxScrollView* m_scrollView = nullptr;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_records;
    int m_shownCount = 0;
    float m_scrollOffsetY = 0.0f;
    float m_contentHeight = 0.0f;
    bool m_holdsLock = false;
};
