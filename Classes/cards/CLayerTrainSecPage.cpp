/*
 * Builds the training page of one general and keeps it in step with his record. The page holds a
 * pointer to the live record and a copied snapshot; when GeneralInfoManager reports a change, the
 * differences between the two become the gain lines and animations, and the snapshot is then
 * renewed. The four train buttons switch the sections of the side menu, and highlights travel to
 * them as notifications. A raise in rarity or a promotion locks touches, runs a chain of delayed
 * steps and ends by pushing a result window that takes one lock over. Locks are counted in
 * m_locksHeld, so leaving the stage midway can return those still held.
 */
#include "Classes/cards/CLayerTrainSecPage.h"

#include <algorithm>

#include "Classes/base/GameListener.h"
#include "Classes/base/TextUtils.h"
#include "Classes/cards/CLayerTrainSecPromoteSuccess.h"
#include "Classes/cards/CLayerTrainSecRarityUpSuccess.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/cards/TrainButton.h"
#include "Classes/cards/TrainLeftSectionView.h"
#include "Classes/cards/TrainResultPopup.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/ScreenDoors.h"
#include "Classes/shell/SuitNations.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CGeneralAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/EquipAvatar.h"
#include "Classes/cards/GeneralRequirementEquip.h"
#include "Classes/ui/UserInfoPanelEnergy.h"
#include "Classes/ui/UserInfoPanelMoney.h"
#include "Classes/ui/UserInfoPanelRMB.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxCallFuncN.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxMoveTo.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxSpawn.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/nodes/GxScene.h"
#include "engine/progress/GxProgressTimer.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using gx::GxPoint;
using gx::GxSize;
using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

// Added to the page's own priority for its controls: a page at -200 gives its buttons -300. The
// page claims the touches it is offered, so the controls must be asked before it.
constexpr int kControlOffset = -100;
constexpr const char* kCaptionFont = "TrebuchetMS-Bold";
constexpr const char* kValueFont = "STHeitiJ-Medium";
constexpr gx::gxColor3B kCaptionColour{68, 51, 51};
constexpr gx::gxColor3B kValueColour{157, 0, 8};
// The frame's children are placed in this space, and the fallback node in build takes the same
// size, so their coordinates hold either way.
const GxSize kFrameSize(828.0f, 510.0f);
constexpr float kStarStep = 30.0f;
constexpr int kStarPlaces = 6;
constexpr const char* kStar = "wu_jiang_xin_xing_xing.png";
// Where the equipment flies: the figure's chest.
const GxPoint kFlyTarget(463.0f, 373.0f);
// The delays of the level, attack, defence and life pulses after a level-up.
constexpr float kPulseDelays[] = {1.12f, 1.2f, 1.24f, 1.24f};

// Returns null when the picture cannot be made, and adds nothing to the parent then; addPortrait
// uses that result to log a missing nation frame.
gx::GxSprite* addSprite(gx::GxNode* parent, const char* picture, const GxPoint& position,
                        const GxPoint& anchor = GxPoint(0.5f, 0.5f), int z = 0) {
    gx::GxSprite* sprite = gx::GxSprite::create(picture);
    if (sprite) {
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
        parent->addChild(sprite, z);
    }
    return sprite;
}

// Anchored at the left middle, so captions of different lengths line up on their left edge.
gx::GxLabelTTF* addCaption(gx::GxNode* parent, const char* text, const GxPoint& position) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text, kCaptionFont, 25.0f);
    label->setColor(kCaptionColour);
    label->setAnchorPoint(GxPoint(0.0f, 0.5f));
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// A pulse: up to 1.55, down to 0.8, the middle step, back to 1.
gx::GxFiniteTimeAction* pulseSteps(float delay, gx::GxFiniteTimeAction* middle) {
    // After the delay the middle step runs at 0.08 + 0.12 = 0.2 s, when the label is at its
    // smallest, and the pulse ends at 0.36 s. A new text set there is hidden by the shrink.
    auto* steps = gx::GxArray::create();
    if (delay > 0.0f) {
        steps->addObject(gx::GxDelayTime::create(delay));
    }
    steps->addObject(gx::GxScaleTo::create(0.08f, 1.55f));
    steps->addObject(gx::GxScaleTo::create(0.12f, 0.8f));
    steps->addObject(middle);
    steps->addObject(gx::GxScaleTo::create(0.16f, 1.0f));
    return gx::GxSequence::create(steps);
}

}  // namespace

// args is a list holding the general's id and, optionally, a touch priority. Anything else, null
// included, leaves both pointers null, and the page opens for id 0.
gx::GxLayer* CLayerTrainSecPage::create(gx::GxObject* args, int touchPriority) {
    auto* list = dynamic_cast<gx::GxArray*>(args);
    gx::GxInteger* general = list ? CommonUtils::argumentAt<gx::GxInteger>(list, 0) : nullptr;
    gx::GxInteger* hint = list ? CommonUtils::argumentAt<gx::GxInteger>(list, 1) : nullptr;
    if (!general) {
        // Shown as a general without a record is: his card place and inert buttons.
        gx::GxLog("CLayerTrainSecPage: the page was opened without a general id");
    }
    // The hint can only lower the priority: with -130 passed in, a hint of -200 gives -200, while
    // a hint of -50 leaves -130.
    const int priority = hint ? std::min(touchPriority, hint->getValue()) : touchPriority;
    auto* page = new CLayerTrainSecPage();
    return gx::gxAutoreleaseIfInit(page, page->initWithGeneral(general ? general->getValue() : 0, priority));
}

// The record must be looked up before build, which reads it for the stars, values, fragments and
// equipment. A missing record does not fail the page; those parts then stay empty or show zero.
bool CLayerTrainSecPage::initWithGeneral(int generalId, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_generalId = generalId;
    m_touchPriority = touchPriority;
    m_record = GeneralInfoManager::getInstance()->getInfo(generalId);
    // The snapshot is a copy and m_record a pointer to the live record, so later changes show up
    // as the difference between them.
    if (m_record) {
        m_snapshot = *m_record;
    } else {
        gx::GxLog("CLayerTrainSecPage: general %d has no record; the buttons do nothing", generalId);
    }
    build();
    return true;
}

// Fills the members that the later handlers rely on. m_frame has to exist before the add methods
// run, and the four buttons before onEnter, which gives each its click action.
void CLayerTrainSecPage::build() {
    addSprite(this, "zhu_jie_mian_bei_jing.png", GxPoint(480.0f, 320.0f), GxPoint(0.5f, 0.5f), -3);
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 102}, 960.0f, 640.0f), -2);

    gx::GxSprite* picture = gx::GxSprite::create("wu_jiang_xin_xi_bei_jing.png");
    const GxSize image = picture ? picture->getContentSize() : kFrameSize;
    // The inset keeps 413 units at each side and 28.5 at top and bottom unstretched. An image of
    // 828 by 60 leaves a centre of 2 by 3; the max calls stop a smaller image from giving a
    // negative size.
    GxScale9Sprite* frame = GxScale9Sprite::create(
        "wu_jiang_xin_xi_bei_jing.png", gx::GxRect(0.0f, 0.0f, image.width, image.height),
        gx::GxRect(413.0f, 28.5f, std::max(0.0f, image.width - 826.0f),
                   std::max(0.0f, image.height - 57.0f)));
    m_frame = frame;
    if (frame) {
        frame->setContentSize(kFrameSize);
    } else {
        m_frame = gx::GxNode::create();
        m_frame->setContentSize(kFrameSize);
        m_frame->setAnchorPoint(GxPoint(0.5f, 0.5f));
    }
    m_frame->setPosition(GxPoint(480.0f, 300.0f));
    addChild(m_frame);

    gx::GxLayer* left = gx::GxLayer::create();
    left->setContentSize(GxSize(308.0f, 425.0f));
    left->setPosition(GxPoint(9.0f, 7.5f));
    m_frame->addChild(left);

    const int controls = m_touchPriority + kControlOffset;
    GxControlButton* back = GxControlButton::create(GxScale9Sprite::create("zhu_jie_mian_fan_hui_an.png"));
    if (back) {
        if (GxScale9Sprite* down = GxScale9Sprite::create("zhu_jie_mian_fan_hui_an_down.png")) {
            back->setBackgroundSpriteForState(down, gx::extension::GxControlStateHighlighted);
        }
        back->setPreferredSize(GxSize(74.0f, 74.0f));
        back->setZoomOnTouchDown(false);
        back->setTouchPriority(controls);
        back->addTargetWithActionForControlEvents(this, gx::gxSelector(&CLayerTrainSecPage::onBack),
                                                  gx::extension::GxControlEventTouchUpInside);
        back->setPosition(GxPoint(82.0f, 592.0f));
        addChild(back);
    }
    const struct {
        gx::GxNode* panel;
        GxPoint position;
    } panels[] = {{UserInfoPanelMoney::create(), GxPoint(830.0f, 604.5f)},
                  {UserInfoPanelEnergy::create(), GxPoint(582.0f, 604.5f)},
                  {UserInfoPanelRMB::create(), GxPoint(323.0f, 604.5f)}};
    // A panel that could not be made is skipped; the others do not depend on it.
    for (const auto& entry : panels) {
        if (entry.panel) {
            entry.panel->setPosition(entry.position);
            addChild(entry.panel);
        }
    }

    addButtons(m_frame);
    m_sideMenu = TrainLeftSectionView::create(m_generalId, m_touchPriority);
    if (m_sideMenu) {
        m_sideMenu->setPosition(GxPoint(286.0f, 470.0f));
        left->addChild(m_sideMenu, 5);
    }
    addPortrait(m_frame);
    for (const float y : {288.0f, 185.0f}) {
        if (GxScale9Sprite* line = GxScale9Sprite::create("wu_jiang_xin_xi_xiao_chang_bei.png")) {
            line->setContentSize(GxSize(478.0f, 4.0f));
            line->setPosition(GxPoint(568.0f, y));
            m_frame->addChild(line);
        }
    }
    addValues(m_frame);
    addStars(m_frame);
    addFragments(m_frame);
    addEquipRow(m_frame);
}

// The index is the button's type, and onTrainButton switches on it: 0 information, 1 training, 2
// rarity, 3 promotion. The order of ys is therefore the order of the types from top to bottom.
void CLayerTrainSecPage::addButtons(gx::GxNode* frame) {
    const float ys[] = {418.0f, 335.0f, 238.0f, 148.0f};
    for (int type = 0; type < 4; ++type) {
        TrainButton* button = TrainButton::create();
        button->setType(type);
        button->setTouchPriority(m_touchPriority + kControlOffset);
        button->setPosition(GxPoint(kFrameSize.width - 100.0f, ys[type]));
        frame->addChild(button);
        m_buttons[type] = button;
    }
    // A first caption from the record's own count; refreshButtons sets it again from the bag once
    // the page's entry has finished.
    if (m_record && m_record->fragmentCount >= m_record->fragmentsToBreak) {
        m_buttons[2]->setText("提升");
    }
}

// Two coordinate spaces meet here: the backdrop is a child of the frame, the figure a child of the
// page. The frame's lower left corner lies at 480 - 414 = 66 and 300 - 255 = 45, so the figure at
// (459, 353) stands at (393, 308) in frame terms.
void CLayerTrainSecPage::addPortrait(gx::GxNode* frame) {
    m_cardBackdrop = addSprite(frame, "wu_jiang_xin_xi_xiao_chang_bei_2.png", GxPoint(390.0f, 385.0f));
    m_avatar = CGeneralAvatar::create(m_generalId);
    if (m_avatar) {
        m_avatar->setPosition(GxPoint(459.0f, 353.0f));
        addChild(m_avatar);
    }
    const GxPoint corner(500.0f, 440.0f);
    addSprite(frame, "wu_jiang_xin_xi_xiao_chang_bei_1.png", corner, GxPoint(0.0f, 0.0f));
    const CGeneral* general = GeneralTable::getInstance()->find(m_generalId);
    // An unknown general falls back to type 0, which picks both the frame picture and the name
    // below.
    const int type = general ? general->getType3() : 0;
    const std::string nation = "color_type_" + intToString(type) + ".png";
    if (!addSprite(frame, nation.c_str(), corner, GxPoint(0.0f, 0.0f))) {
        gx::GxLog("CLayerTrainSecPage: no frame %s for general %d", nation.c_str(), m_generalId);
    }
    // The name is drawn twice, black first and white 1.6 units higher on top, which gives it a
    // dark lower edge.
    const gx::gxColor3B colours[] = {{0, 0, 0}, {255, 255, 255}};
    const float ys[] = {445.0f, 446.6f};
    for (int i = 0; i < 2; ++i) {
        gx::GxLabelTTF* name = gx::GxLabelTTF::create(SUIT_NATION_NAME[type], kCaptionFont, 29.0f);
        name->setAnchorPoint(GxPoint(0.0f, 0.0f));
        name->setColor(colours[i]);
        name->setPosition(GxPoint(560.0f, ys[i]));
        frame->addChild(name);
    }
}

// The rows are 33 units apart, with captions at 420, 387, 354 and 321. m_values keeps the order
// level, attack, defence, life, and kPulseDelays and the values in onGeneralInfoChanged must
// follow it.
void CLayerTrainSecPage::addValues(gx::GxNode* frame) {
    const char* captions[] = {"等级:", "攻击:", "防御:", "生命:"};
    for (int i = 0; i < 4; ++i) {
        addCaption(frame, captions[i], GxPoint(502.0f, 420.0f - 33.0f * static_cast<float>(i)));
        gx::GxLabelTTF* value =
            gx::GxLabelTTF::create("", kValueFont, 22.0f, GxSize(110.0f, 17.0f), gx::kGxTextAlignmentLeft);
        value->setColor(kValueColour);
        value->setAnchorPoint(GxPoint(0.0f, 0.5f));
        value->setPosition(GxPoint(570.0f, 418.0f - 33.0f * static_cast<float>(i)));
        frame->addChild(value);
        m_values[i] = value;
    }
    // The level comes from GeneralStateStore, so it is shown without a record too; the other three
    // labels are then left blank.
    m_values[0]->setString(intToString(GeneralStateStore::getInstance()->getLevel(m_generalId)).c_str());
    setValueLabels();
    addCaption(frame, "官职:", GxPoint(340.0f, 149.0f));
    m_gradeLabel = gx::GxLabelTTF::create(GeneralStateStore::getInstance()->getGradeName(m_generalId).c_str(),
                                          kValueFont, 25.0f);
    m_gradeLabel->setColor(kValueColour);
    m_gradeLabel->setPosition(GxPoint(432.0f, 149.0f));
    frame->addChild(m_gradeLabel);
}

// Sets attack, defence and life at once, hence the i + 1. The level at index 0 is not touched;
// after a level-up it changes through pulse.
void CLayerTrainSecPage::setValueLabels() {
    if (!m_record) {
        return;
    }
    const int values[] = {m_record->attack, m_record->defence, m_record->hitPoints};
    for (int i = 0; i < 3; ++i) {
        m_values[i + 1]->setString(intToString(values[i]).c_str());
    }
}

void CLayerTrainSecPage::addStars(gx::GxNode* frame) {
    addCaption(frame, "星级", GxPoint(340.0f, 263.0f));
    m_starRow = gx::GxNode::create();
    m_starRow->setPosition(GxPoint(430.0f, 263.0f));
    frame->addChild(m_starRow);
    // With a rarity of 4 the places 0 to 3 get a full star and 4 and 5 an empty one; without a
    // record all six are empty.
    const int rarity = m_record ? m_record->rarity : 0;
    // Each place is tagged with its index, so a star gained later can take the empty place's room.
    for (int i = 0; i < kStarPlaces; ++i) {
        addSprite(m_starRow, i < rarity ? kStar : "wu_jiang_xin_xing_xing_di.png",
                  GxPoint(kStarStep * static_cast<float>(i), 0.0f))
            ->setTag(i);
    }
}

void CLayerTrainSecPage::addFragments(gx::GxNode* frame) {
    addSprite(frame, "wu_jiang_xin_bao_shi_1.png", GxPoint(340.0f, 215.0f), GxPoint(0.0f, 0.5f));
    m_fragmentLabel = gx::GxLabelTTF::create("", kValueFont, 25.0f);
    m_fragmentLabel->setPosition(GxPoint(515.0f, 214.0f));
    frame->addChild(m_fragmentLabel, 5);
    const struct {
        const char* picture;
        GxPoint position;
        int z;
    } bars[] = {{"wu_jiang_xin_xue_tiao_bei.png", GxPoint(415.0f, 198.0f), 0},
                {"wu_jiang_xin_xue_tiao.png", GxPoint(417.0f, 201.0f), 2}};
    // The backing at z 0 comes first and the filling at z 2 second, so when both are made
    // m_fragmentBar ends up as the filling. The label at z 5 stays above both.
    for (const auto& bar : bars) {
        if (gx::GxProgressTimer* timer =
                CommonUtils::addLeftToRightBar(frame, bar.picture, bar.position, bar.z)) {
            m_fragmentBar = timer;
        }
    }
    refreshFragments();
}

// A need of -1 means there is no next step to count towards: 12 fragments then read "12/ --" over
// a full bar. With a need of 30 the text is "12/30" and the bar gets its share from
// fillPercentage.
void CLayerTrainSecPage::refreshFragments() {
    if (!m_record) {
        return;
    }
    const int count = m_record->fragmentCount;
    const int needed = m_record->fragmentsToBreak;
    float percentage = 100.0f;
    std::string text = intToString(count) + "/ --";
    if (needed != -1) {
        text = intToString(count) + "/" + intToString(needed);
        percentage = CommonUtils::fillPercentage(count, needed);
    }
    m_fragmentLabel->setString(text.c_str());
    if (m_fragmentBar) {
        m_fragmentBar->setPercentage(percentage);
    }
}

// The row node is made even without a record, but it stays empty and m_equipWidgets with it, so
// the loops over the widgets do nothing.
void CLayerTrainSecPage::addEquipRow(gx::GxNode* frame) {
    m_equipRow = gx::GxNode::create();
    m_equipRow->setPosition(GxPoint(368.0f, 68.0f));
    frame->addChild(m_equipRow);
    if (!m_record) {
        return;
    }
    for (int j = 0; j < static_cast<int>(m_record->equips.size()); ++j) {
        // The widget calls back with its slot; the lambda holds a bare pointer to the page, so the
        // widget must not call it after the page is gone.
        GeneralRequirementEquip* widget =
            GeneralRequirementEquip::create(m_generalId, j, [this](int slot) { onEquipSelected(slot); });
        if (!widget) {
            continue;
        }
        widget->setPosition(GxPoint(95.0f * static_cast<float>(j), 0.0f));
        widget->setTouchPriority(m_touchPriority + kControlOffset);
        m_equipRow->addChild(widget);
        m_equipWidgets.push_back(widget);
    }
}

// A touched slot takes over the side menu, so the notice at the end clears the selection of the
// train buttons. The return slot is set before the section opens, and the section receives the
// slot as text.
void CLayerTrainSecPage::onEquipSelected(int slot) {
    GameGuideManager::getInstance()->trigger("select");
    m_selectedSlot = slot;
    if (m_sideMenu) {
        m_sideMenu->setReturnEquipSlot(slot);
        m_sideMenu->showSection(TrainLeftSectionView::kEquip, intToString(slot));
    }
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(TrainButton::kUnselectedNotice);
}

// The page does not address a button directly: the type travels as the notification's object.
void CLayerTrainSecPage::highlight(int type, bool on) {
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(
        on ? TrainButton::kHighLightNotice : TrainButton::kUnHighLightNotice, gx::GxInteger::create(type));
}

// Works out what the general can do now and tells the buttons. It also runs when another general's
// record changes, because copper and bag contents are shared between them.
void CLayerTrainSecPage::refreshButtons() {
    if (!m_record) {
        return;
    }
    const DB_User* user = DB_User::getInstance();
    // Training needs enough money and a general below the player's level. With a cost of 500,
    // money of 500 and levels 9 against 10 the button lights up; at 10 against 10 it does not.
    highlight(1, !(user->getMoney() < m_record->trainCost || m_record->level >= user->getLevel()));
    // The fragments are counted in the bag here, while the label and the click handler use the
    // record's fragmentCount. At rarity 6 the button goes dark and its caption offers getting
    // fragments, whatever the count.
    const int fragments = BagManager::getInstance()->getItemCount(m_record->fragmentId);
    const bool raisable = !(fragments < m_record->fragmentsToBreak || m_record->rarity > 5);
    highlight(2, raisable);
    m_buttons[2]->setText(raisable ? "提升" : "获取");
    // The size is compared first because all_of is true for an empty list, which would light the
    // button for a general with no equipment entries. Grade 8 is the last from which promotion is
    // offered.
    const bool allWorn = static_cast<int>(m_record->equips.size()) == GeneralInfoManager::kEquipSlots &&
                         std::all_of(m_record->equips.begin(), m_record->equips.end(),
                                     [](const GeneralEquipInfo& equip) { return equip.equipped; });
    highlight(3, allWorn && m_record->grade <= 8);
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification("RefreshTrainButton");
}

// A second press on a selected button closes its section and returns to the card. Callers must
// have checked m_sideMenu and, when snapshot is true, m_record.
void CLayerTrainSecPage::toggle(TrainButton* button, int section, bool snapshot) {
    gx::GxNotificationCenter* centre = gx::GxNotificationCenter::sharedNotificationCenter();
    if (button->isSelected()) {
        m_sideMenu->showSection(TrainLeftSectionView::kCard, "");
        button->setSelected(false);
        return;
    }
    // The notice that clears the selection goes out before this button is selected, so it cannot
    // undo the new choice.
    centre->postNotification(TrainButton::kUnselectedNotice);
    button->setSelected(true);
    // Renewed before the section opens, so the gains shown later count from the moment the player
    // entered it.
    if (snapshot) {
        m_snapshot = *m_record;
    }
    m_sideMenu->showSection(section, "");
}

// Returns early for a foreign sender, a general without a record or a missing side menu, so the
// cases below can use all three unchecked.
void CLayerTrainSecPage::onTrainButton(gx::GxObject* sender) {
    auto* button = dynamic_cast<TrainButton*>(sender);
    if (!button || !m_record || !m_sideMenu) {
        return;
    }
    gx::GxNotificationCenter* centre = gx::GxNotificationCenter::sharedNotificationCenter();
    GameGuideManager* guide = GameGuideManager::getInstance();
    const int type = button->getType();
    // Type 2 differs: it makes no click sound here and clears the equipment selection after its
    // work, since it may open the item sources instead of a section.
    if (type != 2) {
        CAudio::getInstance()->playEffect("click_normal");
        centre->postNotification(GeneralRequirementEquip::kUnselectedNotification);
    }
    switch (type) {
        case 0:
            toggle(button, TrainLeftSectionView::kInformation, false);
            break;
        case 1: {
            // Read before toggle, which flips the selected state; afterwards it could no longer
            // tell opening from closing.
            const bool selecting = !button->isSelected();
            toggle(button, TrainLeftSectionView::kTrain, true);
            if (!selecting) {
                break;
            }
            // The training tutorial starts on the first opening after the first group is done.
            // Otherwise the press just advances a running guide, and closing the section does
            // neither.
            if (guide->isGuideDone(kFirstGuideGroup) && !guide->isGuideDone(kTrainGuideGroup)) {
                guide->startGroup(kTrainGuideGroup);
            } else {
                guide->trigger("select");
            }
            break;
        }
        case 2:
            // Taken on both paths, which is why toggle is told not to take it again.
            m_snapshot = *m_record;
            // With 12 of 30 fragments, or at rarity 6, the press leads to the places where the
            // fragment can be obtained and the button is not selected.
            if (m_record->fragmentCount < m_record->fragmentsToBreak || m_record->rarity >= 6) {
                ScreenDoors::openItemSources(m_record->fragmentId);
            } else {
                toggle(button, TrainLeftSectionView::kBreak, false);
            }
            centre->postNotification(GeneralRequirementEquip::kUnselectedNotification);
            break;
        default: {
            const bool selecting = !button->isSelected();
            toggle(button, TrainLeftSectionView::kPromote, true);
            if (selecting) {
                guide->trigger("select");
            }
            break;
        }
    }
}

// The local reference keeps the page alive through popWindow, which may drop the last other one.
// The closed event goes out before the window is popped and carries the general's id.
void CLayerTrainSecPage::onBack(gx::GxObject*, unsigned int) {
    const gx::GxRetainRef self(this);
    CAudio::getInstance()->playEffect("click_02");
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification("login_reward_close");
    GameListener::postEvent(kClosedEvent, intToString(m_generalId));
    WindowManager::getInstance()->popWindow(nullptr);
    GameGuideManager::getInstance()->trigger("select");
}

// Builds one line for each value that rose and keeps a copy in m_lastGains. Rises of 12, 0 and -3
// give the single line "攻击+12"; no rise gives an empty list.
std::vector<std::string> CLayerTrainSecPage::gainLines(int attack, int defence, int hitPoints) {
    std::vector<std::string> lines;
    const struct {
        const char* prefix;
        int rise;
    } rises[] = {{"攻击+", attack}, {"防御+", defence}, {"生命+", hitPoints}};
    for (const auto& rise : rises) {
        if (rise.rise > 0) {
            lines.push_back(rise.prefix + intToString(rise.rise));
        }
    }
    m_lastGains = lines;
    return lines;
}

// A new pulse replaces one still running. Stopping that one may leave the label at an odd size,
// hence the reset to 1, and its pending value is dropped in favour of the new tag. With the
// attack's delay of 1.2 s the text changes at 1.4 s.
void CLayerTrainSecPage::pulse(gx::GxLabelTTF* label, float delay, int value) {
    // The tag carries the value the label takes at the pulse's middle.
    label->setTag(value);
    label->stopAllActions();
    label->setScale(1.0f);
    label->runAction(
        pulseSteps(delay, gx::GxCallFuncN::create(this, gx::gxSelector(&CLayerTrainSecPage::onPulseMiddle))));
}

// One callback serves the four value labels, because the number comes from the tag of the label
// that ran the action.
void CLayerTrainSecPage::onPulseMiddle(gx::GxNode* label) {
    if (auto* text = dynamic_cast<gx::GxLabelTTF*>(label)) {
        text->setString(intToString(label->getTag()).c_str());
    }
}

// The manager's callback for a changed record. A null info is treated as concerning this general,
// but does not renew the snapshot. The rises are taken before the switch, while the snapshot still
// holds the old values: 100 against 112 gives 12.
void CLayerTrainSecPage::onGeneralInfoChanged(int reason, GeneralInfo* info) {
    // Another general's record: his change may still change what the buttons offer (the copper, the bag).
    if (info && info != m_record) {
        refreshButtons();
        return;
    }
    if (!m_record) {
        return;
    }
    refreshFragments();
    const int rises[] = {m_record->attack - m_snapshot.attack, m_record->defence - m_snapshot.defence,
                         m_record->hitPoints - m_snapshot.hitPoints};
    switch (reason) {
        case GeneralInfoManager::kReasonTrained: {
            const std::vector<std::string> lines = gainLines(rises[0], rises[1], rises[2]);
            if (m_avatar) {
                m_avatar->playLevelUpEffect();
                m_avatar->showAttributeGains(lines);
            }
            // The labels are not set here; each takes its new value in the middle of its own
            // pulse, in step with the figure's effect.
            const int values[] = {m_record->level, m_record->attack, m_record->defence, m_record->hitPoints};
            for (int i = 0; i < 4; ++i) {
                pulse(m_values[i], kPulseDelays[i], values[i]);
            }
            gx::GxNotificationCenter::sharedNotificationCenter()->postNotification("RefreshTrainButton");
            break;
        }
        case GeneralInfoManager::kReasonRarityRaised: {
            // Two locks are taken in this case: pushRarityPopup returns one itself and
            // pushResultPopup hands the other to the result window. Changing the number here means
            // changing those steps as well.
            lock();
            const std::vector<std::string> lines = gainLines(rises[0], rises[1], rises[2]);
            lock();
            if (m_avatar) {
                m_avatar->playStarUpEffect(nullptr);
                m_avatar->showAttributeGains(lines);
            }
            onRarityRaised();
            setValueLabels();
            break;
        }
        case GeneralInfoManager::kReasonPromoted: {
            // One lock is enough here, since pushPromotePopup has no unlock of its own and just
            // passes this one on.
            lock();
            const std::vector<std::string> lines = gainLines(rises[0], rises[1], rises[2]);
            if (m_avatar) {
                m_avatar->playStarUpEffect(nullptr);
                m_avatar->showAttributeGains(lines);
            }
            onPromoted();
            setValueLabels();
            break;
        }
        case GeneralInfoManager::kReasonEquipped: {
            // The gains come from the record's lastEquip, not from the snapshot, so they describe
            // that piece of equipment alone.
            const GeneralInfo::LastEquip& last = m_record->lastEquip;
            const std::vector<std::string> lines = gainLines(last.attack, last.defence, last.hitPoints);
            if (m_avatar) {
                m_avatar->showAttributeGains(lines);
            }
            // The slot comes from the record and the row may hold fewer widgets, so it is checked
            // before it is used as an index.
            if (last.slot >= 0 && last.slot < static_cast<int>(m_equipWidgets.size())) {
                m_equipWidgets[last.slot]->refreshState();
                m_equipWidgets[last.slot]->playRefreshAnimate();
            }
            setValueLabels();
            break;
        }
        case GeneralInfoManager::kReasonExchanged:
            for (GeneralRequirementEquip* widget : m_equipWidgets) {
                widget->refreshState();
            }
            break;
        default:
            break;
    }
    refreshButtons();
    // The next change is counted from here: after 100 to 112 has been shown as 12, a rise to 120
    // shows 8.
    if (info) {
        m_snapshot = *info;
    }
}

// Puts the new star in its place and schedules the result window. A rarity of 5 gives place 4, at
// x 120, matching the tags set in addStars.
void CLayerTrainSecPage::onRarityRaised() {
    const int place = m_record->rarity - 1;
    if (gx::GxSprite* star = gx::GxSprite::create(kStar)) {
        // The empty place goes: a socket left under the new star would show round it, and the star
        // would read as hollow beside those the page was built with.
        if (gx::GxNode* empty = m_starRow->getChildByTag(place)) {
            empty->removeFromParent();
        }
        star->setTag(place);
        star->setPosition(GxPoint(static_cast<float>(place) * kStarStep, 0.0f));
        star->setScale(4.5f);
        star->setOpacity(76);
        m_starRow->addChild(star, 1);
        // Shrinking and settling take 0.08 + 0.12 s, the same 0.2 s as the fade, so the star lands
        // just as it turns opaque.
        star->runAction(gx::GxSpawn::createWithTwoActions(
            gx::GxSequence::createWithTwoActions(gx::GxScaleTo::create(0.08f, 0.4f),
                                                 gx::GxScaleTo::create(0.12f, 1.0f)),
            gx::GxFadeTo::create(0.2f, 255)));
    }
    // The delay runs on the page itself, so stopAllActions in onExit cancels the window if the
    // page leaves first.
    runAction(gx::GxSequence::createWithTwoActions(
        gx::GxDelayTime::create(kRarityPopupDelay),
        gx::GxCallFunc::create(this, gx::gxSelector(&CLayerTrainSecPage::pushRarityPopup))));
}

void CLayerTrainSecPage::pushRarityPopup() {
    // Returns the first of the two locks; the second stays held so that touches remain blocked
    // until the window takes over.
    unlock();
    pushResultPopup(&CLayerTrainSecRarityUpSuccess::create);
}

void CLayerTrainSecPage::onPromoted() {
    // The flight must start before the loop below: the flying pictures are made from the ids the
    // widgets hold now, and setEquip replaces those with the next grade's equipment.
    flyEquipment();
    runAction(gx::GxSequence::createWithTwoActions(
        gx::GxDelayTime::create(kPromoteStepDelay),
        gx::GxCallFunc::create(this, gx::gxSelector(&CLayerTrainSecPage::onPromoteStar))));
    for (int i = 0; i < static_cast<int>(m_equipWidgets.size()); ++i) {
        if (i < static_cast<int>(m_record->equips.size())) {
            m_equipWidgets[i]->setEquip(m_record->equips[i].itemId);
        }
        m_equipWidgets[i]->refreshState();
    }
}

// The copies are added to the scene so they can cross the page above its frame, and they remove
// themselves. Without a running scene the flight is left out and the promotion goes on.
void CLayerTrainSecPage::flyEquipment() {
    gx::GxScene* scene = gx::GxDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        return;
    }
    for (int i = 0; i < static_cast<int>(m_equipWidgets.size()); ++i) {
        GeneralRequirementEquip* widget = m_equipWidgets[i];
        EquipAvatar* flying = EquipAvatar::create(widget->getEquipId());
        if (!flying) {
            continue;
        }
        // The widget's position is relative to the row, so its parent converts it to the world
        // space in which the scene places the copy.
        flying->setPosition(widget->getParent()->convertToWorldSpace(widget->getPosition()));
        scene->addChild(flying);
        auto* steps = gx::GxArray::create();
        // Each copy starts 0.04 s after the one before. The first lands after 0.08 + 0.08 + 0.28 =
        // 0.44 s and the third after 0.52 s.
        steps->addObject(gx::GxDelayTime::create(0.04f * static_cast<float>(i)));
        steps->addObject(gx::GxScaleTo::create(0.08f, 1.2f));
        steps->addObject(gx::GxScaleTo::create(0.08f, 1.0f));
        steps->addObject(gx::GxSpawn::createWithTwoActions(gx::GxMoveTo::create(0.28f, kFlyTarget),
                                                           gx::GxScaleTo::create(0.28f, 0.55f)));
        steps->addObject(gx::GxRemoveSelf::create(true));
        flying->runAction(gx::GxSequence::create(steps));
    }
}

void CLayerTrainSecPage::onPromoteStar() {
    gx::GxCallFunc* done =
        gx::GxCallFunc::create(this, gx::gxSelector(&CLayerTrainSecPage::onPromoteStarDone));
    if (m_avatar) {
        m_avatar->playStarUpEffect(done);
    } else {
        done->execute();
    }
}

void CLayerTrainSecPage::onPromoteStarDone() {
    // The effect's callback belongs to the figure and may come after the page has left the stage,
    // where onExit has already given the locks back; no window should follow then.
    if (!isRunning()) {
        return;
    }
    const float width = m_gradeLabel->getContentSize().width;
    if (gx::GxSprite* glow = gx::GxSprite::create("wu_jiang_chu_guang.png")) {
        glow->setPosition(GxPoint(width / 2.0f, m_gradeLabel->getContentSize().height / 2.0f));
        glow->setScale(0.1f);
        // As a child of the label the glow shares its pulse, and z -1 puts it behind the text. Its
        // position is therefore the middle of the label's own box.
        m_gradeLabel->addChild(glow, -1);
        auto* steps = gx::GxArray::create();
        steps->addObject(gx::GxScaleTo::create(0.2f, 0.4f));
        steps->addObject(gx::GxSpawn::createWithTwoActions(gx::GxScaleTo::create(0.16f, 0.6f),
                                                           gx::GxFadeTo::create(0.16f, 0)));
        steps->addObject(gx::GxRemoveSelf::create(true));
        glow->runAction(gx::GxSequence::create(steps));
    }
    m_gradeLabel->stopAllActions();
    m_gradeLabel->runAction(
        pulseSteps(0.0f, gx::GxCallFuncN::create(this, gx::gxSelector(&CLayerTrainSecPage::onGradeMiddle))));
    // The window is pushed 0.12 s into the pulse, which lasts 0.36 s and changes the text at 0.2
    // s.
    runAction(gx::GxSequence::createWithTwoActions(
        gx::GxDelayTime::create(0.12f),
        gx::GxCallFunc::create(this, gx::gxSelector(&CLayerTrainSecPage::pushPromotePopup))));
}

// Reads the grade's name from the live record when the label is smallest. The record is known to
// exist, since a promotion is not handled without one.
void CLayerTrainSecPage::onGradeMiddle(gx::GxNode*) {
    m_gradeLabel->setString(m_record->gradeName.c_str());
}

void CLayerTrainSecPage::pushPromotePopup() {
    pushResultPopup(&CLayerTrainSecPromoteSuccess::create);
}

// Opens the result window for this general and passes a held lock on to it. Without a lock or a
// current scene node nothing is handed over, and a lock still held remains counted for onExit.
void CLayerTrainSecPage::pushResultPopup(gx::GxLayer* (*factory)(gx::GxObject*, int)) {
    WindowManager* windows = WindowManager::getInstance();
    const bool handing = m_locksHeld > 0 && windows->getCurrentSceneNode();
    if (handing) {
        // The result window made next gives the lock back when it enters, or at once when it is not made.
        --m_locksHeld;
        TrainResultPopup::handOverTouchLock();
    }
    windows->pushWindow(factory, gx::GxInteger::create(m_generalId));
}

// Locks taken by the page should go through here; one taken directly with lockTouches would be
// missing from the count and would not be returned on exit.
void CLayerTrainSecPage::lock() {
    CommonUtils::lockTouches();
    ++m_locksHeld;
}

// With a count of zero it does nothing, so a late step cannot release a lock held by someone else.
void CLayerTrainSecPage::unlock() {
    if (m_locksHeld > 0) {
        --m_locksHeld;
        CommonUtils::unlockTouches();
    }
}

void CLayerTrainSecPage::onEnter() {
    GxLayer::onEnter();
    // The buttons let their actions go when they leave the stage, since an action holds the page.
    for (TrainButton* button : m_buttons) {
        button->setClickAction(
            gx::GxCallFuncO::create(this, gx::gxSelector(&CLayerTrainSecPage::onTrainButton), button));
    }
    // The flag pairs each registration with one removal in onExit, even if the page enters the
    // stage more than once.
    if (!m_registered) {
        GeneralInfoManager::getInstance()->addDelegate(this, 0);
        m_registered = true;
    }
    CAudio::getInstance()->playEffect("popup_window");
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    GameGuideManager* guide = GameGuideManager::getInstance();
    guide->trigger("popupView");
    // The page's own tutorial waits for the first group and is not started again once done.
    if (guide->isGuideDone(kFirstGuideGroup) && !guide->isGuideDone(kPageGuideGroup)) {
        guide->startGroup(kPageGuideGroup);
    }
}

void CLayerTrainSecPage::onEnterTransitionDidFinish() {
    GxLayer::onEnterTransitionDidFinish();
    refreshButtons();
}

// Undoes what onEnter set up. If the page leaves between a rarity raise and its window, both locks
// are still counted and the loop returns both.
void CLayerTrainSecPage::onExit() {
    if (m_registered) {
        GeneralInfoManager::getInstance()->removeDelegate(this, 0);
        m_registered = false;
    }
    GameGuideManager::getInstance()->trigger("closeView");
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    // The delayed steps that would hand the locks on stop here, so the locks go back here.
    stopAllActions();
    while (m_locksHeld > 0) {
        unlock();
    }
    GxLayer::onExit();
}

bool CLayerTrainSecPage::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    // The backdrop's box is in frame coordinates, so the touch is converted with m_frame and not
    // with the page.
    if (m_cardBackdrop && m_avatar &&
        m_cardBackdrop->boundingBox().containsPoint(m_frame->convertTouchToNodeSpace(touch))) {
        m_avatar->playRandomAttack();
    }
    // Claims the touch wherever it falls, so that it does not go on to the windows beneath.
    return true;
}
