/*
 * Builds the panel beside a general's training page and turns it from section to section.
 * showSection checks and stores the section and its argument, then rebuilds at once or runs a turn
 * that rebuilds halfway. rebuild empties the content node, puts the held frame, header and close
 * button back, and asks makeSectionContent for the dialog. The dialogs' callbacks and changes to
 * general records lead back to showSection. onEnter and onExit tie the close action, the delegate
 * registration, the section node and the touch lock to the time on stage.
 */
#include "Classes/cards/TrainLeftSectionView.h"

#include <cstdlib>

#include "Classes/base/TextUtils.h"
#include "Classes/cards/CDBreakLayer.h"
#include "Classes/cards/CDEquipLayer.h"
#include "Classes/cards/CDExchangeLayer.h"
#include "Classes/cards/CDGradeLayer.h"
#include "Classes/cards/CDMainLayer.h"
#include "Classes/cards/CDTrainLayer.h"
#include "Classes/cards/CLayerTrainSecExchangeSuccess.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/CTroop.h"
#include "Classes/data/TroopTable.h"
#include "Classes/shell/ScreenDoors.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxActionManager.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxNewOrbitCamera.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxSequence.h"
#include "engine/actions/GxTintTo.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxScrollView.h"

namespace {

using gx::GxPoint;
using gx::GxSize;

// Lower priorities are served first. The panel's own is fixed, while the parts inside start from
// the priority given to create: the close button is 100 below it, the information view 10000
// below.
constexpr int kPanelPriority = -10000;
// Marks the turn on the content node, so that isFlipping can find it there.
constexpr int kFlipTag = 0x7f11;
constexpr int kCloseOffset = -100;
constexpr int kScrollOffset = -10000;
// Three above the lowest int, so the result popup is served ahead of the panel's own -10000.
constexpr int kExchangePopupPriority = -2147483645;
constexpr const char* kTitleFont = "TrebuchetMS-Bold";
constexpr gx::gxColor3B kHeadingColour{252, 208, 35};
constexpr gx::gxColor3B kPaleColour{231, 195, 132};
constexpr gx::gxColor3B kGreyColour{132, 132, 132};
constexpr gx::gxColor3B kWhiteColour{255, 255, 255};
constexpr gx::gxColor3B kRankReachedColour{184, 252, 2};
constexpr float kTintSeconds = 0.5f;
constexpr float kLineFontSize = 22.0f;
// The two offsets cancel: the content sits 30 below the panel's origin and the frame 30 above the
// content's, which centres the frame on the panel's origin. In content space the frame spans x
// -137.5 to 137.5 and y -192.5 to 252.5.
const GxPoint kBackgroundAt(0.0f, 30.0f);
const GxPoint kContentAt(0.0f, -30.0f);
// Indexed from the end of the general's lines: the last line takes entry 0. Lines past the ninth
// get an empty rank.
constexpr const char* kRanks[] = {"一品：", "二品：", "三品：", "四品：", "五品：",
                                  "六品：", "七品：", "八品：", "九品："};
constexpr int kRankCount = sizeof(kRanks) / sizeof(kRanks[0]);

const char* sectionTitle(int section) {
    switch (section) {
        case TrainLeftSectionView::kEquip:
            return "武将装备";
        case TrainLeftSectionView::kExchange:
            return "合成装备";
        case TrainLeftSectionView::kPromote:
            return "武将升官";
        case TrainLeftSectionView::kBreak:
            return "星级提升";
        case TrainLeftSectionView::kTrain:
            return "武将训练";
        default:
            return "";
    }
}

// The anchor picks the edge that is pinned: 1 pins the right edge, so the picture extends leftward
// from the position, and 0 pins the left. Callers must check for null.
gx::GxSprite* ornament(const char* picture, float anchorX, const GxPoint& position) {
    gx::GxSprite* sprite = gx::GxSprite::create(picture);
    if (sprite) {
        sprite->setAnchorPoint(GxPoint(anchorX, 0.5f));
        sprite->setPosition(position);
    }
    return sprite;
}

// A label tinting for ever between two colours, half a second each way.
void tintForEver(gx::GxLabelTTF* label, const gx::gxColor3B& from, const gx::gxColor3B& to) {
    // Starting at from makes the first round like the later ones, with no jump where the loop
    // begins again.
    label->setColor(from);
    label->runAction(gx::GxRepeatForever::create(
        gx::GxSequence::createWithTwoActions(gx::GxTintTo::create(kTintSeconds, to.r, to.g, to.b),
                                             gx::GxTintTo::create(kTintSeconds, from.r, from.g, from.b))));
}

// A height of 0 lets the label wrap at the width and grow as tall as its text. With the anchor at
// the lower left, labels can be stacked upward by adding up their heights.
gx::GxLabelTTF* wrappedLabel(const std::string& text, float width, const gx::gxColor3B& colour) {
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), CommonUtils::kDialogFont, kLineFontSize,
                                                   GxSize(width, 0.0f), gx::kGxTextAlignmentLeft);
    label->setAnchorPoint(GxPoint(0.0f, 0.0f));
    label->setColor(colour);
    return label;
}

}  // namespace

TrainLeftSectionView* TrainLeftSectionView::create(int generalId, int touchPriority) {
    auto* view = new TrainLeftSectionView();
    return gx::gxAutoreleaseIfInit(view, view->init(generalId, touchPriority));
}

bool TrainLeftSectionView::init(int generalId, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_generalId = generalId;
    m_touchPriority = touchPriority;
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(kPanelPriority);
    setTouchEnabled(true);
    setAnchorPoint(GxPoint(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);

    m_content = gx::GxNode::create();
    m_content->setPosition(kContentAt);
    addChild(m_content);

    // Loaded only for its size, from which the nine-slice keeps borders of 37.5 on every side and
    // stretches the rest. If it is not found, the panel's size stands in.
    gx::GxSprite* picture = gx::GxSprite::create("wu_jiang_xin_zhong_bei_1.png");
    const GxSize image = picture ? picture->getContentSize() : GxSize(kWidth, kHeight);
    gx::extension::GxScale9Sprite* background = gx::extension::GxScale9Sprite::create(
        "wu_jiang_xin_zhong_bei_1.png", gx::GxRect(0.0f, 0.0f, image.width, image.height),
        gx::GxRect(37.5f, 37.5f, image.width - 75.0f, image.height - 75.0f));
    if (background) {
        background->setContentSize(GxSize(kWidth, kHeight));
        background->setPosition(kBackgroundAt);
        m_background = background;
    }
    setContentSize(GxSize(kWidth, kHeight));

    // The title and ornaments are reached through plain pointers, which stay good because m_header
    // holds their parent even while rebuild has it out of the content.
    gx::GxNode* header = gx::GxNode::create();
    header->setPosition(GxPoint(0.0f, 220.0f));
    m_title = gx::GxLabelTTF::create("", kTitleFont, 27.0f);
    m_title->setColor(kHeadingColour);
    header->addChild(m_title);
    m_leftOrnament = ornament("wu_jiang_xin_xiao_hua_wen.png", 1.0f, GxPoint(-55.0f, 0.0f));
    m_rightOrnament = ornament("wu_jiang_xin_xiao_hua_wen_1.png", 0.0f, GxPoint(55.0f, 0.0f));
    for (gx::GxSprite* side : {m_leftOrnament, m_rightOrnament}) {
        if (side) {
            header->addChild(side);
        }
    }
    m_header = header;

    CommonControls::ButtonNormal* close = CommonControls::ButtonNormal::create(
        "", nullptr, 57.0f, 57.0f, 0, m_touchPriority + kCloseOffset, 25);
    if (close) {
        close->setPosition(GxPoint(126.0f, 243.0f));
        if (gx::GxSprite* cross = gx::GxSprite::create("wu_jiang_xin_guan_bi_an.png")) {
            close->addChild(cross, 1);
        }
        m_closeButton = close;
    }
    // This comes last because rebuild uses the content, header and title made above. m_flipEnabled
    // is still false, so the card is built at once, and as the card needs no record, a general
    // without one gets past showSection's check.
    showSection(kCard, "");
    return true;
}

// Only init fills the reference, and with a ButtonNormal, so the cast holds. Null when the button
// could not be made.
CommonControls::ButtonNormal* TrainLeftSectionView::getCloseButton() const {
    return static_cast<CommonControls::ButtonNormal*>(m_closeButton.get());
}

// Line k stands for rank k + 1, and grade g reaches rank 10 - g and the higher numbers. At grade 7
// that is k 2 and up (2 + 1 >= 3), so the last two lines stay grey; from grade 9 on every line is
// reached.
bool TrainLeftSectionView::isGradeLineReached(int grade, int k) {
    return grade >= 10 || k + 1 >= 10 - grade;
}

// A refused request leaves section, argument and content as they were. Some callers pass
// m_argument itself to stay on the same slot, so the assignment below may be to itself, which a
// string allows.
void TrainLeftSectionView::showSection(int section, const std::string& argument) {
    if (section < kCard || section > kInformation) {
        gx::GxLog("TrainLeftSectionView: no section %d", section);
        return;
    }
    if (section != kCard && !GeneralInfoManager::getInstance()->getInfo(m_generalId)) {
        gx::GxLog("TrainLeftSectionView: general %d has no record for section %d", m_generalId, section);
        return;
    }
    // Stored before the turn starts, so getSection answers the new section while the old content
    // still shows, and rebuild, run in the middle of the turn, reads what was stored last.
    m_section = section;
    m_argument = argument;
    if (m_flipEnabled) {
        // A flip under way gives way: its rebuild would show what this one replaces.
        m_content->stopAllActions();
        auto* steps = gx::GxArray::create();
        // The first half takes the content from 0 to 90 degrees, edge-on, where the swap is not
        // seen; the second goes on from 90.
        steps->addObject(gx::GxNewOrbitCamera::create(kFlipSeconds, 0.0f, 90.0f, 0.0f, 0.0f));
        steps->addObject(gx::GxCallFunc::create(this, gx::gxSelector(&TrainLeftSectionView::rebuild)));
        steps->addObject(gx::GxNewOrbitCamera::create(kFlipSeconds, 90.0f, 90.0f, 0.0f, 0.0f));
        gx::GxAction* flip = gx::GxSequence::create(steps);
        flip->setTag(kFlipTag);
        m_content->runAction(flip);
    } else {
        rebuild();
    }
    // Clearing m_flipEnabled skips the turn for one change only: the next accepted one turns
    // again.
    m_flipEnabled = true;
}

bool TrainLeftSectionView::isFlipping() const {
    return m_content->getActionManager()->getActionByTag(kFlipTag, m_content) != nullptr;
}

// Text with no leading number gives 0, the first slot. The range is not checked here: each caller
// compares the slot with the record's equipment before indexing.
int TrainLeftSectionView::argumentSlot() const {
    return std::atoi(m_argument.c_str());
}

// This can run from an action on m_content, so it empties that node and leaves the node itself in
// place. The z-orders put the background at -1 behind the section, and the header at 99 and close
// button at 100 in front of it.
void TrainLeftSectionView::rebuild() {
    m_content->removeAllChildrenWithCleanup(true);
    m_sectionNode = nullptr;
    m_informationView = nullptr;
    if (m_background) {
        m_content->addChild(static_cast<gx::GxNode*>(m_background.get()), -1);
    }
    if (CommonControls::ButtonNormal* close = getCloseButton()) {
        m_content->addChild(close, 100);
        // The action holds this panel: it is given only on stage, where leaving takes it back.
        if (isRunning()) {
            close->setClickAction(
                gx::GxCallFunc::create(this, gx::gxSelector(&TrainLeftSectionView::onClose)));
        }
    }
    m_content->addChild(static_cast<gx::GxNode*>(m_header.get()), 99);

    // The ornaments flank a title, so the card, which has none, and the information view, which
    // brings its own headings, go without.
    const bool framed = m_section != kCard && m_section != kInformation;
    if (m_section != kInformation) {
        m_title->setString(sectionTitle(m_section));
    }
    m_title->setVisible(m_section != kInformation);
    for (gx::GxSprite* side : {m_leftOrnament, m_rightOrnament}) {
        if (side) {
            side->setVisible(framed);
        }
    }
    if (CommonControls::ButtonNormal* close = getCloseButton()) {
        close->setVisible(m_section != kCard);
    }
    // Null for an exchange slot that does not exist or a dialog that could not be made. The panel
    // then shows without a section, and onEnter tries again the next time it comes on stage.
    m_sectionNode = makeSectionContent();
    if (m_sectionNode) {
        m_content->addChild(m_sectionNode);
    }
    // Sent at the end of every rebuild, so with a turn the buttons change at its middle, together
    // with the content.
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(
        m_section == kCard ? "TrainButtonUnHalfHighLight" : "TrainButtonHalfHighLight");
}

// The record is fetched anew because a turn, or a return to the stage, puts this later than
// showSection's check. The cases that index the equipment therefore test it for null again.
gx::GxNode* TrainLeftSectionView::makeSectionContent() {
    GeneralInfo* info = GeneralInfoManager::getInstance()->getInfo(m_generalId);
    gx::GxNode* node = nullptr;
    switch (m_section) {
        case kCard:
            node = CDMainLayer::create(m_generalId);
            if (node) {
                node->setPosition(GxPoint(0.0f, 60.0f));
            }
            return node;
        case kEquip: {
            // The slot and its flag are kept for onEquipNext, which the dialog calls later. A slot
            // outside the equipment counts as not exchangeable.
            m_equipSlot = argumentSlot();
            const bool inGrade =
                info && m_equipSlot >= 0 && m_equipSlot < static_cast<int>(info->equips.size());
            m_slotExchangeable = inGrade && info->equips[m_equipSlot].exchangeable;
            return CDEquipLayer::create(
                m_generalId, m_equipSlot, m_touchPriority,
                gx::GxCallFunc::create(this, gx::gxSelector(&TrainLeftSectionView::onEquipNext)));
        }
        case kExchange: {
            const int slot = argumentSlot();
            if (!info || slot < 0 || slot >= static_cast<int>(info->equips.size())) {
                gx::GxLog("TrainLeftSectionView: general %d has no slot %d to exchange", m_generalId, slot);
                return nullptr;
            }
            // Remembered for the result popup, which is made once the exchange has gone through.
            m_exchangeItemId = info->equips[slot].itemId;
            return CDExchangeLayer::create(m_exchangeItemId, m_touchPriority);
        }
        case kPromote:
            return CDGradeLayer::create(m_generalId, m_touchPriority);
        case kBreak:
            return CDBreakLayer::create(m_generalId, m_touchPriority);
        case kTrain:
            return CDTrainLayer::create(m_generalId, m_touchPriority);
        default:
            return makeInformationView();
    }
}

void TrainLeftSectionView::addHeading(gx::GxNode* parent, const char* text, float size,
                                      const GxPoint& position, float ornamentY, float leftX, float rightX) {
    gx::GxLabelTTF* heading = gx::GxLabelTTF::create(text, kTitleFont, size);
    heading->setColor(kHeadingColour);
    heading->setPosition(position);
    parent->addChild(heading);
    if (gx::GxSprite* left = ornament("wu_jiang_xin_xiao_hua_wen.png", 1.0f, GxPoint(leftX, ornamentY))) {
        parent->addChild(left);
    }
    if (gx::GxSprite* right = ornament("wu_jiang_xin_xiao_hua_wen_1.png", 0.0f, GxPoint(rightX, ornamentY))) {
        parent->addChild(right);
    }
}

// Stacks from the bottom up, with y the height used so far, since the height of wrapped text is
// known only once its label exists. Read from the top, the order is skill heading, title, troops,
// then grade lines. Null for a general without a record.
gx::GxNode* TrainLeftSectionView::makeInformationView() {
    const GeneralInfo* info = GeneralInfoManager::getInstance()->getInfo(m_generalId);
    if (!info) {
        return nullptr;
    }
    const float width = getContentSize().width;
    const float height = getContentSize().height;
    gx::extension::GxScrollView* view = gx::extension::GxScrollView::create(GxSize(width, height - 20.0f));
    view->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    view->setTouchPriority(m_touchPriority + kScrollOffset);
    // The view starts at y -182.5, 10 above the frame's lower edge. At its final height of 410 it
    // ends at 227.5, 25 below the upper edge.
    view->setPosition(GxPoint(-width / 2.0f, -height / 2.0f + 40.0f));
    gx::GxNode* lines = view->getContainer();

    // Bottom-up: the last line first.
    float y = 0.0f;
    const int count = static_cast<int>(info->introLines.size());
    for (int k = 0; k < count; ++k) {
        const GeneralIntroLine& line = info->introLines[count - 1 - k];
        const bool reached = isGradeLineReached(info->grade, k);
        gx::GxLabelTTF* text = wrappedLabel(line.text, width - 80.0f, reached ? kPaleColour : kGreyColour);
        gx::GxLabelTTF* rank = wrappedLabel(k < kRankCount ? kRanks[k] : "", width - 20.0f,
                                            reached ? kRankReachedColour : kGreyColour);
        const float textHeight = text->getContentSize().height;
        text->setPosition(GxPoint(70.0f, y));
        // Lines up the tops of the two labels when the text wraps: with a text 52 high and a rank
        // 26 high, the rank sits at y + 26, beside the first line.
        rank->setPosition(GxPoint(10.0f, y + textHeight - rank->getContentSize().height));
        if (line.highlighted) {
            if (reached) {
                tintForEver(text, kHeadingColour, kPaleColour);
            } else {
                tintForEver(text, kWhiteColour, kGreyColour);
            }
        }
        lines->addChild(text);
        lines->addChild(rank);
        y += textHeight + 5.0f;
    }
    const float smallHeading = 25.0f;
    addHeading(lines, "官位加成", smallHeading, GxPoint(87.0f, y), y + 7.0f, 10.0f, 195.0f);
    // addHeading does not answer its label, so this one is made just to measure the height that
    // spaces the later blocks. It is never added to a parent.
    gx::GxLabelTTF* probe = gx::GxLabelTTF::create("官位加成", kTitleFont, smallHeading);
    const float headingHeight = probe->getContentSize().height;

    y += headingHeight + 60.0f;
    const int troops = static_cast<int>(info->troops.size());
    for (int i = 0; i < troops; ++i) {
        const int troopId = info->troops[troops - 1 - i].troopId;
        CItemAvatar* avatar = CItemAvatar::create(troopId, -1, true, false, CItemAvatar::kDefaultPriority);
        if (!avatar) {
            continue;
        }
        avatar->setItemRecord(m_generalId);
        // The place follows from i, so an avatar that could not be made leaves a gap. The list is
        // read from its end: of three troops the third stands at x 60, the second at 140 and the
        // first at 220.
        avatar->setPosition(GxPoint(60.0f + 80.0f * static_cast<float>(i), y));
        avatar->setScale(0.8f);
        avatar->setAnchorPoint(GxPoint(0.0f, 0.0f));
        const CTroop* troop = TroopTable::getInstance()->find(troopId);
        // A troop the table does not know takes the badge of type 0.
        const std::string badgeName =
            "xin_zhan_dou_hua_se_" + intToString(troop ? troop->getType3() : 0) + ".png";
        if (gx::GxSprite* badge = gx::GxSprite::create(badgeName.c_str())) {
            badge->setPosition(GxPoint(-21.0f, -21.0f));
            badge->setScale(1.3f);
            avatar->addChild(badge);
        }
        lines->addChild(avatar);
    }
    addHeading(lines, "下属部队", smallHeading, GxPoint(87.0f, y + 50.0f), y + 57.0f, 10.0f, 195.0f);

    gx::GxLabelTTF* title = wrappedLabel(info->title, width - 20.0f, kPaleColour);
    // With the lines ending at y 200 and a heading 30 high, the avatars sit at 290, their heading
    // at 340 and the title at 385. A title 26 high then puts the skill heading at 436 and makes
    // the content 446 high.
    const float titleY = y + 50.0f + headingHeight + 15.0f;
    title->setPosition(GxPoint(10.0f, titleY));
    lines->addChild(title);
    const float titleHeight = title->getContentSize().height;

    gx::GxNode* skill = gx::GxNode::create();
    addHeading(skill, "武将技能", 27.0f, GxPoint(0.0f, 0.0f), 0.0f, -55.0f, 55.0f);
    skill->setPosition(GxPoint(width / 2.0f + 5.0f, titleY + titleHeight + 25.0f));
    lines->addChild(skill);

    view->setContentSize(GxSize(width, titleY + titleHeight + 5.0f + headingHeight));
    view->setViewSize(GxSize(width, height - 35.0f));
    // Asked for after both sizes are set, because the offset depends on them. It lowers a content
    // taller than the view, so that the view opens at the top.
    view->setContentOffset(view->minContainerOffset());
    m_informationView = view;
    return view;
}

void TrainLeftSectionView::onClose() {
    showSection(kCard, "");
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification("TrainButtonUnSelected");
}

void TrainLeftSectionView::onEquipNext() {
    if (m_slotExchangeable) {
        // With the turn on, the dialog calling here stays until the middle of the turn and is not
        // removed inside its own callback.
        showSection(kExchange, m_argument);
        return;
    }
    const GeneralInfo* info = GeneralInfoManager::getInstance()->getInfo(m_generalId);
    if (!info || m_equipSlot < 0 || m_equipSlot >= static_cast<int>(info->equips.size())) {
        return;
    }
    ScreenDoors::openItemSources(info->equips[m_equipSlot].itemId);
}

// The flag makes the lock go back once: if onExit has already returned it, nothing happens here.
// The equipment shown is that of m_returnSlot, not of the exchange section's argument.
void TrainLeftSectionView::onExchangeShown() {
    if (!m_exchangeShowing) {
        return;
    }
    m_exchangeShowing = false;
    showSection(kEquip, intToString(m_returnSlot));
    CommonUtils::unlockTouches();
}

// The record passed in is not used, as the rebuild looks up this panel's general itself. Equipping
// and exchanging refresh the section without a turn; other reasons turn the panel over to the same
// section.
void TrainLeftSectionView::onGeneralInfoChanged(int reason, GeneralInfo*) {
    if (reason == GeneralInfoManager::kReasonEquipped) {
        m_flipEnabled = false;
    } else if (reason == GeneralInfoManager::kReasonExchanged) {
        m_flipEnabled = false;
        // Only an exchange the section shown sent holds a lock this panel gives back.
        if (m_section == kExchange) {
            // Made before showSection below, whose rebuild sets m_exchangeItemId anew. It is added
            // to the panel and not to m_content, so rebuilds leave it alone. If it cannot be made,
            // no popup end will come, and the lock goes back at once.
            CLayerTrainSecExchangeSuccess* popup = CLayerTrainSecExchangeSuccess::create(
                m_exchangeItemId,
                gx::GxCallFunc::create(this, gx::gxSelector(&TrainLeftSectionView::onExchangeShown)),
                kExchangePopupPriority);
            if (popup) {
                popup->setPosition(kContentAt);
                addChild(popup);
                m_exchangeShowing = true;
            } else {
                CommonUtils::unlockTouches();
            }
        }
    }
    showSection(m_section, m_argument);
}

// The base goes first because rebuild asks isRunning before it gives the close button its action.
// On the first entry the section from init is normally there and only that action is missing;
// after an exit the section is gone and is built again.
void TrainLeftSectionView::onEnter() {
    GxLayer::onEnter();
    if (!m_sectionNode) {
        rebuild();
    } else if (CommonControls::ButtonNormal* close = getCloseButton()) {
        close->setClickAction(gx::GxCallFunc::create(this, gx::gxSelector(&TrainLeftSectionView::onClose)));
    }
    if (!m_registered) {
        GeneralInfoManager::getInstance()->addDelegate(this, 0);
        m_registered = true;
    }
}

void TrainLeftSectionView::onEnterTransitionDidFinish() {
    GxLayer::onEnterTransitionDidFinish();
    m_flipEnabled = true;
}

void TrainLeftSectionView::onExit() {
    if (m_registered) {
        GeneralInfoManager::getInstance()->removeDelegate(this, 0);
        m_registered = false;
    }
    // The equipment dialog holds its action, and so this panel, for its life: the section goes with the
    // stage and comes back with it.
    if (m_sectionNode) {
        m_sectionNode->removeFromParentAndCleanup(true);
        m_sectionNode = nullptr;
        m_informationView = nullptr;
    }
    // A popup cut short by the page going never ends: its lock goes back here.
    if (m_exchangeShowing) {
        m_exchangeShowing = false;
        CommonUtils::unlockTouches();
    }
    GxLayer::onExit();
}

// Measured in content space, where the frame is centred on kBackgroundAt. A touch on the very edge
// or outside is not claimed and goes on to the page below.
bool TrainLeftSectionView::touchBegan(gx::GxTouch* touch, gx::GxEvent*) {
    const GxPoint point = m_content->convertTouchToNodeSpace(touch);
    return point.x > kBackgroundAt.x - kWidth / 2.0f && point.x < kBackgroundAt.x + kWidth / 2.0f &&
           point.y > kBackgroundAt.y - kHeight / 2.0f && point.y < kBackgroundAt.y + kHeight / 2.0f;
}
