#pragma once

#include <functional>

#include "Classes/ui/CommonUtils.h"
#include "engine/nodes/GxNode.h"

// A node that hands each frame's time, in seconds, to its update callback while it is on stage and
// updating. Scheduled at priority 0 from entering to leaving the stage; pausing keeps the schedule.
// Main thread only.
class CommonUtils::UpdateNode : public gx::GxNode {
public:
    using UpdateCallback = std::function<void(float dt)>;

    // Autoreleased, updating, with no callback; null when initialisation fails.
    static UpdateNode* create();

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    virtual UpdateCallback getUpdateCallback() const { return m_updateCallback; }
    virtual void setUpdateCallback(UpdateCallback callback) { m_updateCallback = std::move(callback); }

    // Pauses (false) or resumes (true) the frame updates; an unchanged value does nothing.
    void setUpdating(bool updating);
    bool isUpdating() const { return m_updating; }

private:
    bool m_updating = true;
    UpdateCallback m_updateCallback;
};
