/*
 * Shows and edits the legion held by the CFormationConfig singleton; the window itself keeps only
 * indices, flags and its controls. Picks and commands arrive through onEvent, change the current
 * formation, and are made visible by refresh, which builds a new list and rewrites the totals.
 * Saving and switching take two steps: save or onLegionChosen sends a request, and the answering
 * event completes it in onSaved, onSaveRefused or the legion-chosen case. Two flags carry the
 * state between those steps, m_inputEnabled and m_closeRequested, and m_pendingIndex carries the
 * legion asked for. init has to run before onEnter, because refresh writes into the controls that
 * buildLayout creates.
 */
#include "Classes/battle/CLayerLegion.h"

#include <algorithm>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/CLayerLegionListSelect.h"
#include "Classes/battle/CLayerLegionTeamSel.h"
#include "Classes/battle/GeneralLockStore.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/NewBadgeFlags.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

// onEnter and onExit both walk this table, so each registration has its removal. A new event needs
// an entry here and a case in onEvent; with only one of the two it has no effect.
constexpr int kEvents[] = {CLayerLegion::kAutoFormEvent,
                           CLayerLegion::kSaveEvent,
                           CLayerLegion::kGeneralChosenEvent,
                           CLayerLegion::kTroopChosenEvent,
                           CLayerLegion::kSaveRefusedEvent,
                           kWebEventLegionChosen,
                           kWebEventLegionSaved,
                           CLayerLegion::kFadeEvent,
                           CLayerLegion::kGeneralsChangedEvent};

// The header writes this id as a plain number, so the build stops here if it ever drifts from the
// web layer's constant.
static_assert(CLayerLegion::kSaveRefusedEvent == kWebEventLegionSaveRefused);

// Indexed by the legion index, which counts from 0. Entry 0 is also the fallback in
// showLegionTitle.
constexpr const char* kTitles[] = {"第一军", "第二军", "第三军"};
constexpr int kButtonsBefore = 100;
const gx::GxPoint kListPosition(70.0f, 30.0f);
constexpr float kOptionX = 867.5f;
const gx::GxSize kOptionSize(120.0f, 75.0f);
const gx::GxSize kLabelBox(120.0f, 35.0f);
constexpr float kFontSize = 30.0f;
constexpr float kShadowDrop = 2.0f;
constexpr gx::gxColor3B kShadowColour{0, 0, 0};
constexpr gx::gxColor3B kLabelColour{241, 213, 186};
constexpr gx::gxColor3B kIdleColour{255, 255, 255};
constexpr gx::gxColor3B kTitleColour{255, 204, 17};
// An alpha of 178 out of 255 is about 0.70, the darkness from which the fade starts.
constexpr gx::gxColor4B kFadeColour{0, 0, 0, 178};
constexpr float kFadeTime = 0.5f;
constexpr const char* kNumberFont = "num_jun_tuan_02.fnt";
// The lock marks that auto-form turns into 2.
constexpr int kUnseenLocks[] = {1, 3};

// Makes the same text twice and answers the upper label, handing the shadow back through the
// pointer, which must not be null. A caller that changes the text later has to set both labels, or
// the old text shows behind the new one.
gx::GxLabelTTF* shadowedLabel(gx::GxNode* parent, const char* text, const gx::gxColor3B& colour,
                              const gx::GxPoint& position, gx::GxLabelTTF** shadow) {
    *shadow = gx::GxLabelTTF::create(text, CommonUtils::kDialogFont, kFontSize, kLabelBox,
                                     gx::kGxTextAlignmentCenter);
    (*shadow)->setColor(kShadowColour);
    (*shadow)->setPosition(gx::GxPoint(position.x, position.y - kShadowDrop));
    // The shadow is added first: with equal z, the later child is drawn on top, so the coloured
    // text covers its shadow.
    parent->addChild(*shadow);
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text, CommonUtils::kDialogFont, kFontSize, kLabelBox,
                                                   gx::kGxTextAlignmentCenter);
    label->setColor(colour);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// Answers null when the label cannot be made, and the editor then works without totals. For that
// reason the total labels are read and written through textOf and setNumber, which accept null.
gx::GxLabelBMFont* totalLabel(gx::GxNode* bar, const char* placeholder, const gx::GxPoint& position,
                              float scale) {
    gx::GxLabelBMFont* label =
        gx::GxLabelBMFont::create(placeholder, kNumberFont, 26.0f, gx::kGxTextAlignmentRight);
    if (!label) {
        gx::GxLog("CLayerLegion: the font %s is missing; the totals are not shown", kNumberFont);
        return nullptr;
    }
    // The anchor is the middle of the right edge, so a longer number grows to the left and its
    // last digit stays in place.
    label->setAnchorPoint(gx::GxPoint(1.0f, 0.5f));
    label->setPosition(position);
    label->setScale(scale);
    bar->addChild(label);
    return label;
}

void setNumber(gx::GxLabelBMFont* label, int value) {
    if (label) {
        label->setString(intToString(value).c_str());
    }
}

std::string textOf(gx::GxLabelBMFont* label) {
    return label ? label->getString() : "";
}

}  // namespace

gx::GxLayer* CLayerLegion::create(gx::GxObject*, int touchPriority) {
    auto* editor = new CLayerLegion();
    return gx::gxAutoreleaseIfInit(editor, editor->init(touchPriority));
}

// The priority and the shown index are set before buildLayout, which derives the buttons' touch
// priority from the one and the title from the other.
bool CLayerLegion::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_shownIndex = CFormationConfig::getInstance()->getCurrentIndex();
    // A legion change the editor did not ask for never switches it.
    m_pendingIndex = m_shownIndex;
    buildLayout();
    fadeInScreen();
    return true;
}

void CLayerLegion::onEnter() {
    GxLayer::onEnter();
    for (const int eventId : kEvents) {
        GameListener::addListener(eventId, this);
    }
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    // init leaves the placeholder totals and no list, so this call gives the window its first real
    // content. It also picks up what changed while the window was out of the scene.
    refresh();
    m_inputEnabled = true;
    m_closeRequested = false;
}

void CLayerLegion::onExit() {
    // Undoes what onEnter set up. The dispatcher and the listener table would otherwise go on
    // calling a window that has left the scene.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    for (const int eventId : kEvents) {
        GameListener::removeListener(eventId, this);
    }
    GxLayer::onExit();
}

bool CLayerLegion::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerLegion::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void CLayerLegion::touchEnded(gx::GxTouch*, gx::GxEvent*) {}

void CLayerLegion::onEvent(int eventId, std::string payload) {
    switch (eventId) {
        case kWebEventLegionChosen:
            // The index comes from the request, not from the payload: onLegionChosen stored it,
            // and it becomes the shown one only now that the server has answered. The title is set
            // separately because refresh does not touch it.
            m_shownIndex = m_pendingIndex;
            CFormationConfig::getInstance()->selectFormation(m_shownIndex);
            showLegionTitle(m_shownIndex);
            refresh();
            break;
        case kWebEventLegionSaved:
            onSaved();
            break;
        case kGeneralChosenEvent:
            onGeneralChosen(payload);
            break;
        case kGeneralsChangedEvent:
            refresh();
            break;
        case kSaveRefusedEvent:
            onSaveRefused();
            break;
        case kTroopChosenEvent:
            onTroopChosen(payload);
            break;
        // This command and the save command call the action directly, without the confirmation
        // dialog that stands before it when the player uses the buttons.
        case kAutoFormEvent:
            autoForm();
            break;
        case kSaveEvent:
            save();
            break;
        case kFadeEvent:
            fadeInScreen();
            break;
        default:
            break;
    }
}

// The list is replaced rather than updated, so pointers to the old one must not be kept across a
// call. The totals come from the current formation, so any edit or selectFormation has to happen
// before this.
void CLayerLegion::refresh() {
    if (m_legionList) {
        m_legionList->removeFromParent();
    }
    m_legionList = CLayerLegionListSelect::create(m_touchPriority);
    m_legionList->setPosition(kListPosition);
    addChild(m_legionList);

    CFormationConfig* legions = CFormationConfig::getInstance();
    const LegionFormation* legion = legions->getCurrentFormation();
    setNumber(m_powerLabel, legion->getPower());
    setNumber(m_hitPointLabel, legion->getHpSum());
    setNumber(m_defenceLabel, legion->getDefSum());
    showRevertState(legions->isChanged());

    // Cleared at each refresh, so after every edit too and not only when the window opens.
    NewBadgeFlags* badges = NewBadgeFlags::getInstance();
    badges->setGeneralNew(false);
    badges->setTroopNew(false);
    badges->setFormationNew(false);
}

// Index 2 gives the third title; 3 or -1 lies outside the table and gives the first.
void CLayerLegion::showLegionTitle(int index) {
    const char* title =
        index >= 1 && index < static_cast<int>(std::size(kTitles)) ? kTitles[index] : kTitles[0];
    m_titleLabel->setString(title);
    m_titleShadow->setString(title);
}

void CLayerLegion::fadeInScreen() {
    // The layer is not removed when its action ends; it stays as a fully transparent child.
    // Dropping it here keeps repeated fades from piling up layers.
    if (m_fade) {
        m_fade->removeFromParent();
    }
    m_fade = gx::GxLayerColor::create(kFadeColour, 960.0f, 640.0f);
    // With z at 100 it covers the rest of the layout, whose z values run from -2 to 0, and also a
    // list that refresh adds later.
    addChild(m_fade, 100);
    gx::GxArray* steps = gx::GxArray::create();
    steps->addObject(gx::GxFadeOut::create(kFadeTime));
    m_fade->runAction(gx::GxSequence::create(steps));
}

void CLayerLegion::onBackButton(gx::GxObject*, unsigned int) {
    // Sent before the input check, so the guide hears of the tap even while a save is outstanding.
    GameGuideManager::getInstance()->trigger("select");
    if (!m_inputEnabled) {
        return;
    }
    CAudio::getInstance()->playEffect("click_normal");
    requestClose();
}

void CLayerLegion::onAutoButton(gx::GxObject*, unsigned int) {
    if (m_inputEnabled) {
        showDialog(kAutoText, &CLayerLegion::autoForm, nullptr);
    }
}

void CLayerLegion::onRevertButton(gx::GxObject*, unsigned int) {
    // The button is disabled as well when there is nothing to revert; the flag gives the same
    // answer to a direct call of this public handler.
    if (!m_inputEnabled || !m_revertAvailable) {
        return;
    }
    CAudio::getInstance()->playEffect("click_normal");
    showDialog(kRevertText, &CLayerLegion::revert, nullptr);
    GameGuideManager::getInstance()->trigger("select");
}

void CLayerLegion::onTeamButton(gx::GxObject*, unsigned int) {
    if (!m_inputEnabled) {
        return;
    }
    gx::GxArray* args = gx::GxArray::create();
    // The team selection gets this callback as its argument and answers through onLegionChosen.
    // Unsaved changes are checked there, after the choice, and not before the window opens.
    args->addObject(gx::GxCallFuncO::create(this, gx::gxSelector(&CLayerLegion::onLegionChosen), nullptr));
    WindowManager::getInstance()->pushWindow(&CLayerLegionTeamSel::create, args);
}

void CLayerLegion::requestClose() {
    // Remembered because the save path cannot close at once: confirming leads to save, then to the
    // server's answer, and onSaved closes only if this flag is set. The cancel path closes
    // directly through discardAndClose.
    m_closeRequested = true;
    if (CFormationConfig::getInstance()->isChanged()) {
        showDialog(kChangedText, &CLayerLegion::onSaveConfirmed, &CLayerLegion::discardAndClose);
        return;
    }
    close();
}

// Works on the local formation only; nothing is sent until a save. The list offset goes back to 0
// so that the new list does not take over the old position.
void CLayerLegion::autoForm() {
    CFormationConfig* legions = CFormationConfig::getInstance();
    legions->setListOffset(0.0);
    legions->getCurrentFormation()->clear();
    GeneralLockStore* locks = GeneralLockStore::getInstance();
    for (unsigned int index = 0; index < GeneralLockStore::kLocks; ++index) {
        const int mark = locks->getLock(index);
        // Marks 1 and 3 become 2 and the others stay: 0, 1, 2, 3 turns into 0, 2, 2, 2.
        if (std::find(std::begin(kUnseenLocks), std::end(kUnseenLocks), mark) != std::end(kUnseenLocks)) {
            locks->setLock(index, 2);
        }
    }
    legions->autoFill();
    // Shown whether or not anything was filled: the legion was emptied either way.
    refresh();
}

void CLayerLegion::revert() {
    CFormationConfig* legions = CFormationConfig::getInstance();
    // The mark is cleared before refresh reads it, so the revert button comes out disabled. The
    // legion selected again is the shown one, not a pending one.
    legions->clearChanged();
    legions->selectFormation(m_shownIndex);
    refresh();
}

void CLayerLegion::discardAndClose() {
    // The formation lives in the singleton and outlives this window, so the edits have to be
    // undone before closing or they would still be there at the next opening.
    revert();
    close();
}

// Checks the positions in order and stops at the first empty one, before anything is sent. A
// position beyond the end of the copied list counts as empty.
bool CLayerLegion::save() {
    const LegionFormation* legion = CFormationConfig::getInstance()->getCurrentFormation();
    std::vector<LegionPosition> positions;
    legion->copyPositions(positions);
    std::vector<int> generals;
    for (int i = 0; i < legion->getPositionCount(); ++i) {
        const int general = static_cast<size_t>(i) < positions.size() ? positions[i].getGeneralId() : 0;
        if (general == 0) {
            WindowManager::getInstance()->showToast(kEmptyPositionToast);
            // Else a later save, from the switch dialog, would close the window on top of the editor.
            m_closeRequested = false;
            return false;
        }
        generals.push_back(general);
    }
    // The order of the ids tells the server the positions. Legion 1 with the generals 11, 12, 13,
    // 14, 15 goes out as id "1" and info "11$12$13$14$15".
    CWeb::getInstance()->EditBattleArray(
        {{"id", intToString(m_shownIndex)}, {"info", joinInts(generals, "$")}});
    // Blocks the button handlers while the request is out, so the player cannot start a second
    // save or leave halfway. onSaved and onSaveRefused switch input on again.
    m_inputEnabled = false;
    return true;
}

void CLayerLegion::onSaveConfirmed() {
    save();
}

void CLayerLegion::onLegionChosen(gx::GxObject* value) {
    auto* index = dynamic_cast<gx::GxInteger*>(value);
    if (!index) {
        gx::GxLog("CLayerLegion: a legion choice without an index is ignored");
        return;
    }
    CFormationConfig* legions = CFormationConfig::getInstance();
    // The choice is not kept in this branch. Confirming saves the shown legion and cancelling
    // reverts it, but neither switches, so the player has to choose the other legion again
    // afterwards.
    if (legions->isChanged()) {
        showDialog(kChangedText, &CLayerLegion::onSaveConfirmed, &CLayerLegion::revert,
                   kSwitchDialogPriority);
        return;
    }
    legions->setListOffset(0.0);
    // Kept apart from m_shownIndex, since the editor goes on showing the old legion until the
    // answer arrives.
    m_pendingIndex = index->getValue();
    CWeb::getInstance()->ChangeBattleArray(intToString(m_pendingIndex));
}

std::string CLayerLegion::getTitle() const {
    return m_titleLabel->getString();
}

std::string CLayerLegion::getPowerText() const {
    return textOf(m_powerLabel);
}

std::string CLayerLegion::getHitPointText() const {
    return textOf(m_hitPointLabel);
}

std::string CLayerLegion::getDefenceText() const {
    return textOf(m_defenceLabel);
}

// Measured from the top edge: with a visible height of 640 the centre is at 592, level with the
// totals bar. The other buttons have fixed heights.
gx::GxPoint CLayerLegion::backButtonCentre() {
    return gx::GxPoint(67.0f, gx::GxDirector::sharedDirector()->getVisibleSize().height - 48.0f);
}

// The three option buttons stand 88.5 apart, at 491, 402.5 and 314. At a height of 75 that leaves
// a gap of 13.5 between them.
gx::GxPoint CLayerLegion::autoButtonCentre() {
    return gx::GxPoint(kOptionX, 402.5f);
}

gx::GxPoint CLayerLegion::revertButtonCentre() {
    return gx::GxPoint(kOptionX, 314.0f);
}

gx::GxPoint CLayerLegion::teamButtonCentre() {
    return gx::GxPoint(kOptionX, 491.0f);
}

// Drawing order matters at the right edge. The frame spans x from 54 to 822 and the option buttons
// begin at 807.5, so they overlap by 14.5. The auto and revert buttons have z -1 and slip behind
// the frame; the team button has z 0, is added later and lies over it.
void CLayerLegion::buildLayout() {
    gx::GxSprite* backdrop = gx::GxSprite::create("zhu_jie_mian_bei_jing.png");
    backdrop->setAnchorPoint(gx::GxPointZero);
    addChild(backdrop, -2);

    if (GxScale9Sprite* frame = GxScale9Sprite::create("jun_tan_bian_bei_jing.png")) {
        const gx::GxSize picture = frame->getOriginalSize();
        // Leaves borders of 382 at the left and right and 28 at the top and bottom unstretched,
        // hence the 764 and 56 taken off. The picture has to be larger than that in both
        // directions. At the preferred width of 768, only 4 units remain for the stretched middle.
        frame->setCapInsets(gx::GxRect(382.0f, 28.0f, picture.width - 764.0f, picture.height - 56.0f));
        frame->setPreferredSize(gx::GxSize(768.0f, 540.0f));
        frame->setPosition(gx::GxPoint(438.0f, 282.0f));
        addChild(frame);
    }

    gx::GxSprite* bar = gx::GxSprite::create("jun_tan_bian_bei_chang.png");
    bar->setPosition(gx::GxPoint(527.5f, 592.0f));
    addChild(bar);
    m_powerLabel = totalLabel(bar, "123456", gx::GxPoint(326.0f, 42.0f), 1.0f);
    m_hitPointLabel = totalLabel(bar, "12345", gx::GxPoint(550.0f, 41.0f), 0.75f);
    m_defenceLabel = totalLabel(bar, "12345", gx::GxPoint(768.0f, 41.0f), 0.75f);

    addButton("zhu_jie_mian_fan_hui_an.png", "zhu_jie_mian_fan_hui_an_down.png", gx::GxSize(74.0f, 74.0f),
              backButtonCentre(), 0, &CLayerLegion::onBackButton);

    m_autoButton = addButton("jun_tan_bian_hui_an_niu_up.png", "jun_tan_bian_hui_an_niu_down.png",
                             kOptionSize, autoButtonCentre(), -1, &CLayerLegion::onAutoButton);
    // The shadow pointer is dropped because this text does not change; the window holds both
    // labels as children.
    gx::GxLabelTTF* autoShadow = nullptr;
    shadowedLabel(this, "自动", kLabelColour, autoButtonCentre(), &autoShadow);

    m_revertButton = addButton("jun_tan_bian_hui_an_niu_up.png", "jun_tan_bian_hui_an_niu_down.png",
                               kOptionSize, revertButtonCentre(), -1, &CLayerLegion::onRevertButton);
    // Of the buttons built here, only this one is ever disabled by the editor, through
    // showRevertState, so only it gets a picture for that state.
    m_revertButton->setBackgroundSpriteForState(
        GxScale9Sprite::create("jun_tan_bian_hui_hui_an_niu_disabled.png"),
        gx::extension::GxControlStateDisabled);
    m_revertLabel = shadowedLabel(this, "还原", kIdleColour, revertButtonCentre(), &m_revertShadow);

    m_teamButton = addButton("jun_tan_bian_huang_an_niu_up.png", "jun_tan_bian_huang_an_niu_down.png",
                             kOptionSize, teamButtonCentre(), 0, &CLayerLegion::onTeamButton);
    gx::GxSprite* icon = gx::GxSprite::create("jun_tan_bian_huang_tu_biao.png");
    icon->setPosition(gx::GxPoint(812.5f, 491.0f));
    addChild(icon);
    m_titleLabel = shadowedLabel(this, kTitles[0], kTitleColour, teamButtonCentre(), &m_titleShadow);
    // These two calls write to the title labels, the revert button and its label, so they stay
    // after the lines that create them.
    showLegionTitle(m_shownIndex);
    showRevertState(CFormationConfig::getInstance()->isChanged());
}

GxControlButton* CLayerLegion::addButton(const char* normal, const char* pressed, const gx::GxSize& size,
                                         const gx::GxPoint& centre, int z,
                                         void (CLayerLegion::*handler)(gx::GxObject*, unsigned int)) {
    GxControlButton* button = GxControlButton::create(GxScale9Sprite::create(normal));
    button->setBackgroundSpriteForState(GxScale9Sprite::create(pressed),
                                        gx::extension::GxControlStateHighlighted);
    button->setZoomOnTouchDown(false);
    button->setPreferredSize(size);
    // The window's touchBegan claims every touch it is offered, so the buttons must be asked
    // earlier; behind the window they would hear nothing.
    button->setTouchPriority(CommonUtils::priorityBefore(m_touchPriority, kButtonsBefore));
    button->setPosition(centre);
    button->addTargetWithActionForControlEvents(this, gx::gxSelector(handler),
                                                gx::extension::GxControlEventTouchUpInside);
    addChild(button, z);
    return button;
}

// The label is a child of the window and not of the button, so disabling the button does not
// recolour it and that is done here. The flag, button and colour change together only through this
// method.
void CLayerLegion::showRevertState(bool available) {
    m_revertAvailable = available;
    m_revertButton->setEnabled(available);
    m_revertLabel->setColor(available ? kLabelColour : kIdleColour);
}

// The dialog's arguments go by position: text, confirm action, cancel action, priority. The
// priority can therefore be passed only when a cancel action stands before it.
void CLayerLegion::showDialog(const char* text, void (CLayerLegion::*onConfirm)(),
                              void (CLayerLegion::*onCancel)(), int priority) {
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxString::create(text));
    args->addObject(gx::GxCallFunc::create(this, gx::gxSelector(onConfirm)));
    if (onCancel) {
        args->addObject(gx::GxCallFunc::create(this, gx::gxSelector(onCancel)));
        if (priority != 0) {
            args->addObject(gx::GxInteger::create(priority));
        }
    }
    gx::GxLayer* dialog = WindowManager::getInstance()->pushWindow(&CLayerConfirmationDialog::create, args);
    // The window stack gives each window the priority of its place; this dialog keeps the one it asked for,
    // which its buttons were made before.
    if (dialog && priority != 0) {
        dialog->setTouchPriority(priority);
    }
}

void CLayerLegion::onSaved() {
    showRevertState(false);
    m_inputEnabled = true;
    CFormationConfig* legions = CFormationConfig::getInstance();
    // The edits become the stored legion first, then the changed mark goes, and only then is the
    // notice posted, so its observers find the configuration already settled.
    legions->commitCurrentFormation();
    legions->clearChanged();
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(kSavedNotice, nullptr);
    // Set by requestClose alone. A save confirmed while switching legions leaves it false, and the
    // editor stays open.
    if (m_closeRequested) {
        close();
    }
}

void CLayerLegion::onSaveRefused() {
    m_inputEnabled = true;
    // The leave request ends with the failed save; otherwise a later save for another purpose
    // would close the editor. The changed mark is left alone, so the edits can still be saved or
    // reverted.
    m_closeRequested = false;
    WindowManager::getInstance()->showToast(kSaveRefusedToast);
}

// The payload is position, then general, joined by "#": "2#45" puts general 45 in position 2.
// Positions count from 0, and a bad payload is logged and leaves the legion as it was.
void CLayerLegion::onGeneralChosen(const std::string& payload) {
    const std::vector<int> values = splitToInts(payload, "#");
    if (values.size() < 2 || values[0] < 0 || values[0] >= LegionFormation::kPositions) {
        gx::GxLog("CLayerLegion: the general choice \"%s\" names no position; ignored", payload.c_str());
        return;
    }
    const int position = values[0];
    const int general = values[1];
    LegionFormation* legion = CFormationConfig::getInstance()->getCurrentFormation();
    legion->setGeneral(position, general);
    const CGeneral* record = GeneralTable::getInstance()->find(general);
    const std::vector<int> troops = record ? record->getTroopList() : std::vector<int>();
    // Troop slots are numbered through the whole legion, so position 2 owns those from 2 *
    // kTroopSlots to 3 * kTroopSlots - 1. All of them are written, with 0 once the general's own
    // list ends, so no troop of the previous general remains.
    for (int k = 0; k < LegionPosition::kTroopSlots; ++k) {
        legion->setTroop(LegionPosition::kTroopSlots * position + k,
                         static_cast<size_t>(k) < troops.size() ? troops[k] : 0);
    }
    refresh();
}

// The first value is a slot number across the whole legion, counted as in onGeneralChosen, and not
// a slot within one position. The second is the troop to put there.
void CLayerLegion::onTroopChosen(const std::string& payload) {
    const std::vector<int> values = splitToInts(payload, "#");
    if (values.size() < 2 || values[0] < 0 ||
        values[0] >= LegionFormation::kPositions * LegionPosition::kTroopSlots) {
        gx::GxLog("CLayerLegion: the troop choice \"%s\" names no troop slot; ignored", payload.c_str());
        return;
    }
    CFormationConfig::getInstance()->getCurrentFormation()->setTroop(values[0], values[1]);
    refresh();
}

void CLayerLegion::close() {
    // The offset is kept in the singleton, so without this the next editor would start with the
    // one left behind here.
    CFormationConfig::getInstance()->setListOffset(0.0);
    CommonUtils::closeWindowIfTop(this);
}
