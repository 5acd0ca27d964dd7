#pragma once

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelTTF;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// The account window the town's avatar opens: the lead general's icon, the name (which follows a rename
// made while it is open), the legion level with "(已满级)" at the cap, the experience towards the next
// level, the generals' training cap (the level) and the account id, as they were when it opened; rename
// (the rename dialog), the store's user centre and close. Grows in over 0.15 s. A window on the stack;
// modal. Main thread only.
class CLayerAccountInfo : public gx::GxLayer {
public:
    // Beside the level at the account's top level.
    static constexpr const char* kMaxLevelNote = "(已满级)";

    // The window factory; the argument is not read.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    // Hears the account's changes for the name.
    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}

    void refreshName(gx::GxObject* notice = nullptr);
    void onRenameClicked(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);
    void onUserCenterClicked(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);
    void onCloseClicked(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    gx::GxNode* getContent() const { return m_content; }
    gx::GxLabelTTF* getNameLabel() const { return m_nameLabel; }
    gx::GxLabelTTF* getLevelLabel() const { return m_levelLabel; }
    gx::GxLabelTTF* getExpLabel() const { return m_expLabel; }
    gx::GxLabelTTF* getTrainingCapLabel() const { return m_trainingCapLabel; }
    // Null below the top level.
    gx::GxLabelTTF* getMaxLevelLabel() const { return m_maxLevelLabel; }
    gx::GxLabelTTF* getAccountIdLabel() const { return m_accountIdLabel; }
    gx::GxNode* getGeneralIcon() const { return m_generalIcon; }
    gx::extension::GxControlButton* getRenameButton() const { return m_renameButton; }
    // Null, and no button shown, where the platform has no user centre.
    gx::extension::GxControlButton* getUserCenterButton() const { return m_userCenterButton; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }

private:
    CLayerAccountInfo() = default;
    bool init(int touchPriority);
    void buildLayout();
    void addPictures();
    void addTexts();
    void addButtons();

    int m_touchPriority = 0;
    int m_buttonPriority = 0;
    gx::GxLabelTTF* m_nameLabel = nullptr;
    gx::GxNode* m_content = nullptr;
    gx::GxNode* m_generalIcon = nullptr;
    gx::GxLabelTTF* m_levelLabel = nullptr;
    gx::GxLabelTTF* m_expLabel = nullptr;
    gx::GxLabelTTF* m_trainingCapLabel = nullptr;
    gx::GxLabelTTF* m_maxLevelLabel = nullptr;
    gx::GxLabelTTF* m_accountIdLabel = nullptr;
    gx::extension::GxControlButton* m_renameButton = nullptr;
    gx::extension::GxControlButton* m_userCenterButton = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
};
