/*
 * Takes a name or an id from the player, sends the search and opens the results in this window's
 * place. selectMode sets the active tab and clears the typed text; onSearch follows the path for
 * that mode, and a search sent switches the button off until checkThrottle finds CStrangerManage
 * ready again. Answers come back as events, heard between onEnter and onExit. Answers by name are
 * taken as they come, while those by id count only when m_pendingId is set. Controls that could
 * not be created stay null, and the code that updates them checks for it.
 */
#include "Classes/social/CLayerInvite.h"

#include <algorithm>
#include <cctype>

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerInviteSearchResult.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/CStrangerManage.h"
#include "Classes/social/SocialWindowParts.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/editbox/GxEditBox.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using Parts = SocialWindowParts;

constexpr const char* kSelectedTab = "jun_tan_bian_huang_an_niu_up.png";
constexpr const char* kOtherTab = "jun_tan_bian_hui_an_niu_up.png";
const gx::GxSize kTabSize(160.0f, 70.0f);
constexpr gx::gxColor3B kSelectedColour{255, 204, 17};
constexpr float kTabY = 155.0f;
constexpr float kThrottleCheckSeconds = 1.0f;
// Ids past this many digits would not fit the server's ids.
constexpr size_t kMaxIdDigits = 9;

// The text read as a player id: a positive decimal number and nothing else; 0 otherwise.
int playerIdOf(const std::string& text) {
    // Nine digits reach 999999999 at most, which fits a 32-bit int, so the conversion cannot
    // overflow. "007" gives 7, while "0", "-5" and "1 2" give 0. The unsigned char matters:
    // isdigit is undefined for the negative values that bytes of Chinese text can have as plain
    // char.
    if (text.empty() || text.size() > kMaxIdDigits ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return 0;
    }
    return std::max(0, stringToInt(text));
}

}  // namespace

gx::GxLayer* CLayerInvite::create(gx::GxObject*, int touchPriority) {
    auto* window = new CLayerInvite();
    return gx::gxAutoreleaseIfInit(window, window->initWithTouchPriority(touchPriority));
}

bool CLayerInvite::initWithTouchPriority(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    // Stored before buildLayout, which derives the priorities of the buttons and the edit box from
    // it. selectMode and setSearchEnabled follow the layout because they change the controls it
    // creates.
    m_touchPriority = touchPriority;
    buildLayout();
    selectMode(kByName);
    setSearchEnabled(CStrangerManage::getInstance()->isIdSearchDue());
    DialogParts::growIn(this);
    return true;
}

void CLayerInvite::buildLayout() {
    Parts::makeModal(this, m_touchPriority);
    gx::GxNode* panel = gx::GxNode::create();
    panel->setPosition(gx::GxPoint(480.0f, 315.5f));
    addChild(panel);
    CommonUtils::addStretched(panel, "hao_you_lei_fang_bei.png", gx::GxPoint(30.0f, 30.0f),
                              gx::GxSize(485.0f, 300.0f), gx::GxPointZero);
    // Two strips, each 2 high, at -50 and -48 touch to form one line with a dark lower and a light
    // upper half. Starting at -222.5, half of the width of 445, centres them on the panel.
    for (const auto& [colour, y] : {std::pair{gx::gxColor4B{147, 134, 121, 127}, -50.0f},
                                    std::pair{gx::gxColor4B{255, 255, 255, 76}, -48.0f}}) {
        gx::GxLayerColor* rule = gx::GxLayerColor::create(colour, 445.0f, 2.0f);
        rule->setPosition(gx::GxPoint(-222.5f, y));
        panel->addChild(rule);
    }
    m_nameTab =
        addTab(panel, "查找名字", -143.0f, gx::gxSelector(&CLayerInvite::onNameTab), m_nameMark, m_nameLabel);
    m_idTab = addTab(panel, "查找ID", 29.0f, gx::gxSelector(&CLayerInvite::onIdTab), m_idMark, m_idLabel);

    m_editBox = gx::extension::GxEditBox::create(
        gx::GxSize(336.0f, 63.0f),
        PopupPanel::insetFrame("wu_jiang_xin_zhong_bei_1.png", 15.0f, {336.0f, 63.0f}));
    if (m_editBox) {
        m_editBox->setPosition(gx::GxPoint(0.0f, 14.5f));
        m_editBox->setFont("Arial", 28);
        m_editBox->setFontColor(Parts::kWhite);
        m_editBox->setMaxLength(kMaxLength);
        m_editBox->setReturnType(gx::extension::kGxKeyboardReturnTypeDone);
        m_editBox->setInputMode(gx::extension::kGxEditBoxInputModeAny);
        m_editBox->setTouchPriority(CommonUtils::priorityBefore(m_touchPriority, Parts::kTablesBefore));
        m_editBox->setDelegate(this);
        panel->addChild(m_editBox);
    }
    // The click action is given on entering the stage: held before, it would keep the window alive.
    m_searchButton = CommonControls::ButtonNormal::addTo(panel, "查找", gx::GxSize(350.0f, 63.0f), 30,
                                                         Parts::buttonPriority(m_touchPriority),
                                                         gx::GxPoint(0.0f, -91.5f));
    m_closeButton = Parts::addCloseButton(panel, gx::GxPoint(243.0f, 121.5f), m_touchPriority, this,
                                          gx::gxSelector(&CLayerInvite::onClose));
}

// Returns the tab's button and fills the caller's mark and label. If the button cannot be created,
// both are left as they were, which is null for the members passed in by buildLayout.
gx::extension::GxControlButton* CLayerInvite::addTab(gx::GxNode* panel, const char* title, float x,
                                                     gx::GxControlSelector action,
                                                     gx::extension::GxScale9Sprite*& mark,
                                                     gx::GxLabelTTF*& label) {
    using gx::extension::GxScale9Sprite;
    auto* tab = gx::extension::GxControlButton::create(GxScale9Sprite::create(kOtherTab));
    if (!tab) {
        return nullptr;
    }
    tab->setBackgroundSpriteForState(GxScale9Sprite::create(kSelectedTab),
                                     gx::extension::GxControlStateHighlighted);
    tab->setZoomOnTouchDown(false);
    tab->setPreferredSize(kTabSize);
    tab->setTouchPriority(Parts::buttonPriority(m_touchPriority));
    tab->addTargetWithActionForControlEvents(this, action, gx::extension::GxControlEventTouchUpInside);
    tab->setPosition(gx::GxPoint(x, kTabY));
    panel->addChild(tab);
    mark = CommonUtils::addStretched(tab, "xuan_guan_an_niu_dian.png", gx::GxPoint(50.0f, 1.0f),
                                     gx::GxSize(158.0f, 25.0f), gx::GxPoint(80.0f, 35.0f));
    // The order of 10 keeps the mark above the tab's background, which selectMode replaces at each
    // switch.
    if (mark) {
        tab->reorderChild(mark, 10);
    }
    // The title is a child of the panel, not of the tab, and is added after it so as to be drawn
    // on top. Both use x and kTabY, so they stay aligned if either value changes.
    label = Parts::addShadowed(panel, title, Parts::kDialogFont, 28.0f, gx::GxSize(120.0f, 35.0f),
                               gx::kGxTextAlignmentCenter, Parts::kWhite, gx::GxPoint(x, kTabY),
                               gx::GxPoint(x, kTabY - 2.0f));
    return tab;
}

void CLayerInvite::selectMode(int mode) {
    // Gathers the controls of both tabs with their new state, so that one loop can light the
    // chosen tab and dim the other.
    const struct {
        gx::extension::GxControlButton* tab;
        gx::extension::GxScale9Sprite* mark;
        gx::GxLabelTTF* label;
        bool selected;
    } tabs[] = {{m_nameTab, m_nameMark, m_nameLabel, mode == kByName},
                {m_idTab, m_idMark, m_idLabel, mode == kById}};
    for (const auto& tab : tabs) {
        if (tab.tab) {
            tab.tab->setBackgroundSpriteForState(
                gx::extension::GxScale9Sprite::create(tab.selected ? kSelectedTab : kOtherTab),
                gx::extension::GxControlStateNormal);
            // A new background sprite comes with its picture's own size, so the tab's size has to
            // be set again after the swap.
            tab.tab->setPreferredSize(kTabSize);
        }
        if (tab.mark) {
            tab.mark->setVisible(tab.selected);
        }
        if (tab.label) {
            tab.label->setColor(tab.selected ? kSelectedColour : Parts::kWhite);
        }
    }
    if (m_editBox) {
        m_editBox->setPlaceHolder(mode == kByName ? "请输入好友名称" : "请输入好友ID");
        m_editBox->setText("");
    }
    // Cleared together with the box, so that a name typed on one tab is not searched as an id on
    // the other. Touching the tab that is already active empties the text as well.
    m_searchText.clear();
    m_searchMode = mode;
}

void CLayerInvite::setSearchEnabled(bool enabled) {
    // This flag is what onSearch tests; the colours below just show it.
    m_searchEnabled = enabled;
    if (m_searchButton) {
        m_searchButton->setTitleColor(enabled ? kSelectedColour : Parts::kWhite);
        // The title's colour shows whether searching is allowed: the button itself stays touchable.
        m_searchButton->getTitleLabel()->setColor(enabled ? kSelectedColour : Parts::kWhite);
    }
}

void CLayerInvite::onEnter() {
    GxLayer::onEnter();
    // The first two events answer a search by id and the last two a search by name. onExit must
    // remove the same four.
    for (const int event :
         {COtherPlayer::kEventPlayersArrived, static_cast<int>(kWebEventNoPlayerProfiles),
          static_cast<int>(kWebEventPlayersFound), static_cast<int>(kWebEventNoPlayerFound)}) {
        addListener(event, this);
    }
    if (m_searchButton) {
        m_searchButton->setClickAction(gx::GxCallFunc::create(this, gx::gxSelector(&CLayerInvite::onSearch)));
    }
    schedule(gx::gxSelector(&CLayerInvite::checkThrottle), kThrottleCheckSeconds);
}

void CLayerInvite::onExit() {
    unschedule(gx::gxSelector(&CLayerInvite::checkThrottle));
    for (const int event :
         {COtherPlayer::kEventPlayersArrived, static_cast<int>(kWebEventNoPlayerProfiles),
          static_cast<int>(kWebEventPlayersFound), static_cast<int>(kWebEventNoPlayerFound)}) {
        removeListener(event, this);
    }
    GxLayer::onExit();
}

bool CLayerInvite::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // Claims the touch wherever it falls, as a modal window must.
    return true;
}

void CLayerInvite::editBoxEditingDidEnd(gx::extension::GxEditBox* editBox) {
    // The text is taken when editing ends, so a search uses the last finished input and not what
    // is still being typed.
    m_searchText = editBox->getText();
}

void CLayerInvite::checkThrottle(float) {
    // This check can only switch searching on; sending a search is what switches it off. Testing
    // the flag first spares the manager the question while searching is allowed.
    if (!m_searchEnabled && CStrangerManage::getInstance()->isIdSearchDue()) {
        setSearchEnabled(true);
    }
}

void CLayerInvite::onNameTab(gx::GxObject*, unsigned int) {
    selectMode(kByName);
}

void CLayerInvite::onIdTab(gx::GxObject*, unsigned int) {
    selectMode(kById);
}

void CLayerInvite::onClose(gx::GxObject*, unsigned int) {
    // Closing may drop the last reference to the window while this handler is still running, so
    // one is held until it returns.
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}

void CLayerInvite::onSearch() {
    // The button delivers clicks even while its title is white, so the refusal is made here,
    // without a message.
    if (!m_searchEnabled) {
        return;
    }
    if (m_searchMode == kById) {
        searchById();
    } else {
        searchByName();
    }
}

void CLayerInvite::searchById() {
    // playerIdOf would give 0 for empty text too; testing it first gives that case its own
    // message.
    if (m_searchText.empty()) {
        WindowManager::getInstance()->showToast(kEmptyIdText);
        return;
    }
    const int id = playerIdOf(m_searchText);
    if (id == 0) {
        // No player has such an id: nothing to ask the server.
        WindowManager::getInstance()->showToast(kNotFoundText);
        return;
    }
    // Set before asking the cache, so that onEvent would recognise even an answer delivered during
    // the call.
    m_pendingId = id;
    COtherPlayer::getInstance()->getPlayerInfo(id, 1);
    setSearchEnabled(false);
    // The time is kept in the manager, so the wait outlasts this window. The inputs refused above
    // return earlier and start no wait.
    CStrangerManage::getInstance()->setIdSearchTime(DB_User::getInstance()->getServerTime());
}

void CLayerInvite::searchByName() {
    // Bytes, not characters: one Chinese character passes.
    if (m_searchText.size() < 2) {
        // Empty text and a single ASCII letter end here, before anything is sent or the button is
        // switched off.
        WindowManager::getInstance()->showToast(kTooShortText);
        return;
    }
    CWeb::getInstance()->searchFriend(m_searchText);
    setSearchEnabled(false);
    // Kept apart from the time of the last search by id, which is the one checkThrottle asks
    // about. A search by name therefore does not lengthen the wait for the button.
    CStrangerManage::getInstance()->setNameSearchTime(DB_User::getInstance()->getServerTime());
}

void CLayerInvite::onEvent(int eventId, std::string payload) {
    if (eventId == kWebEventPlayersFound) {
        // An empty list of ids counts as nobody found, the same as kWebEventNoPlayerFound.
        if (payload.empty()) {
            WindowManager::getInstance()->showToast(kNotFoundText);
            return;
        }
        std::vector<OtherPlayerInfo*> unused;
        // Asks for the profiles of the ids found before the result window opens. A payload of
        // "12,34" asks for 12 and 34 and opens the results with "1%12,34".
        COtherPlayer::getInstance()->requestPlayers(splitToInts(payload, ","), unused, 1);
        showResults("1%" + payload);
    } else if (eventId == kWebEventNoPlayerFound) {
        WindowManager::getInstance()->showToast(kNotFoundText);
    } else if (m_pendingId != 0 &&
               (eventId == kWebEventNoPlayerProfiles || eventId == COtherPlayer::kEventPlayersArrived)) {
        // Only the answer to this window's own search counts: one without the id found nobody.
        const int id = m_pendingId;
        // Cleared before the answer is handled, so a later arrival of other profiles is not taken
        // for a second answer. The id is copied first because it is still needed below.
        m_pendingId = 0;
        // The arrival event does not say whose profiles came, so the cache is asked for this id.
        // Finding 123 there opens the results with "2%123".
        if (eventId == COtherPlayer::kEventPlayersArrived && COtherPlayer::getInstance()->findPlayer(id)) {
            showResults("2%" + intToString(id));
        } else {
            WindowManager::getInstance()->showToast(kNotFoundText);
        }
    }
}

void CLayerInvite::showResults(const std::string& argument) {
    // Replacing the top window removes this one while onEvent is still running on it; the
    // reference keeps it alive until the call is over.
    const gx::GxRetainRef self(this);
    WindowManager::getInstance()->replaceTopWindow(&CLayerInviteSearchResult::create,
                                                   gx::GxString::create(argument));
}
