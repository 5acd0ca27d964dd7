#pragma once

#include <vector>

#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"

namespace gx::extension {
class GxTableView;
}  // namespace gx::extension

// The game events window's list of events with a task to hand in, taken once when it is made; an event
// leaves it (kRemove) when its last task is handed in, and the next one, or the one before when it was
// the last, is selected. Main thread only.
class GameEventTableView : public gx::GxLayer, public gx::extension::GxTableViewDataSource {
public:
    static constexpr const char* kRemove = "RemoveGameEvent";
    static constexpr float kWidth = 132.0f;
    static constexpr float kHeight = 457.0f;

    // args is not read.
    static GameEventTableView* create(gx::GxObject* args, int touchPriority);
    bool init(int touchPriority);

    void onEnter() override;
    void onExit() override;
    void onRemoveEvent(gx::GxObject* eventId);

    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int idx) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    const std::vector<int>& getEventIds() const { return m_eventIds; }
    gx::extension::GxTableView* getTableView() const { return m_tableView; }

private:
    int m_touchPriority = 0;
    int m_childPriority = 0;
    std::vector<int> m_eventIds;
    gx::extension::GxTableView* m_tableView = nullptr;
};
