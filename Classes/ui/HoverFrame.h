#pragma once

#include <string>

#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxLayer.h"

class CItem;

namespace gx {
class GxLabelTTF;
class GxSprite;
class GxTouch;
namespace extension {
class GxScale9Sprite;
}
}  // namespace gx

// The panel an item icon shows while a finger rests on it: the item's picture in its quality frame, its
// name and the facts of its kind (equipment: owned count and values; strategy card: strategy value and
// description; troop card: values, led by a general when one is given; general fragment: owned and needed
// fragments; anything else: the description). One panel for the whole program, filled when a press starts
// and torn down when it ends; it becomes visible only 0.2 s after the press, so a quick tap never shows it.
// Main thread only.
class HoverFrame : public gx::GxLayer {
public:
    static constexpr int kKindEquipment = 0;
    static constexpr int kKindStrategy = 1;
    static constexpr int kKindTroop = 2;
    static constexpr int kKindFragment = 3;
    static constexpr int kKindOther = 4;
    // Callers pass it for the context to frame a general card by the star of the general the player owns.
    static constexpr int kContextOwnedStar = 1;
    static constexpr float kRevealDelay = 0.2f;
    static constexpr const char* kFont = "Arial";

    // The press of an icon that shows the tooltip while a finger rests on its frame: one per icon.
    class Press {
    public:
        // Whether the touch lies on the frame (a child of icon), in the icon's space.
        static bool isOnFrame(gx::GxNode* icon, gx::GxSprite* frame, gx::GxTouch* touch);
        // Shows the item's tooltip above the icon's frame, raised by lift points.
        void begin(gx::GxNode* icon, gx::GxSprite* frame, float lift, int itemId, int context);
        // Takes the tooltip down when this press shows it.
        void end();

    private:
        bool m_showing = false;
    };

    // Made on the first call and kept.
    static HoverFrame* getInstance();
    // The close path lets it go, and tests start each case from a fresh one.
    static void destroyInstance();

    bool init() override;
    void onExit() override;

    // Builds the panel of the item above the icon at iconWorldPosition (halfHeight: half the icon's height
    // on screen) and attaches it to parent, or to the running scene when parent is null. While a panel is
    // showing, only the delay restarts: the content stays that of the first item. kindHint is not read.
    // context: a general id whose led values a troop card shows, or kContextOwnedStar. An id the item
    // table lacks shows an empty panel with the fallback pictures.
    void show(int itemId, int kindHint, const gx::GxPoint& iconWorldPosition, float halfHeight, int context,
              gx::GxNode* parent);
    // Takes the panel down; nothing when none is showing.
    void hide();
    // The end of the delay.
    void reveal();

    // The kind of panel the item gets; kKindOther for null and for a fragment naming no known general.
    static int kindOf(const CItem* item);
    // The panel's size for the kind and the item's description.
    static gx::GxSize panelSize(int kind, const std::string& description);

    bool isShowing() const { return m_showing; }
    int getKind() const { return m_kind; }
    int getItemId() const { return m_itemId; }
    int getContext() const { return m_context; }
    float getHalfHeight() const { return m_halfHeight; }
    // Null while nothing is showing.
    gx::GxNode* getContainer() const { return m_container; }
    gx::extension::GxScale9Sprite* getBackground() const { return m_background; }

private:
    HoverFrame() = default;

    void attachTo(gx::GxNode* parent);
    void buildPicture(const CItem* item, float height);
    void buildEquipmentContent(const CItem* item, float height);
    void buildStrategyContent(const CItem* item, float height);
    void buildTroopContent(const CItem* item, float height);
    void buildFragmentContent(const CItem* item, float height);
    void buildPlainContent(const CItem* item, float height);
    void addLabel(gx::GxLabelTTF* label, const gx::GxPoint& centre);
    void addTitle(const std::string& text, float y);
    void addDescription(const std::string& text);
    // The three stat rows: attack, defence, hit points, each value after sign.
    void addStats(int attack, int defence, int hitPoints, const std::string& sign);
    void placeAbove(const gx::GxPoint& iconWorldPosition, const gx::GxSize& panel);
    void clear();

    gx::extension::GxScale9Sprite* m_background = nullptr;
    gx::GxNode* m_container = nullptr;
    int m_kind = kKindOther;
    int m_itemId = 0;
    int m_context = 0;
    float m_halfHeight = 0.0f;
    bool m_showing = false;
};
