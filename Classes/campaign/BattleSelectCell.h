#pragma once

#include <string>

#include "Classes/campaign/StageCard.h"

namespace gx {
class GxLabelTTF;
class GxObject;
class GxSprite;
}  // namespace gx

namespace gx::extension {
class GxScale9Sprite;
}  // namespace gx::extension

class BattleGeneralIcon;
struct StageState;

// A self-removing frame animation: the frames of the sheet name + ".plist", name + separator + k + ".png"
// for k from 0 to count - 1 (missing ones skipped), 0.04 s each, loops times. Null when the sheet has none.
gx::GxSprite* makeFrameAnimation(const std::string& name, int count, unsigned int loops,
                                 const std::string& separator);

// One stage of the stage selection's row: the stage's name, its final enemy with the recommended
// strength, its stamina cost, and its progress on its face (a cover while it is not open or not yet
// unveiled, the cleared stamp once won). A tap on an uncovered card chooses it: the other cards lose their
// highlight and the window shows its panel. It does not swallow, so the row still scrolls under it; a
// touch dragged more than 5 points chooses nothing. Main thread only.
class BattleSelectCell : public StageCard {
public:
    static constexpr float kWidth = StageCard::kWidth;
    static constexpr float kHeight = StageCard::kHeight;
    // Posted with the chosen card's stage id (every other card deselects), or with none (all do).
    static constexpr const char* kUnselect = "BattleUnselectPost453";
    // Posted with the chosen card's list index: the window shows that stage's panel.
    static constexpr const char* kPanelUpdate = "_battle_select_panel_update";
    static constexpr float kUnveilDelay = 0.8f;

    // args: [chapter id, list index, mode (0 normal, 1 elite), entry kind] as GxIntegers; null otherwise.
    static BattleSelectCell* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* args, int touchPriority);

    // The stage at index of the chapter's list for mode (-1 when there is none), and the selection; the
    // face is rebuilt only for another stage.
    void setStage(int index, int mode, bool selected);

    void onEnter() override;
    // Shows a newly opened stage's unveiling (after kUnveilDelay) or a newly won one's stamp, once.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    int getChapterId() const { return m_chapterId; }
    int getStageId() const { return m_stageId; }
    int getIndex() const { return m_index; }
    bool isCovered() const { return m_covered; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isMoved() const { return wasDragged(); }
    gx::extension::GxScale9Sprite* getHighlight() const { return m_highlight; }
    gx::GxSprite* getCover() const { return m_cover; }
    gx::GxSprite* getStamp() const { return m_stamp; }
    BattleGeneralIcon* getIcon() const { return m_icon; }
    gx::GxLabelTTF* getNameLabel() const { return m_nameLabel; }
    // Whether an unveiling runs (it holds a touch lock and the dispatch off until it ends).
    bool isUnveiling() const { return m_unveiling; }

    // The card becomes the chosen one; nothing while covered or chosen already.
    void choose();
    void pulseHighlight();

    // The stage id at index of the chapter's list for mode 0 (normal) or 1 (elite); -1 for a chapter the
    // table lacks, another mode or an index outside the list.
    static int stageIdAt(int chapterId, int index, int mode);

    // Gives back an unveiling's touches if it never ended.
    ~BattleSelectCell() override;

private:
    BattleSelectCell() = default;

    void buildFace(int stageId);
    void onUnselect(gx::GxObject* keeper);
    void unveil();
    void hideCover();
    // The cover is opaque and as large as the card, so what lies under it is not drawn while it shows.
    void showCover(bool shown);
    void endUnveiling();
    void playStamp();
    // Gives back what an unveiling took, once, when it ends or is cut short.
    void restoreTouches();

    int m_chapterId = -1;
    int m_stageId = -1;
    int m_index = -1;
    bool m_covered = true;
    bool m_selected = false;
    bool m_unveiling = false;
    int m_entryKind = 5;
    int m_mode = 2;
    gx::extension::GxScale9Sprite* m_highlight = nullptr;
    gx::extension::GxScale9Sprite* m_background = nullptr;
    gx::GxSprite* m_cover = nullptr;
    gx::GxSprite* m_stamp = nullptr;
    gx::GxNode* m_face = nullptr;
    gx::GxSprite* m_stamina = nullptr;
    gx::GxLabelTTF* m_costCaption = nullptr;
    gx::GxLabelTTF* m_nameLabel = nullptr;
    BattleGeneralIcon* m_icon = nullptr;
    StageState* m_state = nullptr;
};
