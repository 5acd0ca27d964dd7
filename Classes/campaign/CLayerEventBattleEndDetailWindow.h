#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/nodes/GxLayer.h"

namespace gx {
namespace extension {
class GxControlButton;
class GxScrollView;
}  // namespace extension
}  // namespace gx

// The breakdown of an event battle's score, over the event result: the stage's clear score ("通关得分", its
// base merit), the enemies killed ("击杀敌人", one line per enemy, in the kill text's order) and the
// technique score ("技术得分": hand and speed), in a list that opens at its top. The close button shrinks it
// away. It changes nothing.
//
// Kill entries without a count are skipped; an enemy or a stage the tables lack shows its id. Main thread
// only.
class CLayerEventBattleEndDetailWindow : public gx::GxLayer {
public:
    // The window takes touchPriority - 1; its list and close button 100 before that.
    static CLayerEventBattleEndDetailWindow* create(int stageId, const std::string& killText, int speedScore,
                                                    int handScore, int touchPriority);

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override { return true; }
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void onExit() override;

    void onClose(gx::GxObject* sender, unsigned int controlEvent);

    const std::string& getStageName() const { return m_stageName; }
    int getBaseMerit() const { return m_baseMerit; }
    // {enemy id, count}, in the text's order.
    const std::vector<std::pair<int, int>>& getKills() const { return m_kills; }
    gx::extension::GxScrollView* getScoreList() const { return m_list; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }
    // The heights of the section headers in the list: technique, kills, clear score.
    const std::vector<float>& getHeaderYs() const { return m_headerYs; }

private:
    CLayerEventBattleEndDetailWindow() = default;

    bool initWithScores(int stageId, const std::string& killText, int speedScore, int handScore,
                        int touchPriority);
    void buildList();
    void addHeader(gx::GxNode* content, const char* title, float y);
    void removeSelf();

    int m_stageId = 0;
    int m_speedScore = 0;
    int m_handScore = 0;
    std::string m_stageName;
    int m_baseMerit = 0;
    std::vector<std::pair<int, int>> m_kills;
    gx::GxNode* m_container = nullptr;
    gx::extension::GxScrollView* m_list = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
    std::vector<float> m_headerYs;
    bool m_closing = false;
};
