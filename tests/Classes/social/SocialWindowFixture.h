#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/shell/WindowManager.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "Classes/ui/ButtonNormal.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/editbox/GxEditBox.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/social/SocialFixture.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxControlInput.h"
#include "tests/support/GxScreenShot.h"

namespace gx::test {

// The social windows on the loading page's window stack, against the social peer's world. Header only.
class SocialWindowFixture : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // The game's tables and pictures, where the game looks for them.
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Animation/", "Uncompressed/"});
    }

    // Caches the players' profiles through the event path.
    void cachePlayers(const std::vector<int>& ids) {
        std::vector<OtherPlayerInfo*> unused;
        COtherPlayer::getInstance()->requestPlayers(ids, unused, 0);
        ASSERT_TRUE(waitForAnswers());
        for (const int id : ids) {
            ASSERT_NE(COtherPlayer::getInstance()->findPlayer(id), nullptr) << id;
        }
    }

    static const WindowManager::WindowStack& windows() {
        WindowManager* manager = WindowManager::getInstance();
        return manager->getWindows(manager->getCurrentPage());
    }
    static GxLayer* topLayer() { return windows().empty() ? nullptr : windows().back()->getLayer(); }
    template <class T>
    static T* top() {
        return dynamic_cast<T*>(topLayer());
    }

    static bool sameColour(const gxColor3B& a, const gxColor3B& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }

    static void click(CommonControls::ButtonNormal* button) {
        ASSERT_NE(button, nullptr);
        button->getButton()->sendActionsForControlEvents(extension::GxControlEventTouchUpInside);
    }
    static void click(extension::GxControlButton* button) { pressButton(button); }

    static void typeInto(extension::GxEditBox* box, const std::string& text) { typeIntoBox(box, text); }

    // What a row shows: a line for each label shown (its text and colour) and each other picture shown
    // (its texture and the part of it drawn), with its place in the row, sorted. Two rows that show the
    // same give the same lines, whatever nodes either keeps hidden.
    static std::vector<std::string> shownParts(GxNode* row) {
        std::vector<std::string> parts;
        const std::function<void(GxNode*)> visit = [&](GxNode* node) {
            if (!node->isVisible()) {
                return;
            }
            const GxPoint at = row->convertToNodeSpace(node->convertToWorldSpace(GxPointZero));
            char line[160];
            if (auto* label = dynamic_cast<GxLabelTTF*>(node)) {
                const gxColor3B colour = label->getColor();
                std::snprintf(line, sizeof line, "text (%d,%d,%d) at %.1f,%.1f: ", colour.r, colour.g,
                              colour.b, at.x, at.y);
                parts.push_back(line + std::string(label->getString()));
            } else if (auto* sprite = dynamic_cast<GxSprite*>(node)) {
                const GxRect& rect = sprite->getTextureRect();
                std::snprintf(line, sizeof line, "picture %p %.1f,%.1f %.1fx%.1f at %.1f,%.1f",
                              static_cast<void*>(sprite->getTexture()), rect.origin.x, rect.origin.y,
                              rect.size.width, rect.size.height, at.x, at.y);
                parts.push_back(line);
            }
            for (GxNode* child : GxArrayOf<GxNode>(node->getChildren())) {
                visit(child);
            }
        };
        visit(row);
        std::sort(parts.begin(), parts.end());
        return parts;
    }

    // The row node the table shows at the index (the first child of its cell), or null.
    static GxNode* shownRow(extension::GxTableView* table, unsigned int index) {
        extension::GxTableViewCell* cell = table->cellAtIndex(index);
        GxArray* children = cell ? cell->getChildren() : nullptr;
        return children && children->count() > 0 ? static_cast<GxNode*>(children->objectAtIndex(0)) : nullptr;
    }

    // The pixels of two shots of one size that differ in colour.
    static int differingPixels(const GxScreenShot& a, const GxScreenShot& b) {
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const gxColor4B one = a.at(x, y);
                const gxColor4B other = b.at(x, y);
                differing += one.r != other.r || one.g != other.g || one.b != other.b ? 1 : 0;
            }
        }
        return differing;
    }

    // A table filled top down moved step points a frame from its first row at the top to its last at the
    // bottom and back, turning at either end, as flings move a list to and fro.
    class Scroller {
    public:
        Scroller(extension::GxTableView* table, float step)
            : m_table(table), m_top(table->minContainerOffset().y), m_y(m_top), m_step(step) {}
        // The list's top: its first row at the top of the view (its bottom is 0).
        float top() const { return m_top; }
        // The frames of one way there and back.
        int thereAndBack() const { return 2 * (static_cast<int>(-m_top / m_step) + 1); }
        // Moves the table a step, then runs eachFrame, count times.
        void frames(
            int count, const std::function<void()>& eachFrame = [] {}) {
            for (int i = 0; i < count; ++i) {
                m_y += m_step;
                if (m_y > 0.0f || m_y < m_top) {
                    m_step = -m_step;
                    m_y = std::clamp(m_y, m_top, 0.0f);
                }
                m_table->setContentOffset(GxPoint(0.0f, m_y));
                eachFrame();
            }
        }

    private:
        extension::GxTableView* m_table;
        float m_top;
        float m_y;
        float m_step;
    };

    // The pixels that differ between a list scrolled two thirds of the way there and back, its rows reused,
    // and a list opened afresh at the same offset; openListed opens the window with every row listed.
    template <typename OpenListed>
    int pixelsUnlikeAFreshList(OpenListed openListed, float step) {
        auto* window = openListed();
        if (!window) {
            ADD_FAILURE() << "the window was not opened";
            return -1;
        }
        Scroller scroller(window->getTableView(), step);
        scroller.frames(scroller.thereAndBack() * 2 / 3);
        const float offset = window->getTableView()->getContentOffset().y;
        const GxScreenShot reused;
        window->onClose();
        auto* fresh = openListed();
        if (!fresh || reused.empty()) {
            ADD_FAILURE() << "no second window or no shot of the first";
            return -1;
        }
        fresh->getTableView()->setContentOffset(GxPoint(0.0f, offset));
        const GxScreenShot made;
        return differingPixels(reused, made);
    }

    // Moves the table once there and back, running expectRows on every frame with the frame's name; answers
    // how many cells the table dealt out on the way, each row coming into sight taking a cell.
    size_t cellsOverOneWayThereAndBack(extension::GxTableView* table, float step,
                                       const std::function<void(const std::string&)>& expectRows) {
        Scroller scroller(table, step);
        std::set<extension::GxTableViewCell*> cells;
        int frame = 0;
        scroller.frames(scroller.thereAndBack(), [&] {
            for (const unsigned int index : rowsOnTable(table)) {
                cells.insert(table->cellAtIndex(index));
            }
            expectRows("frame " + std::to_string(++frame));
        });
        return cells.size();
    }

    // The heap allocations of one way there and back over rows seen before: the list has gone there and
    // back twice first, so every cell has shown every row kind, text and picture it will show again.
    size_t allocationsOverRowsSeenBefore(extension::GxTableView* table, float step) {
        Scroller scroller(table, step);
        scroller.frames(2 * scroller.thereAndBack(), [this] { refresh(); });
        GxAllocationCounter counter;
        scroller.frames(scroller.thereAndBack(), [this] { refresh(); });
        return counter.count();
    }

    // The indices of the rows on the table, in order.
    static std::vector<unsigned int> rowsOnTable(extension::GxTableView* table) {
        std::vector<unsigned int> rows;
        for (GxNode* node : GxArrayOf<GxNode>(table->getContainer()->getChildren())) {
            if (auto* cell = dynamic_cast<extension::GxTableViewCell*>(node)) {
                rows.push_back(cell->getIdx());
            }
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

}  // namespace gx::test
