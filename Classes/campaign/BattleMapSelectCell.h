#pragma once

#include "Classes/ui/ButtonNode.h"

namespace gx {
class GxObject;
class GxSprite;
}  // namespace gx

namespace gx::extension {
class GxScale9Sprite;
}  // namespace gx::extension

// One chapter's card on the chapter map: its picture and title on the open chapter's ground, or the
// picture grey on the closed one's, without title. A touch that began on it and did not drag more than
// kDragPoints sideways chooses it on release (an open chapter posts BattleMapSelectView::kChosen with its
// list index; a closed one does nothing visible); it does not swallow, so the list behind scrolls with the
// same touches. During a tutorial step no drag counts. Main thread only.
class BattleMapSelectCell : public CommonUtils::ButtonNode {
public:
    static constexpr float kWidth = 185.0f;
    static constexpr float kHeight = 465.0f;
    static constexpr float kDragPoints = 5.0f;
    // The tutorial group that starts once the second chapter opens.
    static constexpr int kSecondChapterGuide = 2000;
    static constexpr int kSecondChapter = 2;
    static constexpr float kOverlayFadeSeconds = 0.96f;
    static constexpr float kTitleFadeSeconds = 0.6f;

    // index: a GxInteger with the list index; null for any other object.
    static BattleMapSelectCell* create(gx::GxObject* index, int touchPriority);
    bool init(gx::GxObject* index, int touchPriority);
    // Gives back an unlocking's touch lock still held.
    void onExit() override;

    // Shows the chapter at the list index (a recycled card keeps its pictures for the index it shows).
    void setIndex(int index);
    // The chapter opened by the last win: it looks closed again and opens under a touch lock.
    void playUnlock();

    virtual int getChapterId() const { return m_chapterId; }
    virtual int getIndex() const { return m_index; }
    virtual bool isLocked() const { return m_locked; }
    virtual bool isMoved() const { return m_moved; }

    gx::GxSprite* getPicture() const { return m_picture; }
    gx::GxSprite* getTitle() const { return m_title; }
    gx::extension::GxScale9Sprite* getBackground() const { return m_background; }
    bool isUnlocking() const { return m_unlockLock; }

private:
    BattleMapSelectCell() = default;

    bool began(gx::GxTouch* touch);
    void moved(gx::GxTouch* touch);
    void ended();
    void finishUnlock();
    void releaseUnlockLock();

    int m_chapterId = -1;
    int m_index = -1;
    bool m_locked = true;
    bool m_moved = false;
    bool m_unlockLock = false;
    float m_startX = 0.0f;
    gx::extension::GxScale9Sprite* m_background = nullptr;
    gx::GxSprite* m_picture = nullptr;
    gx::GxSprite* m_title = nullptr;
};
