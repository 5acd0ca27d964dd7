/*
 * Builds the two tab buttons with their titles and keeps which one is current. A touch goes from
 * onTabPressed to press, which may refuse it, and on to select, which repaints both tabs, moves
 * the one shared marker and runs the callback last. Outside code can call select directly: it
 * checks neither the elite lock nor whether the index is already current, so it also serves to
 * announce the current tab again.
 */
#include "Classes/campaign/BattleSelectTabLabel.h"

#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFuncO.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

constexpr const char* kOtherPlate = "jun_tan_bian_hui_an_niu_up.png";
constexpr const char* kCurrentPlate = "jun_tan_bian_huang_an_niu_up.png";
constexpr const char* kTitles[] = {"普通", "精英"};
const gx::GxSize kTabSize(140.0f, 70.0f);
constexpr float kTabSpacing = 153.0f;

// Gives the tab its plate for the normal state and sets the size again after the change, so that
// either picture is shown at 140 by 70.
void setPlate(GxControlButton* tab, const char* picture) {
    tab->setBackgroundSpriteForState(GxScale9Sprite::create(picture), gx::extension::GxControlStateNormal);
    tab->setPreferredSize(kTabSize);
}

}  // namespace

BattleSelectTabLabel* BattleSelectTabLabel::create() {
    auto* label = new BattleSelectTabLabel();
    return gx::gxAutoreleaseIfInit(label, label->init());
}

bool BattleSelectTabLabel::init() {
    if (!GxLayer::init()) {
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        GxControlButton* tab = GxControlButton::create(GxScale9Sprite::create(kOtherPlate));
        if (!tab) {
            return false;
        }
        tab->setBackgroundSpriteForState(GxScale9Sprite::create(kCurrentPlate),
                                         gx::extension::GxControlStateHighlighted);
        tab->setZoomOnTouchDown(false);
        tab->setPreferredSize(kTabSize);
        tab->setTag(i);
        // Tab 0 stands at x 0 and tab 1 at 153, which leaves 13 units between plates 140 wide.
        tab->setPosition(gx::GxPoint(i * kTabSpacing, 0.0f));
        tab->addTargetWithActionForControlEvents(this, gx::gxSelector(&BattleSelectTabLabel::onTabPressed),
                                                 gx::extension::GxControlEventTouchUpInside);
        addChild(tab);
        m_tabs[i] = tab;
        gx::GxLabelTTF* title = gx::GxLabelTTF::create(kTitles[i], "Arial-BoldMT", 24.0f);
        title->setPosition(gx::GxPoint(kTabSize.width / 2, kTabSize.height / 2));
        tab->addChild(title, 10);
        m_labels[i] = title;
    }
    m_marker = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame("xuan_guan_an_niu_dian.png"));
    // Needs the tabs, titles and marker made above. No callback is set yet, so this first
    // selection is told to no one.
    select(0);
    return true;
}

void BattleSelectTabLabel::onExit() {
    m_callback = nullptr;
    GxLayer::onExit();
}

void BattleSelectTabLabel::cleanup() {
    m_callback = nullptr;
    GxLayer::cleanup();
}

void BattleSelectTabLabel::setCallback(gx::GxCallFuncO* callback) {
    m_callback = callback;
}

void BattleSelectTabLabel::setTabsTouchPriority(int priority) {
    for (GxControlButton* tab : m_tabs) {
        tab->setTouchPriority(priority);
    }
}

void BattleSelectTabLabel::onTabPressed(gx::GxObject* sender, unsigned int) {
    if (auto* tab = dynamic_cast<GxControlButton*>(sender)) {
        press(tab->getTag() == 0 ? 0 : 1);
    }
}

void BattleSelectTabLabel::press(int index) {
    // The guide is told of each press, even one that is refused below or asks for the current tab.
    GameGuideManager::getInstance()->trigger("select");
    if (index == 1 && !m_eliteUnlocked) {
        WindowManager::getInstance()->showToast(kEliteLocked);
        return;
    }
    if (index != m_currentIndex) {
        select(index);
    }
}

void BattleSelectTabLabel::select(int index) {
    if (index != 0 && index != 1) {
        return;
    }
    m_currentIndex = index;
    GxControlButton* current = m_tabs[index];
    // The marker's parent may hold the last reference to it, so this one keeps it alive between
    // removeFromParent and addChild.
    const gx::GxRetainRef keepMarker(m_marker);
    m_marker->removeFromParent();
    m_marker->setPosition(gx::GxPoint(kTabSize.width / 2, kTabSize.height / 2));
    current->addChild(m_marker, 100);
    for (int i = 0; i < 2; ++i) {
        m_labels[i]->setColor(i == index ? kCurrentColour : kOtherColour);
        setPlate(m_tabs[i], i == index ? kCurrentPlate : kOtherPlate);
    }
    if (auto* callback = static_cast<gx::GxCallFuncO*>(m_callback.get())) {
        // The callback may drop the label's hold on itself.
        const gx::GxRetainRef keep(callback);
        // By now m_currentIndex and both tabs show the new state, so the callback can read them.
        callback->setObject(gx::GxInteger::create(index));
        callback->execute();
    }
}
