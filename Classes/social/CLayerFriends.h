#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Classes/social/PlayerListWindow.h"

// The friends window: the player's friends in the server's order (those whose profile is cached; the
// others are asked for, and the list rebuilds on their arrival, 10025, and on every change, 10088), the
// list asked for again when over 60 s of the server's clock old. A row opens the friend's profile with
// "发信" (the letter window) and "删除好友" (a confirmation, then "User/DelFriend" and event 10075;
// "已经删除好友" + name shows on the server's success, 33). "添加好友" opens the recommended strangers, or
// at the friend limit says so. Modal. Main thread only.
class CLayerFriends : public PlayerListWindow {
public:
    static constexpr const char* kLimitText = "当前好友数量已达上限，不能添加好友";

    // The window factory; the argument is not used.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onExit() override;
    void onEvent(int eventId, std::string payload) override;

    // The rows: the cached friends in order; the missing ones asked for.
    void rebuildRows();
    // The profile's actions and the confirmation's.
    void writeLetter();
    void confirmDeletion();
    void deleteFriend();
    void onAdd(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    gx::extension::GxControlButton* getAddButton() const { return m_addButton; }
    gx::extension::GxControlButton* getBackButton() const { return m_backButton; }

protected:
    std::vector<int> listedIds() const override;
    void openProfile() override;

private:
    CLayerFriends() = default;
    bool initWithTouchPriority(int touchPriority);
    void buildLayout();

    gx::extension::GxControlButton* m_addButton = nullptr;
    gx::extension::GxControlButton* m_backButton = nullptr;
    // The deletions sent and not answered yet, with the names they remove.
    std::vector<std::pair<int, std::string>> m_deletions;
};
