#pragma once

#include <vector>

#include "Classes/social/PlayerListWindow.h"

namespace gx {
class GxLabelTTF;
}

// "推荐好友": the players the stranger manager recommends, refreshed on opening unless the last refresh is
// under 16 s of the server's clock old, and by "刷新", which then rests (white label) until a 1-s check
// finds 16 s passed. A row opens the player's profile with the invitation; "查找" opens the search. Modal;
// pops in. Main thread only.
class CLayerStranger : public PlayerListWindow {
public:
    // The window factory; the argument is not used.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onExit() override;
    void onEvent(int eventId, std::string payload) override;

    void onRefresh(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);
    void onSearch(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);
    // The refresh's check, every second while shown.
    void updateRefreshButton(float dt);

    bool isRefreshEnabled() const { return m_refreshEnabled; }
    gx::extension::GxControlButton* getRefreshButton() const { return m_refreshButton; }
    gx::extension::GxControlButton* getSearchButton() const { return m_searchButton; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }
    gx::GxLabelTTF* getRefreshLabel() const { return m_refreshLabel; }

protected:
    std::vector<int> listedIds() const override;
    PlayerListCell::Layout rowLayout() const override { return PlayerListCell::kStrangerRow; }

private:
    CLayerStranger() = default;
    bool initWithTouchPriority(int touchPriority);
    void buildLayout();
    // Asks for new recommendations and rests the button.
    void refresh();
    void setRefreshEnabled(bool enabled);

    gx::extension::GxControlButton* m_refreshButton = nullptr;
    gx::extension::GxControlButton* m_searchButton = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
    gx::GxLabelTTF* m_refreshLabel = nullptr;
    bool m_refreshEnabled = false;
};
