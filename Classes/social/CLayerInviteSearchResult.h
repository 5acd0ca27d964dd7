#pragma once

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"
#include "extensions/scrollview/GxTableViewDelegate.h"

class OtherPlayerInfo;

namespace gx::extension {
class GxControlButton;
class GxTableView;
}  // namespace gx::extension

// "查找结果": the players a search found, one row each (head, name, level, power, last login), shown once
// every profile the server knows is cached (checked every 0.5 s until then; players it does not know are
// left out, logged). A row opens the player's profile with "添加好友", which sends the invitation and marks
// the player invited at once, so that no second one leaves; the server's success (event 31) says
// "已向 <name> 发送好友邀请". Modal; pops in. Main thread only.
class CLayerInviteSearchResult : public gx::GxLayer,
                                 public gx::extension::GxTableViewDelegate,
                                 public gx::extension::GxTableViewDataSource,
                                 public GameListener {
public:
    static constexpr float kPollSeconds = 0.5f;

    // The window factory. args, a GxString: "1%" (found by name) or "2%" (by id), then the ids joined by
    // ",". Null for another argument.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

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

    // Takes the rows once every known profile is cached; until then asks again every kPollSeconds.
    void loadRows(float dt = 0.0f);
    // The profile's action: the invitation to the selected player.
    void invite();
    void onClose(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    const std::vector<OtherPlayerInfo*>& getRows() const { return m_rows; }
    const std::vector<int>& getIds() const { return m_ids; }
    bool isPolling() const { return m_polling; }
    gx::extension::GxTableView* getTableView() const { return m_tableView; }

private:
    CLayerInviteSearchResult() = default;
    bool initWithArgs(gx::GxObject* args, int touchPriority);
    void buildLayout();

    gx::extension::GxTableView* m_tableView = nullptr;
    std::vector<OtherPlayerInfo*> m_rows;
    std::vector<int> m_ids;
    int m_selectedId = 0;
    std::string m_idsText;
    int m_touchPriority = 0;
    bool m_polling = false;
    // The invitations sent and not answered yet, oldest first.
    std::vector<int> m_invitesSent;
};
