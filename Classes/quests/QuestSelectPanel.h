#pragma once

#include "Classes/quests/QuestInfo.h"
#include "engine/nodes/GxNode.h"

class QuestTextFreeCount;
class QuestTextFreeTime;

namespace gx {
class GxLabelTTF;
class GxLayer;
class GxSprite;
}  // namespace gx

// One draw kind's panel of the explore page: the kind's frame and title, up to three featured prizes (the
// highlighted ones first, badged), the free-draw strip (free draws left, the countdown to the next, or the
// days until they come back), the time until the pools are renewed, and the enter button that opens the
// kind's draw window. The strip and the countdown follow the clock each second and
// "QuestFreeInfoUpData" at once. Main thread only.
class QuestSelectPanel : public gx::GxNode {
public:
    bool init(gx::GxObject* args, int priority);
    void onEnter() override;
    void onExit() override;

    void updateFreeInfo(float elapsed = 0.0f);
    void onFreeInfoChanged(gx::GxObject* type);
    void updatePool(QuestType type);
    virtual void onEnterClicked(gx::GxObject* sender, unsigned int controlEvent) = 0;

    // "1天后", "2小时后", "59分钟后", "5秒后" of the seconds left, whole units only.
    static std::string renewalText(int64_t seconds);

    QuestType getQuestType() const { return m_questType; }
    gx::GxNode* getPoolNode() const { return m_poolNode; }
    gx::GxSprite* getFrameSprite() const { return m_frameSprite; }
    QuestTextFreeCount* getFreeCountLabel() const { return m_freeCountLabel; }
    QuestTextFreeTime* getFreeTimeLabel() const { return m_freeTimeLabel; }
    gx::GxLabelTTF* getFreeDayLabel() const { return m_freeDayLabel; }
    gx::GxLabelTTF* getUpdateLabel() const { return m_updateLabel; }

protected:
    // Pictures, kind, the first pool and the strip.
    virtual void applyStyle() = 0;
    void setPictures(const char* frame, const char* title, const char* subtitle);
    void openDrawWindow(gx::GxLayer* (*factory)(gx::GxObject*, int));

    QuestType m_questType = kQuestItemGems;

private:
    void initUI();

    gx::GxLayer* m_contentLayer = nullptr;
    gx::GxSprite* m_frameSprite = nullptr;
    gx::GxSprite* m_titleSprite = nullptr;
    gx::GxSprite* m_subtitleSprite = nullptr;
    gx::GxNode* m_poolNode = nullptr;
    int m_buttonPriority = 0;
    QuestTextFreeCount* m_freeCountLabel = nullptr;
    QuestTextFreeTime* m_freeTimeLabel = nullptr;
    gx::GxLabelTTF* m_freeDayLabel = nullptr;
    gx::GxNode* m_freeInfoNode = nullptr;
    gx::GxLabelTTF* m_updateLabel = nullptr;
};
