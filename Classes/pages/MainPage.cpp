/*
 * Builds a sideways scrolling town and turns taps on its halls into windows. init creates the
 * strips, then the scroll view, then calls initWithUI for the halls, the bubbles and the fixed top
 * layer. After that control arrives from outside: the scroll view moves the strips through
 * scrollViewDidScroll, a button's release goes through onBuildingTouchEnded to openBuilding, and
 * the reminders, the notification centre and the mail timer call their own handlers. The bubbles
 * keep themselves going, as showRandomNpcBubble books the next wait through scheduleNpcBubble.
 * onExit drops the timer, the observer and the listener.
 */
#include "Classes/pages/MainPage.h"

#include <cmath>
#include <string>

#include "Classes/base/GameRandom.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/SystemOpenTable.h"
#include "Classes/pages/GameTips.h"
#include "Classes/pages/MMBGameEvent.h"
#include "Classes/pages/MMBRecharge.h"
#include "Classes/pages/MMBRegistration.h"
#include "Classes/pages/RotationButton.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CMailboxs.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/FeatureGate.h"
#include "Classes/ui/SKAnimationSprite.h"
#include "Classes/ui/UserInfoPanelAvatar.h"
#include "Classes/ui/UserInfoPanelEnergy.h"
#include "Classes/ui/UserInfoPanelMoney.h"
#include "Classes/ui/UserInfoPanelRMB.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/input/GxTouch.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/scrollview/GxScrollView.h"

using gx::GxPoint;
using gx::GxSize;

namespace {

constexpr const char* kContentOffsetNotice = "MainPageContentOffset";
constexpr float kMailPollSeconds = 10.0f;
constexpr float kBubbleSeconds = 3.0f;
constexpr int kBubbleWaitShortest = 8;
constexpr int kBubbleWaitLongest = 10;
constexpr int kBubbleZ = 100;
// The side the town's units are made with: they stand on no side of a battle.
constexpr int kTownSide = 9999;

struct Strip {
    const char* picture;
    // The layer's declared width, not the picture's, sets how far the strip travels in
    // scrollViewDidScroll.
    GxSize size;
    float y;
};
constexpr Strip kFarStrip{"zhu_xin_jie_ming_bei_10.png", GxSize(1410.0f, 258.0f), 382.0f};
constexpr Strip kMiddleStrip{"zhu_xin_jie_ming_bei_7.png", GxSize(1910.0f, 263.0f), 275.0f};

struct Picture {
    const char* name;
    GxPoint at;
};
// Positions are in the street's own coordinates, so the names scroll with it. There are six names
// for five halls: the first, at x 1797, has no row in kPlaces and thus no button.
constexpr Picture kBuildingNames[] = {
    {"zhu_xin_jie_ming_dai_jian.png", GxPoint(1797.0f, 142.0f)},
    {"zhu_xin_jie_ming_chu_zheng_txt.png", GxPoint(30.0f, 303.0f)},
    {"zhu_xin_jie_ming_jiu_guan_txt.png", GxPoint(377.0f, 303.0f)},
    {"zhu_xin_jie_ming_jun_xie_ku_txt.png", GxPoint(724.0f, 303.0f)},
    {"zhu_xin_jie_ming_zhui_ji_zhan_txt.png", GxPoint(1021.0f, 303.0f)},
    {"zhu_xin_jie_ming_ming_jiang_shi_lian_txt.png", GxPoint(1388.0f, 293.5f)},
};
constexpr Picture kRedDot{"zhu_jie_mian_hong_dian.png", GxPoint(391.5f, 353.0f)};
// The bound is fixed by kBubbleCount: a longer list does not compile, while a shorter one does and
// leaves null names for initWithUI to load.
constexpr Picture kBubbles[MainPage::kBubbleCount] = {
    {"zhu_jie_mian_NPC_txt_01.png", GxPoint(358.5f, 305.5f)},
    {"zhu_jie_mian_NPC_txt_02.png", GxPoint(681.5f, 320.5f)},
    {"zhu_jie_mian_NPC_txt_03.png", GxPoint(1013.5f, 336.5f)},
    {"zhu_jie_mian_NPC_txt_04.png", GxPoint(1357.5f, 326.5f)},
    {"zhu_jie_mian_NPC_txt_05.png", GxPoint(1731.5f, 327.5f)},
};

gx::GxLayer* makeStrip(const Strip& strip) {
    gx::GxLayer* layer = gx::GxLayer::create();
    layer->setContentSize(strip.size);
    layer->setPosition(GxPoint(0.0f, strip.y));
    gx::GxSprite* picture = gx::GxSprite::create(strip.picture);
    picture->setAnchorPoint(gx::GxPointZero);
    layer->addChild(picture);
    return layer;
}

void addPicture(gx::GxNode* parent, const Picture& picture, int z = 0) {
    gx::GxSprite* sprite = gx::GxSprite::create(picture.name);
    sprite->setPosition(picture.at);
    parent->addChild(sprite, z);
}

}  // namespace

gx::GxLayer* MainPage::create(gx::GxObject*, int) {
    auto* page = new MainPage();
    return gx::gxAutoreleaseIfInit(page, page->init());
}

MainPage::MainPage() = default;

MainPage::~MainPage() {
    // Null when init gave up early. Otherwise the pointer still holds here, because the base class
    // lets its children go only after this body has run.
    if (m_scrollView) {
        m_scrollView->setDelegate(nullptr);
    }
}

bool MainPage::init() {
    if (!GxLayer::init()) {
        return false;
    }
    m_farStrip = makeStrip(kFarStrip);
    addChild(m_farStrip);
    m_middleStrip = makeStrip(kMiddleStrip);
    addChild(m_middleStrip);

    m_scrollView = gx::extension::GxScrollView::create(DESIGN_SIZE, nullptr);
    m_scrollView->setDirection(gx::extension::kGxScrollViewDirectionHorizontal);
    m_scrollView->setTouchPriority(kScrollPriority);
    m_scrollView->setPosition(gx::GxPointZero);
    m_scrollView->setContentSize(GxSize(kStreetWidth, DESIGN_SIZE.height));
    m_scrollView->setBounceable(true);
    m_scrollView->setClippingToBounds(true);
    m_scrollView->setClampOffset(true);
    // From here on a scroll can call back into scrollViewDidScroll, which moves both strips, so
    // they have to exist already.
    m_scrollView->setDelegate(this);
    addChild(m_scrollView);
    m_scrollView->addChild(createTiledLayer("zhu_xin_jie_ming_bei_1.png", GxSize(kStreetWidth, 338.0f)));

    initWithUI();
    m_scrollView->setContentOffset(gx::GxPointZero, false);
    gx::GxNotificationCenter::sharedNotificationCenter()->addObserver(
        this, gx::gxSelector(&MainPage::onContentOffset), kContentOffsetNotice, nullptr);
    return true;
}

void MainPage::initWithUI() {
    gx::GxLayer* buildings = gx::GxLayer::create();
    m_scrollView->addChild(buildings);
    addBuildings(buildings);
    for (const Picture& picture : kBuildingNames) {
        addPicture(buildings, picture);
    }
    m_redDot = gx::GxSprite::create(kRedDot.name);
    m_redDot->setPosition(kRedDot.at);
    buildings->addChild(m_redDot);
    for (const Picture& picture : kBubbles) {
        gx::GxSprite* bubble = gx::GxSprite::create(picture.name);
        bubble->setPosition(picture.at);
        bubble->setOpacity(0);
        buildings->addChild(bubble, kBubbleZ);
        m_bubbles.push_back(bubble);
    }

    addUILayer();
    GameTips::getInstance()->addListener(this, [this] { refreshRedDot(); });
    refreshRedDot();
    scheduleNpcBubble();
}

void MainPage::addBuildings(gx::GxNode* layer) {
    struct Place {
        Building building;
        const char* animation;
        GxPoint animationAt;
        GxSize buttonSize;
        GxPoint buttonAt;
        int unitId;
        GxPoint unitAt;
    };
    // Each row holds a hall, its looping animation, its tap area and the unit before it. The tap
    // area has a position of its own: for March it is placed 10 points to the right of the
    // animation, 159 against 149.
    static const Place kPlaces[] = {
        {Building::March, "chu_zheng", GxPoint(149.0f, 191.0f), GxSize(254.0f, 244.0f),
         GxPoint(159.0f, 191.0f), 110016, GxPoint(257.0f, 96.0f)},
        {Building::Tavern, "jiu_guan", GxPoint(455.5f, 182.5f), GxSize(229.0f, 213.0f),
         GxPoint(465.5f, 187.5f), 110006, GxPoint(558.0f, 101.0f)},
        {Building::Granary, "jie_liang_dao", GxPoint(812.0f, 180.5f), GxSize(268.0f, 223.0f),
         GxPoint(792.0f, 180.5f), 110031, GxPoint(910.0f, 104.0f)},
        {Building::Pursuit, "chuan_song", GxPoint(1103.5f, 180.0f), GxSize(253.0f, 234.0f),
         GxPoint(1103.5f, 180.0f), 110034, GxPoint(1240.0f, 98.0f)},
        {Building::Trial, "ming_jiang_shi_lian", GxPoint(1481.0f, 183.5f), GxSize(292.0f, 233.0f),
         GxPoint(1506.0f, 183.5f), 110025, GxPoint(1599.0f, 101.0f)},
    };
    for (const Place& place : kPlaces) {
        // A skeleton the pack cannot draw leaves its place empty; the hall's button still works.
        if (SKAnimationSprite* skeleton = SKAnimationSprite::create("zhu_ye_jian_zhu", "main_page")) {
            skeleton->playAnimation(place.animation, true);
            skeleton->setPosition(place.animationAt);
            layer->addChild(skeleton);
        }
        // May be null, in which case the hall stands without a unit and the rest of the row still
        // goes in.
        BattleSKPlayerSprite* unit = BattleSKPlayerSprite::create(place.unitId, kTownSide, true);
        if (unit) {
            unit->setFacing(1);
            unit->setPosition(place.unitAt);
        }
        // The first building's button goes in before its unit, the others' after.
        if (place.building == Building::March) {
            addButton(layer, place.building, place.buttonSize, place.buttonAt);
        }
        if (unit) {
            layer->addChild(unit);
        }
        if (place.building != Building::March) {
            addButton(layer, place.building, place.buttonSize, place.buttonAt);
        }
    }
}

void MainPage::addButton(gx::GxNode* layer, Building building, const GxSize& size, const GxPoint& at) {
    CommonUtils::ButtonNode* button = CommonUtils::ButtonNode::create(size);
    button->setPosition(at);
    button->setTouchPriority(kButtonPriority);
    // The enum value is the index, so Building must run from 0 without gaps and stay below
    // kBuildingCount; the last, Trial, gives 4.
    m_buildingButtons[static_cast<int>(building)] = button;
    button->setTouchEndedHandler(
        [this, building](CommonUtils::ButtonNode* node, gx::GxTouch* touch, gx::GxEvent*) {
            onBuildingTouchEnded(building, touch, node->isTouchInside(touch));
        });
    layer->addChild(button);
}

void MainPage::addUILayer() {
    // A child of the page, not of the scroll view, so it stays put while the street moves.
    m_uiLayer = gx::GxLayer::create();
    addChild(m_uiLayer);

    RotationButton* wheel = RotationButton::create();
    wheel->setPosition(GxPoint(DESIGN_SIZE.width - 17.0f, 59.0f));
    // At 200 the wheel lies above the panels, which are at 100, and above the three menu buttons
    // added without a z of their own.
    m_uiLayer->addChild(wheel, 200);

    const float topBarY = DESIGN_SIZE.height - 35.5f;
    UserInfoPanel* panels[] = {UserInfoPanelMoney::create(), UserInfoPanelEnergy::create(),
                               UserInfoPanelRMB::create()};
    const float panelX[] = {830.0f, 582.0f, 323.0f};
    for (int i = 0; i < 3; ++i) {
        panels[i]->setPosition(GxPoint(panelX[i], topBarY));
        m_uiLayer->addChild(panels[i], 100);
    }

    UserInfoPanelAvatar* avatar = UserInfoPanelAvatar::create(
        gx::GxCallFunc::create(this, gx::gxSelector(&MainPage::openAccountInfo)), kButtonPriority);
    avatar->setPosition(GxPoint(92.0f, DESIGN_SIZE.height - 74.5f));
    m_uiLayer->addChild(avatar, 100);

    // The same picture serves for normal and pressed, so a press changes nothing on screen; the
    // same holds for the two buttons below.
    MainMenuButton* registration =
        MMBRegistration::create("zhu_xin_jie_ming_qian_dao.png", "zhu_xin_jie_ming_qian_dao.png");
    registration->setPosition(GxPoint(241.5f, 537.5f));
    m_uiLayer->addChild(registration);
    MainMenuButton* events = MMBGameEvent::create("zhu_xin_jie_ming_jing_cai_huo_dong.png",
                                                  "zhu_xin_jie_ming_jing_cai_huo_dong.png");
    events->setPosition(GxPoint(323.5f, 539.0f));
    m_uiLayer->addChild(events);
    MainMenuButton* recharge =
        MMBRecharge::create("zhu_xin_jie_ming_chong_zhi.png", "zhu_xin_jie_ming_chong_zhi.png");
    recharge->setPosition(GxPoint(407.5f, 537.5f));
    m_uiLayer->addChild(recharge);
}

gx::GxLayer* MainPage::createTiledLayer(const char* picture, const GxSize& size) {
    gx::GxLayer* layer = gx::GxLayer::create();
    layer->setContentSize(size);
    gx::GxSprite* first = gx::GxSprite::create(picture);
    const float width = first->getContentSize().width;
    // Rounded up so that a partial tile still counts: 3234 points with a picture 1000 wide need 4
    // copies, placed at 0, 999.5, 1999 and 2998.5. A picture without width gives one copy, which
    // avoids a division by zero.
    const int copies = width > 0 ? static_cast<int>(std::ceil(size.width / width)) : 1;
    for (int i = 0; i < copies; ++i) {
        gx::GxSprite* tile = i == 0 ? first : gx::GxSprite::create(picture);
        tile->setAnchorPoint(gx::GxPointZero);
        tile->setPosition(GxPoint(i * (width - 0.5f), 0.0f));
        layer->addChild(tile);
    }
    return layer;
}

void MainPage::onEnter() {
    GxLayer::onEnter();
    schedule(gx::gxSelector(&MainPage::pollMail), kMailPollSeconds);
}

void MainPage::onExit() {
    unschedule(gx::gxSelector(&MainPage::pollMail));
    // The observer and the listener, registered during init, both lead back to this page and must
    // not outlast its time on stage.
    gx::GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    GameTips::forgetListener(this);
    GxLayer::onExit();
}

// Turns the street's offset into a share of its range and gives each strip the same share of its
// own. With a view 960 wide the range is 2274, so an offset of -1137 gives -0.5: the middle strip
// goes to -475 and the far one to -225.
void MainPage::scrollViewDidScroll(gx::extension::GxScrollView* view) {
    const float range = view->getContentSize().width - view->getViewSize().width;
    // Content no wider than the view has no range, so the strips rest at 0 and nothing is divided
    // by zero.
    const float ratio = range > 0 ? view->getContentOffset().x / range : 0.0f;
    const float viewWidth = view->getViewSize().width;
    for (gx::GxLayer* strip : {m_middleStrip, m_farStrip}) {
        strip->setPositionX(ratio * std::fabs(strip->getContentSize().width - viewWidth));
    }
}

void MainPage::scrollViewDidZoom(gx::extension::GxScrollView*) {}

void MainPage::onBuildingTouchEnded(Building building, gx::GxTouch* touch, bool inside) {
    // Only the sideways distance is measured, since a sideways drag scrolls the street. From x 400
    // a release at 415 still opens the hall and one at 416 does not; up and down, the button's own
    // area sets the limit.
    const float travel = std::fabs(touch->getLocation().x - touch->getStartLocation().x);
    if (travel <= kTapTravel && inside) {
        openBuilding(building);
    }
}

void MainPage::openBuilding(Building building) {
    WindowManager* windows = WindowManager::getInstance();
    GameGuideManager* guide = GameGuideManager::getInstance();
    switch (building) {
        case Building::March:
            // The tap that ends the tutorial's first chapter (end id 1) starts the first battle, until it
            // is won (100): the map would only flash up, and wait over the town for the player's return.
            if (!guide->isGuideDone(GameGuideManager::kFirstBattleEndId) || guide->isGuideDone(100)) {
                // Runs when the first mark is unset or 100 is set. Between the two, with the first
                // set and 100 unset, only the trigger below happens.
                windows->pushWindow(WindowManager::factoryOf(GameWindow::BattleMapSelect), nullptr);
            }
            guide->trigger("select");
            return;
        case Building::Tavern:
            windows->pushWindow(WindowManager::factoryOf(GameWindow::Quest), nullptr);
            guide->trigger("select");
            return;
        case Building::Granary:
            // The tutorial is told before the gate is asked, so it hears of the tap even while the
            // hall is closed.
            guide->trigger("select");
            if (FeatureGate::isOpen(SystemOpenTable::kGranaryRaid)) {
                openWeekBattle();
            }
            return;
        case Building::Pursuit:
            guide->trigger("select");
            if (FeatureGate::isOpen(SystemOpenTable::kPursuitBattle)) {
                windows->pushWindow(WindowManager::factoryOf(GameWindow::EventMainPageAndSelector), nullptr);
            }
            return;
        case Building::Trial:
            guide->trigger("select");
            if (FeatureGate::isOpen(SystemOpenTable::kGeneralsTrial)) {
                windows->pushWindow(WindowManager::factoryOf(GameWindow::Challenge), nullptr);
            }
            return;
    }
}

void MainPage::openWeekBattle() {
    // Without a day object no window opens; otherwise the object travels along as the window's
    // argument.
    if (gx::GxInteger* day = FeatureGate::todaysWeekBattle()) {
        WindowManager::getInstance()->pushWindow(WindowManager::factoryOf(GameWindow::WeekBattleSelect), day);
    }
}

void MainPage::openAccountInfo() {
    WindowManager::getInstance()->pushWindow(WindowManager::factoryOf(GameWindow::AccountInfo), nullptr);
}

void MainPage::refreshRedDot() {
    m_redDot->setVisible(GameTips::getInstance()->getTipState(GameTips::kMainPageRedDot) == 1);
}

void MainPage::onContentOffset(gx::GxObject* offset) {
    auto* value = dynamic_cast<gx::GxInteger*>(offset);
    if (!value) {
        gx::GxLog("MainPage: \"%s\" came without a whole number; the street stays", kContentOffsetNotice);
        return;
    }
    // The number is taken as the offset itself, without a change of sign: -1000 puts the street's
    // x 1000 at the left edge of the view.
    m_scrollView->setContentOffset(GxPoint(static_cast<float>(value->getValue()), 0.0f), false);
}

void MainPage::pollMail(float) {
    CMailboxs::getInstance()->refreshIfDue();
}

void MainPage::scheduleNpcBubble() {
    if (m_bubbleScheduled) {
        return;
    }
    // The draw is used as a number from 1 to 3, giving 8 - 1 + 1 = 8 s up to 8 - 1 + 3 = 10 s.
    const float wait = static_cast<float>(kBubbleWaitShortest - 1 +
                                          GameRandom::draw(kBubbleWaitLongest - kBubbleWaitShortest + 1));
    runAction(gx::makeSequence(gx::GxDelayTime::create(wait),
                               gx::GxCallFunc::create(this, gx::gxSelector(&MainPage::showRandomNpcBubble))));
    m_bubbleScheduled = true;
}

void MainPage::showRandomNpcBubble() {
    std::vector<gx::GxSprite*> inView;
    for (gx::GxSprite* bubble : m_bubbles) {
        // Clears what an earlier round may have left on every bubble, in view or not, so at most
        // one is lit afterwards.
        bubble->stopAllActions();
        bubble->setOpacity(0);
        if (m_scrollView->isNodeVisible(bubble)) {
            inView.push_back(bubble);
        }
    }
    if (!inView.empty()) {
        // The draw counts from 1, hence the - 1 for the index. An empty list does not get here, so
        // there is at least one bubble to choose from.
        gx::GxSprite* shown =
            inView[static_cast<size_t>(GameRandom::draw(static_cast<int>(inView.size())) - 1)];
        shown->setOpacity(255);
        // A fade of zero seconds makes the bubble vanish at once after its 3 s, well before the
        // next round, which is at least 8 s away.
        shown->runAction(
            gx::makeSequence(gx::GxDelayTime::create(kBubbleSeconds), gx::GxFadeOut::create(0.0f)));
    }
    // Cleared first, or scheduleNpcBubble would return at once and no further bubble would come.
    // This happens even when none was in view.
    m_bubbleScheduled = false;
    scheduleNpcBubble();
}
