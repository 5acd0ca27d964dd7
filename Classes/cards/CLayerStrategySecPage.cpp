/*
 * Runs the page on which a player picks a counsellor and fills strategy slots. Entering the scene
 * builds the fixed parts and three containers; setMode then moves between the slots view, the
 * counsellor choice and the strategy choice by emptying and refilling those containers. loadData
 * copies the saved setup from CStrategyConfig and BagManager, while a choice under way is kept in
 * the pending fields. Confirming sends the choice through CWeb, and the page stays in its mode
 * until a DB_User event reports it applied. The node fields are plain pointers to children, so
 * they must be cleared whenever their nodes are removed.
 */
#include "Classes/cards/CLayerStrategySecPage.h"

#include <algorithm>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/cards/CLayerCounselorAvatar.h"
#include "Classes/cards/CLayerStrategyAvatar.h"
#include "Classes/cards/CLayerStrategyListSelect.h"
#include "Classes/cards/StrategyItems.h"
#include "Classes/cards/StrategyPageParts.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CItem.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/_ItemInfo.h"
#include "Classes/net/CWeb.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CounselorImageBig.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxScrollView.h"

namespace {

using Parts = StrategyPageParts;
using gx::GxPoint;
using gx::GxSize;
using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

constexpr int kFirstSlotX = 534;
constexpr float kSlotStep = 98.0f;
constexpr float kSlotY = 420.5f;
// High enough to keep the highlight above the slot buttons and the strategy icons, which enter the
// same container at the default order.
constexpr int kHighlightZ = 10000;
constexpr float kCaptionSize = 26.0f;
constexpr float kButtonTextSize = 32.0f;
constexpr gx::gxColor3B kIntroColour{255, 220, 153};
constexpr gx::gxColor3B kSlotTextColour{162, 143, 139};
const GxSize kCaptionBox(120.0f, 35.0f);
const GxSize kButtonTextBox(160.0f, 35.0f);
const GxSize kButtonSize(222.0f, 80.0f);
const GxSize kDetailBox(192.0f, 30.0f);
// The grid: three counsellors a row, rows 108 high in the content, 98 apart inside it.
constexpr int kGridColumns = 3;
constexpr float kGridRowHeight = 108.0f;
constexpr float kGridViewHeight = 320.0f;

// Gives the slot's centre in page coordinates: slot 0 lies at x 534 and slot 2 at 534 + 2 * 98 =
// 730. The button, the strategy icon and the highlight all use it, so they stay aligned.
GxPoint slotPosition(int slot) {
    return GxPoint(kFirstSlotX + kSlotStep * static_cast<float>(slot), kSlotY);
}

// Passing null for the highlighted or disabled picture leaves that state without a picture of its
// own. The result may be null, so callers test it before placing the button.
GxControlButton* makeButton(const char* normal, const char* highlighted, const char* disabled,
                            const GxSize& size, int priority, gx::GxObject* target,
                            gx::GxControlSelector action) {
    GxControlButton* button = GxControlButton::create(GxScale9Sprite::create(normal));
    if (!button) {
        return nullptr;
    }
    if (highlighted) {
        button->setBackgroundSpriteForState(GxScale9Sprite::create(highlighted),
                                            gx::extension::GxControlStateHighlighted);
    }
    if (disabled) {
        button->setBackgroundSpriteForState(GxScale9Sprite::create(disabled),
                                            gx::extension::GxControlStateDisabled);
    }
    button->setZoomOnTouchDown(false);
    button->setPreferredSize(size);
    button->setTouchPriority(priority);
    button->addTargetWithActionForControlEvents(target, action, gx::extension::GxControlEventTouchUpInside);
    return button;
}

// The owned cards of the type, those acquired first first; equal acquisition values by falling id.
std::vector<int> ownedByAcquisition(int type) {
    BagManager* bag = BagManager::getInstance();
    std::vector<int> ids;
    bag->collectItemsOfType(type, ids);
    // An id the bag cannot find counts as value 0, which puts it at the front of the final order.
    auto valueOf = [bag](int id) {
        const _ItemInfo* entry = bag->findItem(id);
        return entry ? entry->value : 0;
    };
    // Sorting downwards and then reversing also turns round the order of equal values. Collected
    // as 11, 12, 13 with values 5, 9, 5, the ids sort to 12, 11, 13 and end as 13, 11, 12. Equal
    // values therefore come out by falling id only if the bag collects ids in rising order.
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return valueOf(a) > valueOf(b); });
    std::reverse(ids.begin(), ids.end());
    return ids;
}

// Accepts null, since the label pointers are null until initUI has filled them.
void setShown(gx::GxNode* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

}  // namespace

// The first argument is ignored. Only the priorities are set here; the nodes are built in onEnter,
// so a page that has not entered has no containers to work on.
gx::GxLayer* CLayerStrategySecPage::create(gx::GxObject*, int touchPriority) {
    auto* page = new CLayerStrategySecPage();
    return gx::gxAutoreleaseIfInit(page, page->initWithPriority(touchPriority));
}

bool CLayerStrategySecPage::initWithPriority(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    // The controls get a priority one below the page's own, and the counsellor grid ten below: a
    // page at -100 has buttons at -101 and a grid at -110. This keeps them apart from the page's
    // delegate, which accepts every touch.
    m_controlPriority = touchPriority - 1;
    return true;
}

// Null for a slot out of range, and also for a valid slot while its button does not exist, as in
// the counsellor choice.
gx::extension::GxControlButton* CLayerStrategySecPage::getSlotButton(int slot) const {
    return slot >= 0 && slot < CStrategyConfig::kSlotCount ? m_slotButtons[slot] : nullptr;
}

void CLayerStrategySecPage::onEnter() {
    GxLayer::onEnter();
    // onExit must remove the same three events; an event added to only one of the two lists would
    // leave the listeners unbalanced.
    for (const int event : {CLayerStrategyAvatar::kEventSelected, DB_User::kEventCounselorApplied,
                            DB_User::kEventStrategiesApplied}) {
        GameListener::addListener(event, this);
    }
    // Old nodes are dropped first, then the data is read, then the nodes are built, because initUI
    // draws the picture of the counsellor that loadData has just found.
    forgetNodes();
    loadData();
    initUI();
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    m_registered = true;
    GameGuideManager* guide = GameGuideManager::getInstance();
    if (!guide->isGuideDone(kGuideGroup)) {
        guide->startGroup(kGuideGroup);
    }
}

void CLayerStrategySecPage::onExit() {
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    for (const int event : {CLayerStrategyAvatar::kEventSelected, DB_User::kEventCounselorApplied,
                            DB_User::kEventStrategiesApplied}) {
        GameListener::removeListener(event, this);
    }
    GxLayer::onExit();
}

// Claims each touch wherever it falls and does nothing with it; the actions hang on the buttons
// and avatars.
bool CLayerStrategySecPage::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerStrategySecPage::forgetNodes() {
    // A page that enters the scene again builds itself afresh.
    removeAllChildrenWithCleanup(true);
    // Removing the children may free them, so each pointer to a node must be cleared here. One
    // left over would be used later: showCounselorImage, for example, calls
    // removeFromParentAndCleanup on any picture that is not null. A new node field belongs in this
    // method too.
    for (gx::GxLabelTTF** labels : {m_cancelLabels, m_confirmLabels, m_changeLabels}) {
        labels[0] = labels[1] = nullptr;
    }
    m_choiceBackdrop = nullptr;
    m_changeButton = m_confirmButton = m_cancelButton = nullptr;
    m_slotHighlight = nullptr;
    m_mainContainer = m_headerContainer = m_detailContainer = nullptr;
    m_counselorImage = nullptr;
    m_exclusiveAvatar = nullptr;
    std::fill(std::begin(m_slotButtons), std::end(m_slotButtons), nullptr);
}

// Resets the page to the saved setup and drops a choice under way: the pending counsellor becomes
// the saved one, the slot -1 and the pending strategy 0. It changes only fields, so the caller
// must bring the buttons into line.
void CLayerStrategySecPage::loadData() {
    m_changeEnabled = true;
    m_confirmEnabled = false;
    m_cancelEnabled = false;
    // Only the pointer is cleared, the sprite is not removed. Callers therefore empty the main
    // container, its parent, beforehand.
    m_slotHighlight = nullptr;
    const CStrategyConfig* setup = CStrategyConfig::getInstance();
    m_counselorId = setup->getCounselorId();
    m_slotStrategyIds = setup->getStrategySlots();
    // Despite the getter's name, the value is used as an item id: showSlots tests it with
    // isStrategyCard and shows its avatar.
    m_exclusiveStrategyId = setup->getMaxStrategyCount();
    // One type per slot: -1 is a locked slot, 0 accepts all owned strategies, and another value
    // accepts the strategies whose category equals it.
    m_slotTypes = setup->getSlotKinds();
    m_ownedStrategyIds = ownedByAcquisition(kItemTypeStrategyCard);
    m_ownedCounselorIds.clear();
    BagManager::getInstance()->collectItemsOfType(kItemTypeCounsellorCard, m_ownedCounselorIds);
    m_pendingCounselorId = m_counselorId;
    m_selectedSlot = -1;
    m_pendingStrategyId = 0;
}

void CLayerStrategySecPage::initUI() {
    gx::GxSprite* background = gx::GxSprite::create("zhu_jie_mian_bei_jing.png");
    background->setAnchorPoint(GxPoint(0.0f, 0.0f));
    background->setPosition(GxPoint(0.0f, 0.0f));
    addChild(background);

    // Positions inside this frame are shifted by (63.5, 17) from the page's. The left column's
    // panel at (141.5, 264) thus lies at (205, 281) on the page, just under the counsellor's
    // picture, which is placed at (204, 322) in page coordinates.
    gx::GxNode* frame = gx::GxNode::create();
    frame->setPosition(GxPoint(63.5f, 17.0f));
    addChild(frame);
    GxScale9Sprite* panel = Parts::addPanel(frame, "wu_jiang_xin_xi_bei_jing.png", 415.0f, 28.0f,
                                            GxSize(833.0f, 530.0f), GxPoint(0.0f, 0.0f));
    panel->setAnchorPoint(GxPoint(0.0f, 0.0f));
    Parts::addPanel(frame, "tan_suo_bei_jing_tou_1.png", 28.0f, 28.0f, GxSize(243.0f, 485.0f),
                    GxPoint(141.5f, 264.0f));
    // Covers the left panel at the same place and size; setMode shows it for the counsellor choice
    // and hides it again for the slots view.
    m_choiceBackdrop = Parts::addPanel(frame, "tan_suo_bei_jing_tou_2.png", 28.0f, 28.0f,
                                       GxSize(243.0f, 485.0f), GxPoint(141.5f, 264.0f));

    m_changeButton = makeButton("jun_tan_bian_huang_an_niu_up.png", "jun_tan_bian_huang_an_niu_down.png",
                                "jun_tan_bian_hui_hui_an_niu_disabled.png", kButtonSize, m_controlPriority,
                                this, gx::gxSelector(&CLayerStrategySecPage::onChangeCounselor));
    m_confirmButton = makeButton("jun_tan_bian_hui_an_niu_up.png", "jun_tan_bian_hui_an_niu_down.png",
                                 "jun_tan_bian_hui_hui_an_niu_disabled.png", kButtonSize, m_controlPriority,
                                 this, gx::gxSelector(&CLayerStrategySecPage::onConfirm));
    m_cancelButton = makeButton("jun_tan_bian_hui_an_niu_up.png", "jun_tan_bian_hui_an_niu_down.png",
                                "jun_tan_bian_hui_hui_an_niu_disabled.png", kButtonSize, m_controlPriority,
                                this, gx::gxSelector(&CLayerStrategySecPage::onCancel));
    // Each button has a pair of labels, the shadow in [0] and the face in [1]. The labels are
    // siblings of the button, not its children, so hiding or recolouring a button does not reach
    // them and has to be done separately.
    const struct {
        GxControlButton* button;
        GxPoint position;
        const char* text;
        gx::gxColor3B face;
        gx::GxLabelTTF** labels;
    } buttons[] = {
        {m_changeButton, GxPoint(141.5f, 71.5f), "更换军师", Parts::kYellow, m_changeLabels},
        {m_confirmButton, GxPoint(678.0f, 67.0f), "确定", Parts::kWhite, m_confirmLabels},
        {m_cancelButton, GxPoint(403.0f, 67.0f), "取消", Parts::kWhite, m_cancelLabels},
    };
    for (const auto& entry : buttons) {
        if (entry.button) {
            entry.button->setPosition(entry.position);
            frame->addChild(entry.button);
        }
        // Added after the button so that the text is drawn over it. The text is placed even if the
        // button could not be made.
        entry.labels[1] =
            Parts::addShadowedText(frame, entry.text, kButtonTextSize, kButtonTextBox,
                                   gx::kGxTextAlignmentCenter, entry.position, entry.face, &entry.labels[0]);
    }

    GxControlButton* back = makeButton("zhu_jie_mian_fan_hui_an.png", "zhu_jie_mian_fan_hui_an_down.png",
                                       nullptr, GxSize(74.0f, 74.0f), m_controlPriority, this,
                                       gx::gxSelector(&CLayerStrategySecPage::onBack));
    if (back) {
        back->setPosition(GxPoint(82.0f, gx::GxDirector::sharedDirector()->getVisibleSize().height - 48.0f));
        addChild(back);
    }

    // The containers stay for as long as the built page does; modes replace only their contents.
    // They sit at the origin, so what goes into them is placed in page coordinates.
    m_mainContainer = gx::GxNode::create();
    m_headerContainer = gx::GxNode::create();
    m_detailContainer = gx::GxNode::create();
    for (gx::GxNode* container : {m_mainContainer, m_headerContainer, m_detailContainer}) {
        container->setPosition(GxPoint(0.0f, 0.0f));
        addChild(container);
    }

    showConfirmAndCancel(false, false);
    setChangeEnabled(true);
    m_choiceBackdrop->setVisible(false);
    // The slots view does not draw the counsellor's picture itself, so it has to be shown here
    // once. Later modes keep or replace it.
    showCounselorImage(m_counselorId);
    // Comes last because it empties and fills the containers made above.
    setMode(kSlotsView);
}

// Keeps four things in step for each button: visibility, enabled state, both labels and the flag
// that onConfirm and onCancel test. Changing one alone would let a handler disagree with what is
// on screen.
void CLayerStrategySecPage::showConfirmAndCancel(bool confirm, bool cancel) {
    const std::pair<GxControlButton*, gx::GxLabelTTF**> pairs[] = {{m_confirmButton, m_confirmLabels},
                                                                   {m_cancelButton, m_cancelLabels}};
    const bool shown[] = {confirm, cancel};
    for (int i = 0; i < 2; ++i) {
        if (pairs[i].first) {
            pairs[i].first->setVisible(shown[i]);
            pairs[i].first->setEnabled(shown[i]);
        }
        setShown(pairs[i].second[0], shown[i]);
        setShown(pairs[i].second[1], shown[i]);
    }
    m_confirmEnabled = confirm;
    m_cancelEnabled = cancel;
}

// The button stays visible when disabled; only its face text turns from yellow to white. The flag
// is what onChangeCounselor tests.
void CLayerStrategySecPage::setChangeEnabled(bool enabled) {
    m_changeEnabled = enabled;
    if (m_changeButton) {
        m_changeButton->setEnabled(enabled);
    }
    if (m_changeLabels[1]) {
        m_changeLabels[1]->setColor(enabled ? Parts::kYellow : Parts::kWhite);
    }
}

// Replaces the picture and does not touch the saved or pending id, so it can preview a counsellor.
// An id of 0 just removes the current picture.
void CLayerStrategySecPage::showCounselorImage(int counselorId) {
    if (m_counselorImage) {
        m_counselorImage->removeFromParentAndCleanup(true);
        m_counselorImage = nullptr;
    }
    if (counselorId == 0) {
        return;
    }
    m_counselorImage = CounselorImageBig::create(counselorId);
    if (m_counselorImage) {
        m_counselorImage->setPosition(GxPoint(204.0f, 322.0f));
        addChild(m_counselorImage);
    }
}

void CLayerStrategySecPage::showIntroText() {
    GxScale9Sprite* panel = Parts::addPanel(m_headerContainer, "tan_suo_bei_jing_tou_2.png", 30.0f, 30.0f,
                                            GxSize(506.0f, 128.0f), GxPoint(604.5f, 216.0f));
    const GxSize box(478.0f, 35.0f);
    // The first two entries form one line at height 85: the spaces in each leave room for the
    // words of the other, so that part of the sentence can be yellow. A change to a text, the font
    // size or an x position must keep the gaps matched.
    const struct {
        const char* text;
        GxPoint position;
        gx::gxColor3B colour;
    } lines[] = {
        {"你可以在此                和为军师", GxPoint(272.0f, 85.0f), kIntroColour},
        {"更换军师                配置计策", GxPoint(404.0f, 85.0f), Parts::kYellow},
        {"           来决定战斗中可用的计策", GxPoint(272.0f, 52.0f), kIntroColour},
    };
    for (const auto& line : lines) {
        Parts::addShadowedText(panel, line.text, kCaptionSize, box, gx::kGxTextAlignmentLeft, line.position,
                               line.colour);
    }
}

// Expects an emptied main container and fresh data from loadData; setMode provides both.
void CLayerStrategySecPage::showSlots() {
    gx::GxSprite* exclusivePlate = gx::GxSprite::create("ji_ce_pei_zhi_huang_qu_1.png");
    exclusivePlate->setPosition(GxPoint(409.5f, 495.5f));
    m_mainContainer->addChild(exclusivePlate);
    Parts::addShadowedText(m_mainContainer, "军师专属", kCaptionSize, kCaptionBox, gx::kGxTextAlignmentCenter,
                           GxPoint(409.5f, 495.5f), Parts::kWhite);
    Parts::addPanel(m_mainContainer, "ji_ce_pei_zhi_huang_qu.png", 30.0f, 10.0f, GxSize(371.0f, 40.0f),
                    GxPoint(677.5f, 495.5f));
    Parts::addShadowedText(m_mainContainer, "可带计策", kCaptionSize, kCaptionBox, gx::kGxTextAlignmentCenter,
                           GxPoint(677.5f, 495.5f), Parts::kWhite);

    // Without a counsellor the place of his own strategy stays empty and nothing is logged. With
    // one, an id that is no strategy card is logged and the rest of the page is still built.
    if (m_counselorId != 0) {
        if (StrategyItems::isStrategyCard(m_exclusiveStrategyId)) {
            m_exclusiveAvatar =
                CItemAvatar::create(m_exclusiveStrategyId, -1, true, false, CItemAvatar::kDefaultPriority);
            if (m_exclusiveAvatar) {
                m_exclusiveAvatar->setPosition(GxPoint(410.0f, 420.5f));
                m_mainContainer->addChild(m_exclusiveAvatar);
            }
        } else {
            gx::GxLog("counsellor page: counsellor %d names no strategy card (%d) as his own", m_counselorId,
                      m_exclusiveStrategyId);
        }
    }

    for (int slot = 0; slot < CStrategyConfig::kSlotCount; ++slot) {
        GxControlButton* button =
            makeButton("ji_ce_pei_zhi_wu_ping_kuang.png", nullptr, nullptr, GxSize(94.0f, 94.0f),
                       m_controlPriority, this, gx::gxSelector(&CLayerStrategySecPage::onSlotTouched));
        if (!button) {
            // The slot's entry in m_slotButtons stays null, and the slot gets no icon either.
            continue;
        }
        // The tag is how onSlotTouched learns which slot was touched.
        button->setTag(slot);
        button->setPosition(slotPosition(slot));
        m_mainContainer->addChild(button);
        m_slotButtons[slot] = button;
        const int type = m_slotTypes[slot];
        // A locked slot shows the lock at the centre of its 94 x 94 button and skips the type
        // text, the arrow and any strategy id stored for it. It keeps its touch action, which
        // leads to the intro text.
        if (type == -1) {
            gx::GxSprite* lock = gx::GxSprite::create("ji_ce_pei_zhi_jing_zhi.png");
            lock->setPosition(GxPoint(47.0f, 47.0f));
            button->addChild(lock);
            continue;
        }
        const float size = type == 5 ? 15.0f : 20.0f;
        Parts::addShadowedText(button, StrategyItems::slotText(type), size, kCaptionBox,
                               gx::kGxTextAlignmentCenter, GxPoint(47.0f, 32.0f), kSlotTextColour);
        gx::GxSprite* arrow = gx::GxSprite::create("ji_ce_pei_zhi_jian_tou.png");
        arrow->setPosition(GxPoint(47.0f, 60.0f));
        button->addChild(arrow);
        if (m_slotStrategyIds[slot] > 0) {
            CItemAvatar* strategy =
                CItemAvatar::create(m_slotStrategyIds[slot], -1, false, false, CItemAvatar::kDefaultPriority);
            if (strategy) {
                // The icon is placed in the main container over the button, not inside it.
                // removeSlotNodes therefore does not take it away; emptying the container does.
                strategy->setPosition(slotPosition(slot));
                m_mainContainer->addChild(strategy);
            }
        }
    }
}

void CLayerStrategySecPage::showCounselorFrame() {
    Parts::addPanel(m_mainContainer, "ji_ce_pei_zhi_huang_qu.png", 30.0f, 10.0f, GxSize(521.0f, 40.0f),
                    GxPoint(616.0f, 497.0f));
    Parts::addShadowedText(m_mainContainer, "选择军师", kCaptionSize, kCaptionBox, gx::kGxTextAlignmentCenter,
                           GxPoint(616.0f, 497.0f), Parts::kWhite);
    Parts::addPanel(m_mainContainer, "wu_jiang_xin_zhong_bei.png", 28.0f, 28.0f, GxSize(228.0f, 330.0f),
                    GxPoint(453.0f, 302.5f));
    Parts::addPanel(m_mainContainer, "tan_suo_bei_jing_tou_2.png", 28.0f, 28.0f, GxSize(300.0f, 330.0f),
                    GxPoint(723.5f, 302.5f));
}

// Lays the grid out from the top down although y grows upwards, so each position is measured from
// the content's height. Seven counsellors need (7 + 2) / 3 = 3 rows and a height of 324; the
// fifth, i = 4, lands in column 1 of row 1 at x 2 + 95 = 97 and y 324 - 104 - 98 = 122.
void CLayerStrategySecPage::showCounselorList() {
    auto* grid = gx::extension::GxScrollView::create(GxSize(300.0f, kGridViewHeight));
    grid->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    grid->setTouchPriority(m_touchPriority - 10);
    grid->setPosition(GxPoint(580.0f, 146.0f));
    const int count = static_cast<int>(m_ownedCounselorIds.size());
    const int rows = (count + kGridColumns - 1) / kGridColumns;
    const float height = kGridRowHeight * static_cast<float>(rows);
    grid->setContentSize(GxSize(300.0f, height));
    // The top row shows first.
    grid->setContentOffset(GxPoint(0.0f, kGridViewHeight - height), false);
    for (int i = 0; i < count; ++i) {
        const int id = m_ownedCounselorIds[i];
        // The avatar carries its index into m_ownedCounselorIds, so that list must not change
        // while the grid is shown. The highlight starts on the saved counsellor.
        CLayerCounselorAvatar* avatar = CLayerCounselorAvatar::create(
            id, m_controlPriority, id == m_counselorId,
            gx::GxCallFuncO::create(this, gx::gxSelector(&CLayerStrategySecPage::onCounselorSelected),
                                    gx::GxInteger::create(i)));
        if (!avatar) {
            continue;
        }
        avatar->setPosition(GxPoint(2.0f + 95.0f * static_cast<float>(i % kGridColumns),
                                    height - 104.0f - 98.0f * static_cast<float>(i / kGridColumns)));
        grid->addChild(avatar);
    }
    m_mainContainer->addChild(grid);
}

// Runs when the choice opens and again for each counsellor picked, so it first clears the details
// of the one before. The picture on the left changes along with them.
void CLayerStrategySecPage::showCounselorInfo(int counselorId) {
    m_detailContainer->removeAllChildrenWithCleanup(true);
    showCounselorImage(counselorId);
    if (counselorId == 0) {
        // No counsellor yet: the details wait for one to be picked.
        return;
    }
    // The first number is the counsellor's own strategy and the rest are the slot types he
    // carries. An empty list gives 0 as the strategy and no slot texts.
    const std::vector<int> values = StrategyItems::numbers(counselorId);
    const int exclusive = values.empty() ? 0 : values[0];
    gx::GxNode* details = m_detailContainer;
    Parts::addText(details, StrategyItems::name(counselorId), 24.0f, kDetailBox, gx::kGxTextAlignmentCenter,
                   GxPoint(451.0f, 439.5f), Parts::kYellow);
    for (const auto& [picture, x] : {std::pair{"wu_jiang_xin_xiao_hua_wen.png", 376.0f},
                                     std::pair{"wu_jiang_xin_xiao_hua_wen_1.png", 526.0f}}) {
        gx::GxSprite* flourish = gx::GxSprite::create(picture);
        flourish->setPosition(GxPoint(x, 439.5f));
        details->addChild(flourish);
    }
    if (StrategyItems::isStrategyCard(exclusive)) {
        Parts::addText(details, StrategyItems::name(exclusive), 24.0f, kDetailBox, gx::kGxTextAlignmentLeft,
                       GxPoint(456.0f, 402.0f), Parts::kWhite);
        Parts::addText(details, "军师专属", 20.0f, kDetailBox, gx::kGxTextAlignmentLeft,
                       GxPoint(456.0f, 372.0f), Parts::kPaleText);
        Parts::addText(details, StrategyItems::valueText(exclusive), 20.0f, kDetailBox,
                       gx::kGxTextAlignmentLeft, GxPoint(456.0f, 347.0f), Parts::kPaleText);
        Parts::addText(details, StrategyItems::description(exclusive), 20.0f, GxSize(192.0f, 75.0f),
                       gx::kGxTextAlignmentLeft, GxPoint(456.0f, 298.0f), Parts::kPaleText);
    } else {
        gx::GxLog("counsellor page: counsellor %d names no strategy card (%d) as his own", counselorId,
                  exclusive);
    }
    Parts::addText(details, "可带计策", 24.0f, kDetailBox, gx::kGxTextAlignmentLeft, GxPoint(456.0f, 233.5f),
                   Parts::kWhite);
    // Two texts to a row, starting from the second number: k = 1 goes to column 0, row 0 at (395,
    // 203), and k = 4 to column 1, row 1 at (470, 179).
    for (size_t k = 1; k < values.size(); ++k) {
        const int column = static_cast<int>((k - 1) % 2);
        const int row = static_cast<int>((k - 1) / 2);
        Parts::addText(details, StrategyItems::carriedSlotText(values[k]), 20.0f, GxSize(75.0f, 24.0f),
                       gx::kGxTextAlignmentLeft, GxPoint(395.0f + 75.0f * column, 203.0f - 24.0f * row),
                       Parts::kPaleText);
    }
}

void CLayerStrategySecPage::showStrategyChoice() {
    Parts::addPanel(m_headerContainer, "ji_ce_pei_zhi_huang_qu.png", 30.0f, 10.0f, GxSize(521.0f, 40.0f),
                    GxPoint(607.0f, 303.0f));
    const GxSize box(300.0f, 35.0f);
    Parts::addText(m_headerContainer, "请选择要放入栏位的计策", kCaptionSize, box, gx::kGxTextAlignmentCenter,
                   GxPoint(607.0f, 303.0f), Parts::kBlack);
    Parts::addText(m_headerContainer, "请选择要放入栏位的计策", kCaptionSize, box, gx::kGxTextAlignmentCenter,
                   GxPoint(607.0f, 303.0f), Parts::kWhite);
    Parts::addPanel(m_headerContainer, "tan_suo_bei_jing_tou_2.png", 28.0f, 28.0f, GxSize(529.0f, 116.0f),
                    GxPoint(606.5f, 212.0f));
    CLayerStrategyListSelect* list = CLayerStrategyListSelect::create();
    if (!list) {
        return;
    }
    list->setPosition(GxPoint(350.0f, 164.0f));
    // The list must join the scene before it is filled: its onEnter removes the detail window,
    // which would take away the one that showStrategies opens for the slot's present strategy.
    m_headerContainer->addChild(list);
    // Without a valid slot the list stays empty and the pending strategy is left as it was.
    if (m_selectedSlot >= 0 && m_selectedSlot < CStrategyConfig::kSlotCount) {
        // The choice starts from what the slot holds, 0 for an empty one; setMode reads this value
        // afterwards to decide whether confirm is enabled.
        m_pendingStrategyId = m_slotStrategyIds[m_selectedSlot];
        list->showStrategies(m_ownedStrategyIds, m_slotTypes[m_selectedSlot], m_pendingStrategyId,
                             m_controlPriority);
    }
}

// Must run before the main container is emptied. These nodes are its children, and once it has let
// go of them the pointers here could no longer be used.
void CLayerStrategySecPage::removeSlotNodes() {
    if (m_exclusiveAvatar) {
        m_exclusiveAvatar->removeFromParentAndCleanup(true);
        m_exclusiveAvatar = nullptr;
    }
    // Taken by reference so that null is written into the array itself and a second call finds
    // nothing to remove.
    for (GxControlButton*& button : m_slotButtons) {
        if (button) {
            button->removeFromParentAndCleanup(true);
            button = nullptr;
        }
    }
}

// Emptying the header also ends a strategy list shown in it, and the list's onExit then takes its
// detail window off the scene. The main container is left alone, so the slots stay visible.
void CLayerStrategySecPage::emptyHeaderAndDetail() {
    m_headerContainer->removeAllChildrenWithCleanup(true);
    m_detailContainer->removeAllChildrenWithCleanup(true);
}

void CLayerStrategySecPage::emptyContainers() {
    m_mainContainer->removeAllChildrenWithCleanup(true);
    // The highlight was a child of the main container and has just gone with it.
    m_slotHighlight = nullptr;
    emptyHeaderAndDetail();
}

// The single way between modes. Each case first removes what the former mode left, then fills the
// containers and sets the buttons. An unknown mode changes nothing.
void CLayerStrategySecPage::setMode(int mode) {
    switch (mode) {
        case kSlotsView:
            removeSlotNodes();
            emptyContainers();
            // Reads the setup again on each return, so applied changes appear and unconfirmed ones
            // are dropped. It has to precede showSlots, which draws from the copied fields.
            loadData();
            showIntroText();
            showSlots();
            showConfirmAndCancel(false, false);
            m_selectedSlot = -1;
            setChangeEnabled(true);
            m_choiceBackdrop->setVisible(false);
            m_mode = kSlotsView;
            break;
        case kCounselorChoice:
            // No loadData here: the counsellor list and the saved id are those read by the last
            // slots view.
            removeSlotNodes();
            emptyContainers();
            showCounselorFrame();
            showCounselorList();
            showCounselorInfo(m_pendingCounselorId);
            showConfirmAndCancel(true, true);
            setChangeEnabled(false);
            m_choiceBackdrop->setVisible(true);
            m_mode = kCounselorChoice;
            break;
        case kStrategyChoice:
            // Only the header and the details are replaced. The slot buttons, one of which is
            // calling at this moment, and the highlight just placed stay in the main container,
            // and another slot can be touched straight away.
            emptyHeaderAndDetail();
            // Before the buttons: the list starts on the slot's strategy, which enables confirm at once.
            m_mode = kStrategyChoice;
            showStrategyChoice();
            showConfirmAndCancel(true, true);
            // Narrows what showConfirmAndCancel has just set: with an empty slot the confirm
            // button is visible but disabled until a strategy is picked. The flag and the button
            // must change together.
            m_confirmEnabled = m_pendingStrategyId != 0;
            if (m_confirmButton) {
                m_confirmButton->setEnabled(m_confirmEnabled);
            }
            break;
        case kLockedSlot:
            // Touching a locked slot puts the intro text back over the existing slots without
            // reloading them. The mode recorded is the slots view, so no separate locked state
            // remains.
            emptyHeaderAndDetail();
            showIntroText();
            showConfirmAndCancel(false, false);
            m_mode = kSlotsView;
            break;
        default:
            break;
    }
}

void CLayerStrategySecPage::onEvent(int eventId, std::string payload) {
    // Both applied events lead back to the slots view, which reads CStrategyConfig again; the new
    // setup must therefore be stored there before either event is posted.
    if (eventId == DB_User::kEventStrategiesApplied) {
        m_selectedSlot = -1;
        m_pendingStrategyId = 0;
        setMode(kSlotsView);
        GameGuideManager::getInstance()->trigger("select");
    } else if (eventId == DB_User::kEventCounselorApplied) {
        m_counselorId = m_pendingCounselorId;
        setMode(kSlotsView);
    } else if (eventId == CLayerStrategyAvatar::kEventSelected) {
        // The payload is the strategy's id as text. It is recorded in any mode, but it enables
        // confirm only during the strategy choice and only if it is not 0.
        m_pendingStrategyId = stringToInt(payload);
        if (m_mode == kStrategyChoice && m_pendingStrategyId != 0) {
            m_confirmEnabled = true;
            if (m_confirmButton) {
                m_confirmButton->setVisible(true);
                m_confirmButton->setEnabled(true);
            }
            setShown(m_confirmLabels[0], true);
            setShown(m_confirmLabels[1], true);
        }
    }
}

void CLayerStrategySecPage::onBack(gx::GxObject*, unsigned int) {
    CAudio::getInstance()->playEffect("click_02");
    // Emptying the page before the window is popped makes an open strategy list leave at once,
    // together with the detail window it has put on the scene.
    removeSlotNodes();
    emptyContainers();
    WindowManager::getInstance()->popWindow(nullptr);
}

void CLayerStrategySecPage::onChangeCounselor(gx::GxObject*, unsigned int) {
    if (!m_changeEnabled) {
        return;
    }
    setMode(kCounselorChoice);
    GameGuideManager::getInstance()->trigger("select");
}

// Sends the pending choice without applying it locally. The guide is triggered only after a
// request has gone out; the early returns skip it.
void CLayerStrategySecPage::onConfirm(gx::GxObject*, unsigned int) {
    if (!m_confirmEnabled) {
        return;
    }
    if (m_mode == kStrategyChoice) {
        if (m_selectedSlot < 0 || m_selectedSlot >= CStrategyConfig::kSlotCount) {
            return;
        }
        // The whole slot list is sent, copied from the saved one with a single entry replaced: if
        // the slots hold 7, 0, 9 and strategy 8 is picked for slot 1, then 7, 8, 9 goes out. The
        // saved copy stays unchanged, so cancelling needs no undo.
        std::vector<int> list(m_slotStrategyIds.begin(), m_slotStrategyIds.end());
        list[m_selectedSlot] = m_pendingStrategyId;
        CWeb::getInstance()->changeStrategy(m_counselorId, list);
    } else if (m_mode == kCounselorChoice) {
        // Nothing to send until a counsellor is picked.
        if (m_pendingCounselorId == 0) {
            return;
        }
        CWeb::getInstance()->changeCounselor(m_pendingCounselorId);
    } else {
        return;
    }
    GameGuideManager::getInstance()->trigger("select");
}

void CLayerStrategySecPage::onCancel(gx::GxObject*, unsigned int) {
    if (!m_cancelEnabled) {
        return;
    }
    if (m_mode == kStrategyChoice) {
        m_selectedSlot = -1;
        m_pendingStrategyId = 0;
    } else if (m_mode == kCounselorChoice) {
        m_pendingCounselorId = m_counselorId;
        // Browsing counsellors has replaced the picture on the left, and the slots view does not
        // redraw it, so the saved one is put back here.
        showCounselorImage(m_counselorId);
    }
    setMode(kSlotsView);
}

void CLayerStrategySecPage::onSlotTouched(gx::GxObject* sender, unsigned int) {
    GameGuideManager::getInstance()->trigger("select");
    const auto* button = dynamic_cast<gx::GxNode*>(sender);
    // A sender that is not a node gives -1, which the range test below rejects.
    const int slot = button ? button->getTag() : -1;
    if (slot < 0 || slot >= CStrategyConfig::kSlotCount) {
        return;
    }
    // Removed before the lock test, so that touching a locked slot also takes the highlight off
    // the slot picked earlier.
    if (m_slotHighlight) {
        m_slotHighlight->removeFromParentAndCleanup(true);
        m_slotHighlight = nullptr;
    }
    if (m_slotTypes[slot] == -1) {
        setMode(kLockedSlot);
        return;
    }
    m_slotHighlight = gx::GxSprite::create("ji_ce_pei_zhi_xuan_zhong_1.png");
    m_slotHighlight->setPosition(slotPosition(slot));
    m_mainContainer->addChild(m_slotHighlight, kHighlightZ);
    // Set before setMode, because showStrategyChoice takes the slot's type and present strategy
    // from it.
    m_selectedSlot = slot;
    setMode(kStrategyChoice);
}

void CLayerStrategySecPage::onCounselorSelected(gx::GxObject* index) {
    GameGuideManager::getInstance()->trigger("select");
    const auto* boxed = dynamic_cast<gx::GxInteger*>(index);
    if (!boxed || boxed->getValue() < 0 ||
        static_cast<size_t>(boxed->getValue()) >= m_ownedCounselorIds.size()) {
        return;
    }
    // Only the pending id changes; the saved counsellor stays until the choice has been confirmed
    // and applied.
    m_pendingCounselorId = m_ownedCounselorIds[boxed->getValue()];
    // The page does not listen for this event itself, so it refreshes the details and the picture
    // directly in the next call.
    GameListener::postEvent(CLayerCounselorAvatar::kEventSelected, intToString(m_pendingCounselorId));
    showCounselorInfo(m_pendingCounselorId);
}
