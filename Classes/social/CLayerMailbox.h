#pragma once

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"
#include "extensions/scrollview/GxTableViewDelegate.h"

class CMail;

namespace gx::extension {
class GxControlButton;
class GxTableView;
class GxTableViewCell;
}  // namespace gx::extension

// "邮箱": the player's mails, one row each, new ones first, each part by sort key (larger first, equal keys
// by id), narrowed by the filter ("筛选": all, system notices, system rewards, friend requests, friend
// letters). It asks the mailbox for new mail on opening and rebuilds on entering, on the mailbox's
// changes (10087, 10026) and on each filter choice; a mail read (10089) only turns its row. A row opens
// the mail's window and marks it read (a reward mail becomes read only by its claim).
//
// Letters and invitations wait for their sender's profile: until the other-player cache has answered for
// every sender the list is rebuilt once a second (one retry pending at a time); a sender the server does
// not know is then listed as "未知". A row scrolled out of sight is reused for the next, its row node given
// the mail to show (or traded for a kept one of the right kind), so scrolling over rows seen before makes
// no node. Modal; full screen. Main thread only.
class CLayerMailbox : public gx::GxLayer,
                      public gx::extension::GxTableViewDelegate,
                      public gx::extension::GxTableViewDataSource,
                      public GameListener {
public:
    static constexpr float kRetrySeconds = 1.0f;

    // The window factory; the argument is not used.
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
    void tableCellTouched(gx::extension::GxTableView* table, gx::extension::GxTableViewCell* cell) override;

    // The rows afresh from the mailbox, filtered and ordered.
    void rebuildList();
    // The mail's row turns read, where it stands.
    void onMailRead(int id);
    void onFilterButton(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);
    // The filter popup's choice, a GxInteger; a kind out of range keeps the filter.
    void onFilterChosen(gx::GxObject* choice);
    void onClose(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    // Whether the mail belongs to the filter's kind.
    static bool matchesFilter(const CMail& mail, int filterKind);
    // New mails before read ones, each part by sort key, larger first, equal keys keeping their order.
    static void orderForList(std::vector<CMail*>& mails);

    const std::vector<CMail*>& getShownMails() const { return m_shown; }
    int getFilterKind() const { return m_filterKind; }
    bool areProfilesReady() const { return m_profilesReady; }
    bool isRetryPending() const { return m_retryPending; }
    gx::extension::GxTableView* getTableView() const { return m_tableView; }
    gx::extension::GxControlButton* getFilterButton() const { return m_filterButton; }
    gx::extension::GxControlButton* getBackButton() const { return m_backButton; }

private:
    // The row nodes, one class for each.
    enum RowKind { kLetterRow, kSystemRow, kInvitationRow, kRowKinds };

    CLayerMailbox() = default;
    bool init(int touchPriority);
    void buildView();
    void retryRebuild(float dt);
    static RowKind rowKindOf(const CMail& mail);
    static void setRowMail(gx::GxNode* row, RowKind kind, CMail* mail);
    // Puts in the cell a row node of the kind showing the mail: one kept from another cell, or a new one.
    void addRow(gx::extension::GxTableViewCell* cell, RowKind kind, CMail* mail);

    int m_childPriority = 0;
    gx::extension::GxTableView* m_tableView = nullptr;
    // Pointers into the mailbox, which posts 10026 (and this list is rebuilt) when it lets one go.
    std::vector<CMail*> m_shown;
    int m_filterKind = 0;
    int m_touchPriority = 0;
    bool m_profilesReady = true;
    bool m_retryPending = false;
    gx::extension::GxControlButton* m_filterButton = nullptr;
    gx::extension::GxControlButton* m_backButton = nullptr;
    // Row nodes taken out of reused cells that came to rows of another kind, by kind.
    std::vector<gx::GxRetainRef> m_spareRows[kRowKinds];
};
