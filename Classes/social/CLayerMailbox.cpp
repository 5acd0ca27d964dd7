/*
 * Lists the player's mails and opens the window that suits a tapped one. rebuildList() is the
 * centre: entering, mailbox changes, a filter choice and the retry timer lead to it, and it fills
 * m_shown, from which the table callbacks take the number, kind and content of the rows. Mails
 * whose sender's profile is still awaited are held back, and a retry is scheduled. Row nodes are
 * recycled by kind through m_spareRows. The pointers in m_shown belong to the mailbox, so m_shown
 * must be rebuilt when a mail is dropped.
 */
#include "Classes/social/CLayerMailbox.h"

#include <algorithm>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerFilterMail.h"
#include "Classes/social/CLayerFriendMailCell.h"
#include "Classes/social/CLayerMailCell.h"
#include "Classes/social/CLayerMailInfo.h"
#include "Classes/social/CLayerMailInvite.h"
#include "Classes/social/CLayerSystemMailCell.h"
#include "Classes/social/CLayerSystemMailInfo.h"
#include "Classes/social/CLayerSystemRewardMailInfo.h"
#include "Classes/social/CMail.h"
#include "Classes/social/CMailboxs.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

using Parts = SocialWindowParts;

constexpr gx::gxColor3B kYellow{255, 204, 17};
// The buttons and the table are served one step before the window.
constexpr int kInnerBefore = 1;

// Tested before the sender wherever a mail's kind is chosen: an invitation has a sender too and
// would otherwise pass for a letter.
bool isInvitation(const CMail& mail) {
    return mail.getType() == CMail::kTypeInvitation;
}

}  // namespace

gx::GxLayer* CLayerMailbox::create(gx::GxObject*, int touchPriority) {
    auto* window = new CLayerMailbox();
    return gx::gxAutoreleaseIfInit(window, window->init(touchPriority));
}

bool CLayerMailbox::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_childPriority = CommonUtils::priorityBefore(touchPriority, kInnerBefore);
    m_profilesReady = true;
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(touchPriority);
    setTouchEnabled(true);
    buildView();
    CMailboxs::getInstance()->requestMails();
    return true;
}

void CLayerMailbox::buildView() {
    if (gx::GxSprite* backdrop = gx::GxSprite::create("zhu_jie_mian_bei_jing.png")) {
        backdrop->setAnchorPoint(gx::GxPointZero);
        addChild(backdrop, -1);
    }
    CommonUtils::addStretched(this, "jun_tan_bian_bei_jing.png", gx::GxPoint(382.0f, 28.0f),
                              gx::GxSize(768.0f, 540.0f), gx::GxPoint(480.0f, 282.0f));
    const float top = gx::GxDirector::sharedDirector()->getVisibleSize().height;
    m_backButton = DialogParts::addButton(
        this, "zhu_jie_mian_fan_hui_an.png", "zhu_jie_mian_fan_hui_an_down.png", gx::GxSize(74.0f, 74.0f),
        gx::GxPoint(82.0f, top - 48.0f), m_childPriority, this, gx::gxSelector(&CLayerMailbox::onClose));
    for (const auto& [picture, y] :
         {std::pair{"ji_ci_biao_ti_tu.png", 543.0f}, std::pair{"you_xiang_yi_lan_zi.png", 557.0f}}) {
        if (gx::GxSprite* sprite = gx::GxSprite::create(picture)) {
            sprite->setPosition(gx::GxPoint(395.5f, y));
            addChild(sprite);
        }
    }
    m_filterButton = DialogParts::addButton(
        this, "jun_tan_bian_hui_an_niu_up.png", "jun_tan_bian_hui_an_niu_down.png", gx::GxSize(163.0f, 64.0f),
        gx::GxPoint(758.5f, 540.0f), m_childPriority, this, gx::gxSelector(&CLayerMailbox::onFilterButton));
    Parts::addShadowed(this, "筛选", Parts::kListFont, 28.0f, gx::GxSize(120.0f, 35.0f),
                       gx::kGxTextAlignmentCenter, kYellow, gx::GxPoint(758.5f, 540.0f),
                       gx::GxPoint(758.5f, 538.0f));

    m_tableView = gx::extension::GxTableView::create(this, gx::GxSize(706.0f, 465.0f));
    if (m_tableView) {
        m_tableView->setDelegate(this);
        m_tableView->setVerticalFillOrder(gx::extension::kGxTableViewFillTopDown);
        m_tableView->setPosition(gx::GxPoint(133.0f, 30.0f));
        m_tableView->setTouchPriority(m_childPriority);
        addChild(m_tableView, 1);
    }
}

void CLayerMailbox::onEnter() {
    GxLayer::onEnter();
    for (const int event :
         {CMailboxs::kEventMailRemoved, CMailboxs::kEventMailListChanged, CMailboxs::kEventMailRead}) {
        addListener(event, this);
    }
    // Mailbox events posted while the window was off the stage were not heard, so the list is made
    // afresh on each entry. It comes after GxLayer::onEnter() because rebuildList() schedules its
    // retry just while the node is running.
    rebuildList();
}

void CLayerMailbox::onExit() {
    for (const int event :
         {CMailboxs::kEventMailRemoved, CMailboxs::kEventMailListChanged, CMailboxs::kEventMailRead}) {
        removeListener(event, this);
    }
    // The flag must fall with the timer: left set, it would keep rebuildList() from scheduling a
    // retry after the next entry.
    if (m_retryPending) {
        m_retryPending = false;
        unschedule(gx::gxSelector(&CLayerMailbox::retryRebuild));
    }
    GxLayer::onExit();
}

bool CLayerMailbox::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerMailbox::onEvent(int eventId, std::string payload) {
    if (eventId == CMailboxs::kEventMailRead) {
        onMailRead(stringToInt(payload));
    } else if (eventId == CMailboxs::kEventMailListChanged || eventId == CMailboxs::kEventMailRemoved) {
        rebuildList();
    }
}

// Sender 0 stands for the system. The kinds overlap: a system mail with attachments passes both
// kNotices and kRewards, one without them just kNotices. A kind with no case of its own lets every
// mail through.
bool CLayerMailbox::matchesFilter(const CMail& mail, int filterKind) {
    const bool fromSystem = mail.getSenderId() == 0;
    switch (filterKind) {
        case CLayerFilterMail::kNotices:
            return !isInvitation(mail) && fromSystem;
        case CLayerFilterMail::kRewards:
            return !isInvitation(mail) && fromSystem && mail.hasAttachments();
        case CLayerFilterMail::kInvitations:
            return isInvitation(mail);
        case CLayerFilterMail::kLetters:
            return !isInvitation(mail) && !fromSystem;
        default:
            return true;
    }
}

// Partitioning first and then sorting the two parts apart keeps a read mail with a large key below
// the new ones: new 3, read 9, new 5, read 4 becomes new 5, new 3, read 9, read 4. The stable
// algorithms leave equal keys in the order they came in.
void CLayerMailbox::orderForList(std::vector<CMail*>& mails) {
    const auto firstRead =
        std::stable_partition(mails.begin(), mails.end(), [](const CMail* mail) { return mail->isNew(); });
    std::stable_sort(mails.begin(), firstRead, compareByMailOrder);
    std::stable_sort(firstRead, mails.end(), compareByMailOrder);
}

void CLayerMailbox::rebuildList() {
    std::vector<CMail*> mails;
    CMailboxs::getInstance()->getMails(mails);
    COtherPlayer* cache = COtherPlayer::getInstance();
    std::vector<int> awaited;
    m_shown.clear();
    for (CMail* mail : mails) {
        const int sender = mail->getSenderId();
        // A sender the server does not know is listed all the same: waiting for him would never end.
        if (sender != 0 && !cache->findPlayer(sender) && !cache->isUnknown(sender)) {
            // Collected before the filter is applied, so m_profilesReady speaks for the whole
            // mailbox, not just for the kind shown.
            awaited.push_back(sender);
            continue;
        }
        if (matchesFilter(*mail, m_filterKind)) {
            m_shown.push_back(mail);
        }
    }
    orderForList(m_shown);
    m_profilesReady = awaited.empty();
    if (!m_profilesReady) {
        std::vector<OtherPlayerInfo*> unused;
        cache->requestPlayers(awaited, unused, 0);
    }
    if (m_tableView) {
        m_tableView->reloadData();
    }
    // A rebuild caused by an event while a retry is pending adds no second timer. Off the stage
    // none is set; onEnter() rebuilds anyway.
    if (!m_profilesReady && !m_retryPending && isRunning()) {
        m_retryPending = true;
        scheduleOnce(gx::gxSelector(&CLayerMailbox::retryRebuild), kRetrySeconds);
    }
}

void CLayerMailbox::retryRebuild(float) {
    // Cleared first, or rebuildList() would take the retry as still pending and the waiting would
    // end after one round.
    m_retryPending = false;
    rebuildList();
}

// The mail keeps its place among the new ones until the next rebuildList(), so the rows do not
// shift when one is opened. A mail that is filtered out or held back is not in m_shown, and
// nothing is done for it here.
void CLayerMailbox::onMailRead(int id) {
    const auto read =
        std::find_if(m_shown.begin(), m_shown.end(), [id](const CMail* mail) { return mail->getId() == id; });
    if (read == m_shown.end()) {
        return;
    }
    (*read)->setNew(false);
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

gx::GxSize CLayerMailbox::cellSizeForTable(gx::extension::GxTableView*) {
    return gx::GxSize(Parts::kRowWidth, Parts::kRowHeight);
}

// Refills a cell in three steps: take its row node if it has one, set the node aside if its kind
// is wrong, then refill the node or let addRow() supply one. For instance, a cell that showed a
// letter and now comes to a system mail gives its CLayerMailCell to m_spareRows[kLetterRow] and
// gets a CLayerSystemMailCell.
gx::extension::GxTableViewCell* CLayerMailbox::tableCellAtIndex(gx::extension::GxTableView* table,
                                                                unsigned int index) {
    gx::extension::GxTableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = gx::extension::GxTableViewCell::create();
    }
    // A cell holds one row node, tagged by its kind.
    gx::GxNode* row = cell->getChildrenCount() > 0
                          ? static_cast<gx::GxNode*>(cell->getChildren()->objectAtIndex(0))
                          : nullptr;
    if (index >= m_shown.size()) {
        if (row) {
            // Hidden instead of removed, so that the next use of the cell finds the node; a refill
            // shows it again.
            row->setVisible(false);
        }
        return cell;
    }
    CMail* mail = m_shown[index];
    const RowKind kind = rowKindOf(*mail);
    if (row && row->getTag() != kind) {
        // The spare list takes its reference before removeChild() drops the cell's, which may be
        // the last.
        m_spareRows[row->getTag()].emplace_back(row);
        // Passing false leaves out the cleanup, since the node will be used again.
        cell->removeChild(row, false);
        row = nullptr;
    }
    if (row) {
        setRowMail(row, kind, mail);
        row->setVisible(true);
    } else {
        addRow(cell, kind, mail);
    }
    return cell;
}

// The tests run in the same order as in tableCellTouched(), so a tap opens a window that fits the
// row; there the system mails are split further by attachments.
CLayerMailbox::RowKind CLayerMailbox::rowKindOf(const CMail& mail) {
    if (isInvitation(mail)) {
        return kInvitationRow;
    }
    return mail.getSenderId() != 0 ? kLetterRow : kSystemRow;
}

// The casts are unchecked, so the kind must be the node's own. tableCellAtIndex() compares it with
// the tag first, and addRow() takes the node from that kind's spares.
void CLayerMailbox::setRowMail(gx::GxNode* row, RowKind kind, CMail* mail) {
    switch (kind) {
        case kInvitationRow:
            static_cast<CLayerFriendMailCell*>(row)->setMail(mail, mail->isNew());
            break;
        case kLetterRow:
            static_cast<CLayerMailCell*>(row)->setMail(mail, mail->isNew());
            break;
        default:
            static_cast<CLayerSystemMailCell*>(row)->setMail(mail, mail->isNew());
            break;
    }
}

void CLayerMailbox::addRow(gx::extension::GxTableViewCell* cell, RowKind kind, CMail* mail) {
    std::vector<gx::GxRetainRef>& spares = m_spareRows[kind];
    if (!spares.empty()) {
        // Held here until the cell holds it.
        const gx::GxRetainRef kept = std::move(spares.back());
        spares.pop_back();
        auto* row = static_cast<gx::GxNode*>(kept.get());
        setRowMail(row, kind, mail);
        row->setVisible(true);
        cell->addChild(row, 0, kind);
        return;
    }
    gx::GxNode* row = nullptr;
    switch (kind) {
        case kInvitationRow:
            row = CLayerFriendMailCell::create(mail, mail->isNew());
            break;
        case kLetterRow:
            row = CLayerMailCell::create(mail, mail->isNew());
            break;
        default:
            row = CLayerSystemMailCell::create(mail, mail->isNew());
            break;
    }
    // If no node could be made the cell stays empty, and its next use tries again.
    if (row) {
        cell->addChild(row, 0, kind);
    }
}

unsigned int CLayerMailbox::numberOfCellsInTableView(gx::extension::GxTableView*) {
    return static_cast<unsigned int>(m_shown.size());
}

void CLayerMailbox::tableCellTouched(gx::extension::GxTableView*, gx::extension::GxTableViewCell* cell) {
    const unsigned int index = cell->getIdx();
    if (index >= m_shown.size()) {
        return;
    }
    const CMail& mail = *m_shown[index];
    // Copied because opening the window or marking the mail read may lead to a rebuild; the
    // reference taken from m_shown is not used once the window is pushed.
    const int id = mail.getId();
    gx::GxLayer* (*factory)(gx::GxObject*, int) = nullptr;
    bool readOnOpening = true;
    if (isInvitation(mail)) {
        factory = &CLayerMailInvite::create;
    } else if (mail.getSenderId() != 0) {
        factory = &CLayerMailInfo::create;
    } else if (mail.hasAttachments()) {
        factory = &CLayerSystemRewardMailInfo::create;
        // A reward mail becomes read by its claim.
        readOnOpening = false;
    } else {
        factory = &CLayerSystemMailInfo::create;
    }
    WindowManager::getInstance()->pushWindow(factory, gx::GxInteger::create(id));
    if (readOnOpening) {
        CMailboxs::getInstance()->markRead(id);
    }
}

void CLayerMailbox::onFilterButton(gx::GxObject*, unsigned int) {
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxCallFuncO::create(this, gx::gxSelector(&CLayerMailbox::onFilterChosen), nullptr));
    WindowManager::getInstance()->pushWindow(&CLayerFilterMail::create, args);
}

void CLayerMailbox::onFilterChosen(gx::GxObject* choice) {
    if (auto* kind = dynamic_cast<gx::GxInteger*>(choice)) {
        // The filter keeps its old value for a number outside 0 to kKinds - 1 or an object of
        // another type; the list is rebuilt in either case.
        if (kind->getValue() >= 0 && kind->getValue() < CLayerFilterMail::kKinds) {
            m_filterKind = kind->getValue();
        }
    }
    rebuildList();
}

void CLayerMailbox::onClose(gx::GxObject*, unsigned int) {
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}
