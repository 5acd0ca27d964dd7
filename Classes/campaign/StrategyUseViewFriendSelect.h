#pragma once

#include <vector>

#include "Classes/campaign/PokerSelectWindow.h"

class FriendGeneralPokerCell;

// The target window of the friend assist (panel type 1): one card per friend the battle offers
// (FriendGeneralPokerCell, their profiles fetched first), a choice and a confirm that sends the assist
// ("user/Sp" with the enemy chosen on the battle screen and the friend) under a touch lock handed to the
// strategy manager, whose answer closes the window. Friends without a usable id ("好友数据异常") or profile
// get no card; a window left without a card for each friend offers the close button. Main thread only.
class StrategyUseViewFriendSelect : public PokerSelectWindow {
public:
    // The card's width and the gap after it.
    static constexpr float kCardStep = 131.0f;

    static gx::GxLayer* create(gx::GxObject* arg, int touchPriority) {
        return make<StrategyUseViewFriendSelect>(arg, touchPriority);
    }

    // Asks for the friends' profiles; the panel is built when they are there.
    void initWithUI() override;
    gx::GxSize getPanelSize() const override { return gx::GxSize(645.0f, 432.0f); }
    void onConfirm() override;
    void onEnter() override;
    void onExit() override;
    void onFriendSelected(gx::GxObject* friendId);

    const std::vector<int>& getFriendIds() const { return m_friendIds; }
    int getChosenFriend() const { return m_chosenFriend; }
    const std::vector<FriendGeneralPokerCell*>& getCells() const { return m_cells; }
    bool isBuilt() const { return m_content != nullptr; }

private:
    void onProfilesReady();

    std::vector<int> m_friendIds;
    int m_chosenFriend = -1;
    int m_profileTicket = 0;
    std::vector<FriendGeneralPokerCell*> m_cells;  // in the centre row
};
