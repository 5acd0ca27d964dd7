#pragma once

#include <string>
#include <vector>

#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"
#include "extensions/scrollview/GxTableViewDelegate.h"

class GameEventTableView;

namespace gx {
class GxNode;
}  // namespace gx

// The game events window, opened without arguments: the events with a task to hand in on the left, and
// for the one selected its dates, its description and its open tasks with their rewards, progress and
// claim buttons. The first event is selected as the opening animation starts; after a hand-in the tasks
// are listed again, and an event without any left leaves the list. A window of the current page: it takes
// every touch its controls leave (they take P - 1 to P - 3), and asks for the pushes at once so fresh
// progress arrives while it is open. Main thread only.
class CLayerGameEvents : public gx::GxLayer,
                         public gx::extension::GxTableViewDataSource,
                         public gx::extension::GxTableViewDelegate {
public:
    static constexpr float kTaskRowHeight = 140.0f;

    // The window factory; args is not read.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool initWithPriority(int touchPriority);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override {}

    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int idx) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;
    void tableCellTouched(gx::extension::GxTableView* table, gx::extension::GxTableViewCell* cell) override {}
    void scrollViewDidScroll(gx::extension::GxScrollView* view) override {}
    void scrollViewDidZoom(gx::extension::GxScrollView* view) override {}

    void onEventSelected(gx::GxObject* eventId);
    void onResetEvent(gx::GxObject* sender);
    void showEventInfo();
    void endEntryAnimation();
    void onClose(gx::GxObject* sender, unsigned int controlEvent);
    void closeWindow();

    // "%s月%s日%s--%s月%s日%s" of two "year/month/day/hour" texts.
    static std::string formatDates(const std::string& start, const std::string& end);

    int getSelectedEventId() const { return m_selectedEventId; }
    const std::vector<int>& getOpenTaskIds() const { return m_openTaskIds; }
    GameEventTableView* getEventList() const { return m_eventList; }
    gx::extension::GxTableView* getTaskTable() const { return m_taskTable; }
    gx::GxNode* getDateNode() const { return m_dateNode; }
    gx::GxNode* getDescriptionNode() const { return m_descriptionNode; }
    gx::GxNode* getPanel() const { return m_panel; }

private:
    void buildLayout();

    int m_touchPriority = 0;
    int m_childPriority = 0;
    gx::extension::GxTableView* m_taskTable = nullptr;
    GameEventTableView* m_eventList = nullptr;
    gx::GxNode* m_title = nullptr;
    gx::GxNode* m_panel = nullptr;
    gx::GxNode* m_dateNode = nullptr;
    gx::GxNode* m_descriptionNode = nullptr;
    std::vector<int> m_openTaskIds;
    int m_selectedEventId = 0;
    bool m_animateEntries = false;
    bool m_registered = false;
};
