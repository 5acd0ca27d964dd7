#pragma once

#include <cstddef>
#include <map>

#include "engine/nodes/GxNode.h"

namespace gx {
class GxLabelTTF;
}  // namespace gx

namespace gx::extension {
class GxScale9Sprite;
}  // namespace gx::extension

// What one battle of a sweep won: its number (from 1), the experience (code 20) and money (code 10) it
// paid, and every other reward by item id (a second entry of one id in a battle replaces the first).
struct SweepBattle {
    int number = 0;
    int exp = 0;
    int money = 0;
    std::map<int, int> items;
};

// One battle's row of the sweep's results: "第N战", its experience and money, and its items in ascending
// id (or the words that it won none). The item strip holds kStripPlaces icons; a battle of more items
// shows the first ones from the strip's left and, in the places left, a line telling how many more there
// are ("另有N件物品"). A new row pops its icons in one after the other, then the line; an item the item
// table lacks keeps its place, empty. Main thread only.
class BattleSweepCell : public gx::GxNode {
public:
    static constexpr float kItemSpacing = 100.0f;
    // Item frames of 86 points, kItemSpacing apart: four take 386 of the strip's 480 points, a fifth
    // would reach past its edges.
    static constexpr size_t kStripPlaces = 4;
    static constexpr const char* kNoItems = "本次扫荡未获得物品";
    // One item's pop: its fade and spring, then the pause before the next.
    static constexpr float kItemStep = 0.2f;

    // How many things the row of a battle of itemCount item ids pops in: its icons, and the line when
    // there is one.
    static size_t shownEntries(size_t itemCount);

    // touchPriority: the item avatars'.
    static BattleSweepCell* create(int touchPriority);
    bool init(int touchPriority);
    // Fills the row; animate pops the items in, else they stand at once.
    void setRecord(const SweepBattle& battle, bool animate);

    gx::GxLabelTTF* getNumberLabel() const { return m_number; }
    gx::GxLabelTTF* getExpLabel() const { return m_exp; }
    gx::GxLabelTTF* getMoneyLabel() const { return m_money; }
    // One holder per icon, each holding its avatar, and one holding the line; or the no-items words.
    gx::GxNode* getItemHolder() const { return m_items; }
    gx::extension::GxScale9Sprite* getItemStrip() const { return m_strip; }
    // The line telling of the items without an icon; null when every item has one.
    gx::GxLabelTTF* getMoreLabel() const { return m_more; }

private:
    BattleSweepCell() = default;

    int m_touchPriority = 0;
    gx::GxLabelTTF* m_number = nullptr;
    gx::GxLabelTTF* m_exp = nullptr;
    gx::GxLabelTTF* m_money = nullptr;
    gx::extension::GxScale9Sprite* m_strip = nullptr;
    gx::GxNode* m_items = nullptr;
    gx::GxLabelTTF* m_more = nullptr;
};
