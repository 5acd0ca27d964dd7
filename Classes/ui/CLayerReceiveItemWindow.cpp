/*
 * Lists received rewards in a modal window and runs an optional action when the player confirms.
 * Init parses the reward text into code and amount pairs and drops those it cannot show; the
 * layout then draws a row for each pair, with a currency icon or an item avatar depending on the
 * code. The touch delegate is registered on entering and removed on leaving. The action is held
 * from init until the window exits or is destroyed, and OK executes it before popping the window.
 */
#include "Classes/ui/CLayerReceiveItemWindow.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/CItem.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/PopupPanel.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

// The currencies' codes and their icons; any other code is an item id.
const char* currencyIcon(int code) {
    switch (code) {
        case 10:
            return "zhu_jie_mian_tong_zi.png";
        case 20:
            return "zhan_dou_shen_jin_yan.png";
        case 30:
            return "zhu_jie_mian_bao_zi.png";
        case 80:
            return "zhu_jie_mian_yun_zuan_shi.png";
        default:
            // Null means "not a currency": init then asks the item table, and addRow draws an
            // avatar instead of an icon.
            return nullptr;
    }
}

}  // namespace

gx::GxLayer* CLayerReceiveItemWindow::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerReceiveItemWindow();
    return gx::gxAutoreleaseIfInit(window, window->initWithArgs(args, touchPriority));
}

CLayerReceiveItemWindow::~CLayerReceiveItemWindow() {
    gx::gxReleaseNull(m_okAction);
}

// args is an array of [0] the title and [1] the reward list, both GxString and required, and [2]
// an optional GxCallFunc. Without the first two the factory gives null.
bool CLayerReceiveItemWindow::initWithArgs(gx::GxObject* args, int touchPriority) {
    auto* array = dynamic_cast<gx::GxArray*>(args);
    auto* title = array ? CommonUtils::argumentAt<gx::GxString>(array, 0) : nullptr;
    auto* list = array ? CommonUtils::argumentAt<gx::GxString>(array, 1) : nullptr;
    if (!title || !list || !GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_title = title->getCString();
    // "10,500#20,30#7" gives the entries (10, 500) and (20, 30); the last field has no amount and
    // is dropped. Numbers after the second in a field are ignored.
    for (const std::string& field : splitString(list->getCString(), "#")) {
        const std::vector<int> numbers = splitToInts(field, ",");
        // An entry needs its code and its amount; an item must be one the table knows.
        if (numbers.size() < 2 ||
            (!currencyIcon(numbers[0]) && !ItemTable::getInstance()->find(numbers[0]))) {
            continue;
        }
        // Rows are numbered by place in m_entries, so a dropped field leaves no gap.
        m_entries.emplace_back(numbers[0], numbers[1]);
    }
    // Retained, because the argument array may be gone when OK is tapped.
    gx::gxAssignRetained(m_okAction, CommonUtils::argumentAt<gx::GxCallFunc>(array, 2));
    buildLayout();
    return true;
}

void CLayerReceiveItemWindow::buildLayout() {
    // From two entries on, the frame grows from 255 to 285 and the inner panel from 78 to 108,
    // while the title rises by half of that, from 88 to 103.
    const bool many = m_entries.size() > 1;
    const float extra = many ? 30.0f : 0.0f;
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 204}, 960.0f, 640.0f), -2);
    m_contentRoot = gx::GxNode::create();
    // The middle of the 960 x 640 dimming: the children are placed relative to it, and the scaling
    // at the end swells the window about this point.
    m_contentRoot->setPosition(gx::GxPoint(480.0f, 320.0f));
    addChild(m_contentRoot, 0);

    m_contentRoot->addChild(
        PopupPanel::insetFrame("hao_you_lei_bei_fang.png", 25.0f, gx::GxSize(535.0f, 255.0f + extra)));
    gx::extension::GxScale9Sprite* panel =
        PopupPanel::insetFrame("hao_you_lei_bei_fang_1.png", 20.0f, gx::GxSize(468.0f, 78.0f + extra));
    panel->setPosition(gx::GxPoint(0.0f, 14.0f));
    m_contentRoot->addChild(panel);

    const float titleY = 88.0f + extra / 2;
    gx::GxLabelTTF* title = gx::GxLabelTTF::create(m_title.c_str(), CommonUtils::kDialogFont, 26.0f,
                                                   gx::GxSize(0.0f, 40.0f), gx::kGxTextAlignmentCenter);
    title->setColor(gx::gxColor3B{252, 208, 35});
    title->setPosition(gx::GxPoint(0.0f, titleY));
    m_contentRoot->addChild(title);
    // The title's width depends on its text, so the ornaments are placed from the measured label:
    // a width of 200 puts them at -155 and 155.
    const float half = title->getContentSize().width / 2;
    gx::GxSprite* left = gx::GxSprite::create("wu_jiang_xin_xiao_hua_wen.png");
    left->setPosition(gx::GxPoint(-half - 55.0f, titleY));
    m_contentRoot->addChild(left);
    gx::GxSprite* right = gx::GxSprite::create("wu_jiang_xin_xiao_hua_wen_1.png");
    right->setPosition(gx::GxPoint(half + 55.0f, titleY));
    m_contentRoot->addChild(right);

    for (size_t row = 0; row < m_entries.size(); ++row) {
        addRow(m_entries[row], static_cast<int>(row), many);
    }

    // The dispatcher serves lower priorities first, so 100 below the window's own lets the button
    // have a touch before the layer claims it.
    CommonControls::ButtonNormal* ok = CommonControls::ButtonNormal::create(
        "确定", gx::GxCallFunc::create(this, gx::gxSelector(&CLayerReceiveItemWindow::onOk)), 172.0f, 62.0f,
        0, m_touchPriority - 100, 25);
    ok->setPosition(gx::GxPoint(0.0f, many ? -87.0f : -75.0f));
    m_contentRoot->addChild(ok);

    // A bounce of 0.24 s in all; the last step has to end at 1.0, or the window would stay at
    // another size.
    m_contentRoot->runAction(gx::makeSequence(gx::GxScaleTo::create(0.12f, 1.1f),
                                              gx::GxScaleTo::create(0.08f, 0.95f),
                                              gx::GxScaleTo::create(0.04f, 1.0f)));
}

// The row's icon, a 20-point gap and its label together are centred on x 0.
void CLayerReceiveItemWindow::addRow(const Entry& entry, int row, bool many) {
    // Label, icon and avatar step down by 43, 48 and 50 a row. With several entries, row 0 has
    // them at 36, 38 and 18 and row 1 at -7, -10 and -32; a single entry uses 14, 16 and -4.
    const int raise = many ? 22 : 0;
    const float labelY = static_cast<float>(14 + raise - 43 * row);
    const float iconY = static_cast<float>(16 + raise - 48 * row);
    const float avatarY = static_cast<float>(-4 + raise - 50 * row);
    const char* icon = currencyIcon(entry.first);
    // Looked up only for codes that are not currencies, so a currency row reads "x 500" while an
    // item row has the name in front.
    const CItem* item = icon ? nullptr : ItemTable::getInstance()->find(entry.first);

    std::string text = "x " + intToString(entry.second);
    if (item) {
        text = item->getName() + "  " + text;
    }
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(text.c_str(), "FZXiYuan-M01S", 25.0f,
                                                   gx::GxSize(0.0f, 30.0f), gx::kGxTextAlignmentLeft);
    label->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
    label->setColor(gx::gxColor3B{165, 121, 70});
    m_contentRoot->addChild(label);
    const float labelWidth = label->getContentSize().width;
    const int width = static_cast<int>(labelWidth + 20.0f);

    int whole = 0;
    if (icon) {
        gx::GxSprite* picture = gx::GxSprite::create(icon);
        const float iconWidth = picture->getContentSize().width;
        // With a label 80 wide and an icon 40 wide, width is 100 and whole 140. The icon's centre
        // is at 20 - 70 = -50, so it covers -70 to -30, and the label runs from -10 to 70.
        whole = static_cast<int>(static_cast<float>(width) + iconWidth);
        picture->setPosition(gx::GxPoint(iconWidth / 2 - static_cast<float>(whole / 2), iconY));
        m_contentRoot->addChild(picture);
    } else {
        CItemAvatar* avatar =
            CItemAvatar::create(entry.first, -1, false, false, CItemAvatar::kDefaultPriority);
        avatar->setAnchorPoint(gx::GxPoint(0.0f, 0.5f));
        avatar->setScale(0.5f);
        // The avatar counts as 40 points of the row, whatever its real size. For a label 80 wide,
        // x is 10 + (-40 - 100) / 2 = -60, and the label again starts at -10.
        avatar->setPosition(gx::GxPoint(static_cast<float>(10 + (-40 - width) / 2), avatarY));
        m_contentRoot->addChild(avatar);
        label->setColor(gx::gxColor3B{255, 255, 255});
        whole = width + 40;
    }
    // Set last, because whole comes from the branch taken above. The label is anchored at its left
    // edge, so this puts its right edge at half the row's width.
    label->setPosition(gx::GxPoint(static_cast<float>(whole / 2) - labelWidth, labelY));
}

void CLayerReceiveItemWindow::onOk() {
    // Held: popping lets the window, and with it the action, go.
    gx::GxRetainRef self(this);
    if (m_okAction) {
        // If the action takes this window off the stage, onExit releases m_okAction while execute
        // is still running; this reference outlasts the call.
        gx::GxRetainRef action(m_okAction);
        m_okAction->execute();
    }
    WindowManager::getInstance()->popWindow(nullptr);
}

void CLayerReceiveItemWindow::onEnter() {
    GxLayer::onEnter();
    // The true makes the dispatcher swallow claimed touches, so delegates of later priority do not
    // get them.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    m_registered = true;
}

void CLayerReceiveItemWindow::onExit() {
    // Sets the pointer to null as well, so the destructor's release finds nothing left to do.
    gx::gxReleaseNull(m_okAction);
    // Removes only what onEnter added; left registered, the window would go on being offered
    // touches after leaving the stage.
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    GxLayer::onExit();
}

bool CLayerReceiveItemWindow::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // Claiming the touch is what brings the swallowing into effect; with false it would pass on to
    // what lies below.
    return true;
}

void CLayerReceiveItemWindow::touchMoved(gx::GxTouch*, gx::GxEvent*) {}

void CLayerReceiveItemWindow::touchEnded(gx::GxTouch*, gx::GxEvent*) {}
