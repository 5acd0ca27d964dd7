/*
 * Plays simulated fingers against a two-item menu and checks which item is selected, unselected or
 * activated, and when a touch goes on to the layer behind. Items, listener and layer all append to
 * the same log, so comparing it with a list of strings checks the order of events as well as their
 * presence. The fixture builds the scene, and the tests then alter the menu or its items before or
 * during a touch.
 */
#include "engine/menus/GxMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/input/GxTargetedTouchHandler.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/menus/GxMenuItemSprite.h"
#include "engine/nodes/GxScene.h"
#include "tests/support/GxDirectorFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

// Receives the activations.
class Listener : public GxObject {
public:
    explicit Listener(Log* log) : m_log(log) {}
    // Tag 2 means item B and any other tag item A. The entry is written before onTap runs, so it
    // is already in the log when the hook removes the sender.
    void tapped(GxObject* sender) {
        m_log->push_back(static_cast<GxNode*>(sender)->getTag() == 2 ? "B activated" : "A activated");
        if (onTap) {
            onTap(sender);
        }
    }
    std::function<void(GxObject*)> onTap;

private:
    Log* m_log;
};

// A sprite item that notes its selection changes.
class NotingItem : public GxMenuItemSprite {
public:
    static NotingItem* create(Log* log, std::string name, GxObject* listener) {
        auto* item = new NotingItem(log, std::move(name));
        GxNode* image = GxNode::create();
        // A plain node has no picture to take a size from, so the size set here is what gives the
        // item its 16 x 16 touch area.
        image->setContentSize(GxSize(16.0f, 16.0f));
        return gxAutoreleaseIfInit(item, item->initWithNormalSprite(image, nullptr, nullptr, listener,
                                                                    gxSelector(&Listener::tapped)));
    }
    void selected() override {
        m_log->push_back(m_name + " selected");
        GxMenuItemSprite::selected();
    }
    void unselected() override {
        m_log->push_back(m_name + " unselected");
        GxMenuItemSprite::unselected();
    }

private:
    NotingItem(Log* log, std::string name) : m_log(log), m_name(std::move(name)) {}

    Log* m_log;
    std::string m_name;
};

// A one-by-one layer behind the menu (priority 0) that claims whatever reaches it.
class CatchAllLayer : public GxLayer {
public:
    static CatchAllLayer* create(Log* log) {
        auto* layer = new CatchAllLayer(log);
        if (!gxAutoreleaseIfInit(layer, layer->init())) {
            return nullptr;
        }
        layer->setTouchMode(kGxTouchesOneByOne);
        layer->setTouchEnabled(true);
        return layer;
    }
    // Returning true claims the touch. Only the beginning is logged, so a touch that reaches this
    // layer adds one entry however far it moves.
    bool touchBegan(GxTouch* touch, GxEvent*) override {
        m_log->push_back("behind got touch " + std::to_string(touch->getID()));
        return true;
    }

private:
    explicit CatchAllLayer(Log* log) : m_log(log) {}
    Log* m_log;
};

// The window is 64 x 64 and the menu's origin sits at its centre: item A covers x 8..24, item B x
// 40..56, both y 24..40 (GL coordinates).
constexpr GxPoint kOnA{16.0f, 32.0f};
// Item B sits 16 to the right of the menu's origin at 32, so its centre is at 48.
constexpr GxPoint kOnB{48.0f, 32.0f};
// Horizontally between the items and, at y 60, well above their top edge at 40.
constexpr GxPoint kOffItems{32.0f, 60.0f};

class GxMenuTest : public GxDirectorFixture {
protected:
    void SetUp() override {
        GxDirectorFixture::SetUp();
        attachView();
        // The fixture owns the reference that new returns and gives it up in TearDown.
        m_listener = new Listener(&m_log);
        m_scene = GxScene::create();
        m_behind = CatchAllLayer::create(&m_log);
        m_scene->addChild(m_behind);
        m_a = NotingItem::create(&m_log, "A", m_listener);
        m_a->setPosition(-16.0f, 0.0f);
        m_a->setTag(1);
        m_b = NotingItem::create(&m_log, "B", m_listener);
        m_b->setPosition(16.0f, 0.0f);
        m_b->setTag(2);
        m_menu = makeMenu(m_a, m_b);
        m_scene->addChild(m_menu);
        director()->runWithScene(m_scene);
        refresh();
    }

    // The listener goes last, because the items were created with a pointer to it and the scene
    // that holds them has to be torn down first.
    void TearDown() override {
        m_fingers.clear();
        GxDirectorFixture::TearDown();
        m_listener->release();
    }

    void down(const GxPoint& p, int id = 0) { m_fingers.down(p, id); }
    void move(const GxPoint& p, int id = 0) { m_fingers.move(p, id); }
    void up(const GxPoint& p, int id = 0) { m_fingers.up(p, id); }
    void cancel(const GxPoint& p, int id = 0) { m_fingers.cancel(p, id); }

    Log m_log;
    Listener* m_listener = nullptr;
    // The node pointers below hold no reference of their own. A test that takes the menu off the
    // scene and goes on calling it must retain it first.
    GxScene* m_scene = nullptr;
    CatchAllLayer* m_behind = nullptr;
    NotingItem* m_a = nullptr;
    NotingItem* m_b = nullptr;
    GxMenu* m_menu = nullptr;
    GxFingers m_fingers;
};

TEST_F(GxMenuTest, AMenuIsATargetedSwallowingDelegateCentredOnTheWindow) {
    auto* handler =
        dynamic_cast<GxTargetedTouchHandler*>(director()->getTouchDispatcher()->findHandler(m_menu));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), kGxMenuHandlerPriority);
    EXPECT_TRUE(handler->isSwallowsTouches());
    EXPECT_TRUE(m_menu->getPosition().equals(GxPoint(32.0f, 32.0f)));
    EXPECT_TRUE(m_menu->getContentSize().equals(GxSize(64.0f, 64.0f)));
    // With the anchor ignored, the position places the menu's origin itself, so item positions are
    // offsets from the window's centre.
    EXPECT_TRUE(m_menu->isIgnoreAnchorPointForPosition());
    // Z order follows the order of the arguments to makeMenu, which decides the winner when items
    // overlap.
    EXPECT_EQ(m_a->getZOrder(), 0);
    EXPECT_EQ(m_b->getZOrder(), 1);
    // The item is centred on its position: from (-16, 0), half of 16 to the left and down gives
    // the corner (-24, -8).
    EXPECT_TRUE(m_a->rect().equals(GxRect(-24.0f, -8.0f, 16.0f, 16.0f)));
    m_menu->removeFromParent();
    EXPECT_EQ(director()->getTouchDispatcher()->findHandler(m_menu), nullptr) << "registered only on stage";
}

TEST_F(GxMenuTest, DraggingFromOneItemToAnotherActivatesTheSecond) {
    down(kOnA);
    EXPECT_TRUE(m_a->isSelected());
    EXPECT_TRUE(m_menu->isTracking());
    move(kOnB);
    up(kOnB);
    // The old item is unselected before the new one is selected, and on release the item is
    // unselected before its callback runs.
    EXPECT_EQ(m_log, (Log{"A selected", "A unselected", "B selected", "B unselected", "B activated"}));
    EXPECT_FALSE(m_b->isSelected());
    EXPECT_FALSE(m_menu->isTracking());
}

TEST_F(GxMenuTest, ReleasingOffEveryItemActivatesNothingAndTheTouchStaysClaimed) {
    down(kOnA);
    move(kOffItems);
    // The repeated move checks that staying off the items does not unselect A a second time.
    move(kOffItems);
    up(kOffItems);
    EXPECT_EQ(m_log, (Log{"A selected", "A unselected"})) << "no activation, nothing behind the menu";
    down(kOnB);
    up(kOnB);
    EXPECT_EQ(m_log.back(), "B activated") << "the menu waits for the next touch";
}

TEST_F(GxMenuTest, ASecondFingerIsRefusedAndPassesBehind) {
    down(kOnA, 0);
    down(kOnB, 1);
    // The second finger moves and lifts over B while the first still holds A; neither event may
    // shift the menu's selection.
    move(kOnB, 1);
    up(kOnB, 1);
    up(kOnA, 0);
    EXPECT_EQ(m_log, (Log{"A selected", "behind got touch 1", "A unselected", "A activated"}));
}

TEST_F(GxMenuTest, ACancelledTouchActivatesNothing) {
    down(kOnA);
    // Lifting at this same point would have activated A, so the missing activation is due to the
    // cancel alone.
    cancel(kOnA);
    EXPECT_EQ(m_log, (Log{"A selected", "A unselected"}));
    EXPECT_FALSE(m_menu->isTracking());
}

struct RefusalCase {
    const char* name;
    // Runs after the fixture is complete and before the touch. Being a plain function pointer, it
    // accepts only lambdas without captures, so the menu and item A are passed in.
    void (*arrange)(GxMenu* menu, GxMenuItem* a);
    GxPoint where;
};

class GxMenuRefusalTest : public GxMenuTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(GxMenuRefusalTest, TheTouchPassesBehindTheMenu) {
    GetParam().arrange(m_menu, m_a);
    down(GetParam().where);
    up(GetParam().where);
    // A single entry covers both halves: no item was selected, and the menu left the touch for the
    // layer.
    EXPECT_EQ(m_log, (Log{"behind got touch 0"}));
    EXPECT_FALSE(m_a->isSelected());
}

// InvisibleAncestor hides the scene while the menu's own flag stays visible, so the menu has to
// look at its parents too. In the last two cases the menu itself is usable but has no eligible
// item under the finger.
const RefusalCase kRefusals[] = {
    {"OnNoItem", [](GxMenu*, GxMenuItem*) {}, kOffItems},
    {"InvisibleMenu", [](GxMenu* menu, GxMenuItem*) { menu->setVisible(false); }, kOnA},
    {"DisabledMenu", [](GxMenu* menu, GxMenuItem*) { menu->setEnabled(false); }, kOnA},
    {"InvisibleAncestor", [](GxMenu* menu, GxMenuItem*) { menu->getParent()->setVisible(false); }, kOnA},
    {"DisabledItem", [](GxMenu*, GxMenuItem* a) { a->setEnabled(false); }, kOnA},
    {"InvisibleItem", [](GxMenu*, GxMenuItem* a) { a->setVisible(false); }, kOnA},
};

// GoogleTest puts these names into the test names, so they may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GxMenuRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxMenuTest, OverlappingItemsResolveToTheLowestZ) {
    // Both items now cover the same spot, A with z 0 and B with z 1, so A wins.
    m_b->setPosition(m_a->getPosition());
    down(kOnA);
    up(kOnA);
    EXPECT_EQ(m_log.back(), "A activated");
    // Raising A to 5 leaves B, at 1, as the lowest.
    m_menu->reorderChild(m_a, 5);
    refresh();  // the visit sorts the children
    down(kOnA);
    up(kOnA);
    EXPECT_EQ(m_log.back(), "B activated");
}

TEST_F(GxMenuTest, AnItemDisabledWhileHeldIsNotActivated) {
    down(kOnA);
    // Disabling comes after the selection, so the release must still unselect the item while
    // withholding its activation.
    m_a->setEnabled(false);
    up(kOnA);
    EXPECT_EQ(m_log, (Log{"A selected", "A unselected"}));
}

TEST_F(GxMenuTest, RemovingTheHeldItemEndsItsSelection) {
    down(kOnA);
    m_menu->removeChild(m_a, true);
    move(kOnB);
    up(kOnB);
    // A gets no unselected entry once it is removed, yet the menu keeps the touch and can still
    // select B under the same finger.
    EXPECT_EQ(m_log, (Log{"A selected", "B selected", "B unselected", "B activated"}));

    down(kOnB);
    m_menu->removeAllChildrenWithCleanup(true);
    move(kOnA);
    up(kOnA);
    EXPECT_EQ(m_log.back(), "B selected") << "the removed item hears nothing more";
}

TEST_F(GxMenuTest, TheCallbackMayRemoveTheItemAndTheMenu) {
    // The callback takes the menu out of the scene, so this reference keeps it alive for the
    // checks after the release.
    m_menu->retain();
    m_listener->onTap = [this](GxObject* sender) {
        static_cast<GxNode*>(sender)->removeFromParentAndCleanup(true);
        m_menu->removeFromParentAndCleanup(true);
    };
    down(kOnA);
    up(kOnA);
    EXPECT_EQ(m_log, (Log{"A selected", "A unselected", "A activated"}));
    EXPECT_EQ(m_menu->getParent(), nullptr);
    // Only the sender was removed; B is still a child of the detached menu.
    EXPECT_EQ(m_menu->getChildrenCount(), 1u);
    m_menu->release();
}

TEST_F(GxMenuTest, LeavingTheStageDropsTheTrackedTouch) {
    down(kOnA);
    m_menu->retain();
    m_menu->removeFromParentAndCleanup(false);
    // Leaving the stage unselects the held item at once, without waiting for the finger to lift.
    EXPECT_EQ(m_log, (Log{"A selected", "A unselected"}));
    EXPECT_FALSE(m_menu->isTracking());
    up(kOnA);
    EXPECT_EQ(m_log.size(), 2u) << "the release reaches nobody";
    m_scene->addChild(m_menu);
    // The scene holds the menu again, so the extra reference can go.
    m_menu->release();
    down(kOnB);
    up(kOnB);
    EXPECT_EQ(m_log.back(), "B activated");
}

TEST_F(GxMenuTest, MakeMenuKeepsTheItemsGivenAndNeedsOne) {
    GxMenu* menu = makeMenu(static_cast<GxMenuItem*>(nullptr),
                            GxMenuItemSprite::create(GxNode::create(), nullptr, nullptr, nullptr));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getChildrenCount(), 1u);
    // With nothing but null items makeMenu returns no menu, whereas createWithArray below turns a
    // null array into an empty, enabled one.
    EXPECT_EQ(makeMenu(static_cast<GxMenuItem*>(nullptr), static_cast<GxMenuItem*>(nullptr)), nullptr);
    GxMenu* empty = GxMenu::createWithArray(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    EXPECT_TRUE(empty->isEnabled());
}

}  // namespace
}  // namespace gx::test
