#pragma once

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/social/PlayerListCell.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"
#include "extensions/scrollview/GxTableViewDelegate.h"

class OtherPlayerInfo;

namespace gx::extension {
class GxControlButton;
class GxTableView;
}  // namespace gx::extension

// A modal window listing players, one row each (head, name, level, power, last login), from the
// other-player cache: the search results, the recommended strangers and the friends. A row opens the
// player's profile. The invitation a profile may run sends "User/SendFriend" and marks the player invited
// at once, so that no second one leaves; the server's success (event 31) says "已向 <name> 发送好友邀请".
// A row scrolled out of sight is reused for the next player. Main thread only.
class PlayerListWindow : public gx::GxLayer,
                         public gx::extension::GxTableViewDelegate,
                         public gx::extension::GxTableViewDataSource,
                         public GameListener {
public:
    static constexpr float kPollSeconds = 0.5f;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onEvent(int eventId, std::string payload) override;

    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int index) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;
    void scrollViewDidScroll(gx::extension::GxScrollView*) override {}
    void scrollViewDidZoom(gx::extension::GxScrollView*) override {}
    // Opens the row's profile.
    void tableCellTouched(gx::extension::GxTableView* table, gx::extension::GxTableViewCell* cell) override;

    // Takes the rows of listedIds once every profile the server knows is cached (the others are left
    // out, logged); until then asks again every kPollSeconds.
    void pollRows(float dt = 0.0f);
    // The profile's invitation to the selected player.
    void invite();
    void onClose(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    const std::vector<OtherPlayerInfo*>& getRows() const { return m_rows; }
    bool isPolling() const { return m_polling; }
    gx::extension::GxTableView* getTableView() const { return m_tableView; }
    int getSelectedId() const { return m_selectedId; }

protected:
    // The layer, modal at the priority, and the table of the size at (133, 30), served at tablePriority.
    bool initList(int touchPriority, const gx::GxSize& tableSize, int tablePriority);
    // The ids whose rows pollRows takes.
    virtual std::vector<int> listedIds() const = 0;
    virtual PlayerListCell::Layout rowLayout() const { return PlayerListCell::kListRow; }
    // The profile of the selected player with its actions; by default the invitation alone.
    virtual void openProfile();
    void setRows(const std::vector<OtherPlayerInfo*>& rows);
    void stopPolling();

    int m_touchPriority = 0;
    int m_selectedId = 0;

private:
    gx::extension::GxTableView* m_tableView = nullptr;
    std::vector<OtherPlayerInfo*> m_rows;
    bool m_polling = false;
    // The invitations sent and not answered yet, oldest first.
    std::vector<int> m_invitesSent;
};
