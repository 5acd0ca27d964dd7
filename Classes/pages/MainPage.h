#pragma once

#include <vector>

#include "Classes/ui/CommonUtils.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxScrollViewDelegate.h"

namespace gx {
class GxSprite;
class GxTouch;
namespace extension {
class GxScrollView;
}
}  // namespace gx

// The town, the bottom window of the main page: a street 3234 points wide scrolls sideways under a fixed
// top bar, with two background strips moving slower than it. Five buildings along the street open the
// main screens (three of them only from an account level on), battle units stand before them and speech
// bubbles pop up over the crowd now and then. While on stage the page asks the mailbox every 10 s whether
// mail is due, keeps its red dot in step with the reminders and scrolls where the tutorial asks
// ("MainPageContentOffset"). Main thread only.
class MainPage : public gx::GxLayer, public gx::extension::GxScrollViewDelegate {
public:
    // The street's width, and the priority of the building buttons and the avatar: below the scroll
    // view's, so a button sees a touch first; the buttons do not swallow, so the street still drags.
    static constexpr float kStreetWidth = 3234.0f;
    static constexpr int kScrollPriority = -128;
    static constexpr int kButtonPriority = -129;
    // A building acts for a touch that travelled at most this far sideways.
    static constexpr float kTapTravel = 15.0f;
    static constexpr int kBubbleCount = 5;
    // The buildings along the street, left to right.
    enum class Building { March, Tavern, Granary, Pursuit, Trial };
    static constexpr int kBuildingCount = 5;

    // The window factory; the arguments and the priority are not used.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    // The scroll view may outlive the page (an action or a touch registration holds it for a moment).
    ~MainPage() override;

    // The strips and the scroll view, then the rest (initWithUI); then the page hears the tutorial.
    bool init() override;
    void onEnter() override;
    // Stops the mail poll and leaves the notifications and the reminders.
    void onExit() override;

    void scrollViewDidScroll(gx::extension::GxScrollView* view) override;
    void scrollViewDidZoom(gx::extension::GxScrollView* view) override;

    // A layer of width x height filled left to right with copies of the picture, each overlapping the
    // one before by half a point.
    static gx::GxLayer* createTiledLayer(const char* picture, const gx::GxSize& size);

    // Waits 8 to 10 s, then shows a bubble; does nothing while a wait is under way.
    void scheduleNpcBubble();
    // Shows one of the bubbles in view, chosen at random, for 3 s; then schedules the next.
    void showRandomNpcBubble();

    gx::extension::GxScrollView* getScrollView() const { return m_scrollView; }
    gx::GxLayer* getMiddleStrip() const { return m_middleStrip; }
    gx::GxLayer* getFarStrip() const { return m_farStrip; }
    const std::vector<gx::GxSprite*>& getBubbles() const { return m_bubbles; }
    gx::GxSprite* getRedDot() const { return m_redDot; }
    bool isBubbleScheduled() const { return m_bubbleScheduled; }

    // The building's invisible button, the area a tap on the building must begin in.
    CommonUtils::ButtonNode* getBuildingButton(Building building) const {
        return m_buildingButtons[static_cast<int>(building)];
    }

private:
    MainPage();

    void initWithUI();
    void addBuildings(gx::GxNode* layer);
    void addUILayer();
    void addButton(gx::GxNode* layer, Building building, const gx::GxSize& size, const gx::GxPoint& at);
    void onBuildingTouchEnded(Building building, gx::GxTouch* touch, bool inside);
    void openBuilding(Building building);
    void openWeekBattle();
    void openAccountInfo();
    void refreshRedDot();
    void onContentOffset(gx::GxObject* offset);
    void pollMail(float dt);

    gx::extension::GxScrollView* m_scrollView = nullptr;
    gx::GxLayer* m_middleStrip = nullptr;
    gx::GxLayer* m_farStrip = nullptr;
    gx::GxLayer* m_uiLayer = nullptr;
    std::vector<gx::GxSprite*> m_bubbles;
    gx::GxSprite* m_redDot = nullptr;
    CommonUtils::ButtonNode* m_buildingButtons[kBuildingCount] = {};
    bool m_bubbleScheduled = false;
};
