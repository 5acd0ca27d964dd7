/*
 * Shows the notices in a modal window. init claims touches, copies the notice texts and then
 * builds the window, in that order, because the list is laid out from the copied texts. Everything
 * visible except the dark shade hangs on m_window, whose origin is the centre of the screen, so
 * positions inside it are offsets from that centre. The member pointers to the list and button do
 * not own them; the node tree does.
 */
#include "Classes/pages/CLayerNoticeBoard.h"

#include "Classes/data/NoticeTable.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxScrollView.h"

namespace {

using gx::extension::GxScale9Sprite;

constexpr const char* kFont = CommonUtils::kDialogFont;
constexpr const char* kTitle = "游戏公告";
constexpr const char* kConfirmCaption = "确认";
constexpr gx::gxColor3B kTitleColour{252, 208, 35};
// A notice of this text is an empty line.
constexpr const char* kBlankLine = "空行";
constexpr float kCorner = 22.0f;
constexpr gx::gxColor3B kLineColour{238, 204, 119};

// Makes one copy of the title; buildWindow places two of them to give the text a shadow.
gx::GxLabelTTF* titleLabel(const gx::gxColor3B& colour, const gx::GxPoint& position) {
    gx::GxLabelTTF* label =
        gx::GxLabelTTF::create(kTitle, kFont, 28.0f, gx::GxSize(200.0f, 40.0f), gx::kGxTextAlignmentCenter,
                               gx::kGxVerticalTextAlignmentCenter);
    label->setColor(colour);
    label->setPosition(position);
    return label;
}

}  // namespace

CLayerNoticeBoard* CLayerNoticeBoard::create() {
    auto* board = new CLayerNoticeBoard();
    if (!board->init()) {
        // new leaves one reference, so a failed init must release it here; on success autorelease
        // hands it over, and a caller who wants to keep the board has to add it to a parent or
        // retain it.
        board->release();
        return nullptr;
    }
    board->autorelease();
    return board;
}

bool CLayerNoticeBoard::init() {
    if (!GxLayer::init()) {
        return false;
    }
    setTouchMode(gx::kGxTouchesOneByOne);
    // As a signed int this is -2147483645, and kControlPriority is one lower. Lower values are
    // asked first, so the list and the button get a touch before the board takes it.
    setTouchPriority(kLayerPriority);
    setTouchEnabled(true);
    loadNotices();
    buildWindow();
    return true;
}

bool CLayerNoticeBoard::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // Claiming every touch is what makes the window modal; returning false would let touches on
    // the shade pass to the screen behind.
    return true;
}

void CLayerNoticeBoard::onConfirm(gx::GxObject*, unsigned int) {
    // The parent may hold the last reference, so nothing here may use the board after this call.
    removeFromParentAndCleanup(true);
}

void CLayerNoticeBoard::loadNotices() {
    m_notices.clear();
    NoticeTable* table = NoticeTable::getInstance();
    // The ids must run without a gap: with 1, 2 and 4 in the table, only 1 and 2 are shown. An
    // empty table leaves m_notices empty and the window opens with an empty list.
    for (int id = 1;; ++id) {
        const CNotice* notice = table->find(id);
        if (!notice) {
            break;
        }
        m_notices.push_back(notice->getText());
    }
}

void CLayerNoticeBoard::buildWindow() {
    // Half-transparent black over the whole design area, at order -1 so that it stays behind the
    // window.
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 127}, DESIGN_SIZE.width, DESIGN_SIZE.height),
             -1);

    m_window = gx::GxNode::create();
    m_window->setPosition(DESIGN_CENTER);
    addChild(m_window);

    const gx::GxPoint corner(kCorner, kCorner);
    CommonUtils::addStretched(m_window, "deng_lu_jie_mian_tou_ming.png", corner, gx::GxSize(673.0f, 463.0f),
                              gx::GxPoint(0.0f, -17.5f));
    CommonUtils::addStretched(m_window, "hao_you_lei_bei_fang_1.png", corner, gx::GxSize(609.0f, 289.0f),
                              gx::GxPoint(0.0f, -3.5f));
    CommonUtils::addStretched(m_window, "hao_you_lei_hong_chang.png", corner, gx::GxSize(668.0f, 60.0f),
                              gx::GxPoint(0.0f, 178.0f));
    const std::pair<const char*, float> ornaments[] = {{"hao_you_lei_hua_2.png", -118.0f},
                                                       {"hao_you_lei_hua_1.png", 118.0f}};
    for (const auto& [picture, x] : ornaments) {
        // A missing ornament is skipped, as it is only decoration.
        if (gx::GxSprite* ornament = gx::GxSprite::create(picture)) {
            ornament->setPosition(gx::GxPoint(x, 175.0f));
            m_window->addChild(ornament);
        }
    }
    // The black copy goes in first and sits 2 points lower, so it shows as a shadow under the
    // coloured one.
    m_window->addChild(titleLabel(gx::gxColor3B{0, 0, 0}, gx::GxPoint(0.0f, 176.0f)));
    m_window->addChild(titleLabel(kTitleColour, gx::GxPoint(0.0f, 178.0f)));

    buildNoticeList();

    GxScale9Sprite* normal = GxScale9Sprite::create("deng_lu_jie_mian_que_ren_an.png");
    GxScale9Sprite* pressed = GxScale9Sprite::create("deng_lu_jie_mian_que_ren_an_down.png");
    // Both pictures are needed. If either is missing there is no button, m_confirmButton stays
    // null, and the board has to be closed by other means than a press.
    if (normal && pressed) {
        // The confirm picture is a plain plate: its caption is a label of the title's look.
        gx::GxLabelTTF* caption = gx::GxLabelTTF::create(kConfirmCaption, kFont, 28.0f);
        caption->setColor(kTitleColour);
        gx::extension::GxControlButton* confirm = gx::extension::GxControlButton::create(caption, normal);
        confirm->setBackgroundSpriteForState(pressed, gx::extension::GxControlStateHighlighted);
        confirm->setZoomOnTouchDown(false);
        confirm->setPreferredSize(gx::GxSize(180.0f, 58.0f));
        // Must come before the board's own priority, or the board would claim the touch and the
        // button would never be pressed.
        confirm->setTouchPriority(kControlPriority);
        confirm->setPosition(gx::GxPoint(0.0f, -200.0f));
        confirm->addTargetWithActionForControlEvents(this, gx::gxSelector(&CLayerNoticeBoard::onConfirm),
                                                     gx::extension::GxControlEventTouchUpInside);
        m_window->addChild(confirm);
        m_confirmButton = confirm;
    }
}

// Laid out from the last line up, so the first line ends at the top of the content; a content shorter
// than the view is pushed up by the offset, so its first line still shows at the top.
void CLayerNoticeBoard::buildNoticeList() {
    m_scrollView = gx::extension::GxScrollView::create(gx::GxSize(kListWidth, kListHeight));
    m_scrollView->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    m_scrollView->setTouchPriority(kControlPriority);
    m_scrollView->setPosition(gx::GxPoint(-260.0f, -132.0f));

    gx::GxNode* container = m_scrollView->getContainer();
    // y is the bottom edge of the next label and, after the loop, the height of the whole content.
    // With two notices 30 and 60 high, the last one stands at 0 and the first at 35, and y ends at
    // 35 + 60 + 5 = 100.
    float y = 0.0f;
    for (auto line = m_notices.rbegin(); line != m_notices.rend(); ++line) {
        // Blanks stand in for the marker text, so the label still has something to measure and
        // leaves a gap in the list.
        const std::string text = *line == kBlankLine ? "   " : *line;
        // The width is fixed and the height is 0, which leaves the height to the wrapped text; the
        // real height is read back below.
        gx::GxLabelTTF* label = gx::GxLabelTTF::create(
            text.c_str(), kFont, 25.0f, gx::GxSize(kListWidth, 0.0f), gx::kGxTextAlignmentLeft);
        label->setColor(kLineColour);
        // With the anchor at the lower left corner, y can be used as the label's bottom edge
        // without knowing its height.
        label->setAnchorPoint(gx::GxPointZero);
        label->setPosition(gx::GxPoint(0.0f, y));
        container->addChild(label);
        y += label->getContentSize().height + kLineGap;
    }
    m_scrollView->setContentSize(gx::GxSize(kListWidth, y));
    // Lines the top of the content up with the top of the view: a content 100 high is raised by
    // 260 - 100 = 160, and one 400 high starts at -140, with its later lines below the view. The
    // content size has to be set before this.
    m_scrollView->setContentOffset(gx::GxPoint(0.0f, kListHeight - y), false);
    m_scrollView->setDelegate(this);
    m_window->addChild(m_scrollView, 2);
}
