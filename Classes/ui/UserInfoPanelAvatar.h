#pragma once

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
class GxLabelBMFont;
class GxLabelTTF;
class GxObject;
class GxSprite;
}  // namespace gx

// The top bar's avatar panel: the lead general's icon, the player's name and the account level, redrawn
// when the account changes ("SYSTEM_USERINFO_CHANGE") and when a legion is saved (the lead general may
// be another). A touch that begins on the frame is taken (and swallowed) and runs the click action when it
// ends, wherever that is. Main thread only.
class UserInfoPanelAvatar : public gx::GxLayer {
public:
    static constexpr const char* kFramePicture = "zhu_jie_mian_tou_xiang.png";
    // What the legion editor posts once a legion is saved.
    static constexpr const char* kLegionSavedNotice = "SYSTEM_EDIT_BATTLE_ARRAY_SUCCESS";

    // The action is kept and may be null.
    static UserInfoPanelAvatar* create(gx::GxCallFunc* onClick, int touchPriority);
    using gx::GxLayer::init;
    bool init(gx::GxCallFunc* onClick, int touchPriority);

    // Reads the level, the lead general and the name again.
    virtual void refresh();

    void onEnter() override;
    void onExit() override;
    // Lets the action go: its target is usually the screen that holds the panel, which the action keeps
    // alive, so holding it beyond the clean-up would keep both forever.
    void cleanup() override;

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    gx::GxSprite* getFrame() const { return m_frame; }
    gx::GxSprite* getGeneralIcon() const { return m_generalIcon; }
    gx::GxLabelTTF* getNameLabel() const { return m_nameLabel; }
    gx::GxLabelBMFont* getLevelLabel() const { return m_levelLabel; }

private:
    UserInfoPanelAvatar() = default;

    void onChanged(gx::GxObject* object);

    int m_touchPriority = 0;
    gx::GxLabelBMFont* m_levelLabel = nullptr;
    gx::GxSprite* m_generalIcon = nullptr;
    gx::GxLabelTTF* m_nameLabel = nullptr;
    gx::GxSprite* m_frame = nullptr;
    gx::GxRetainRef m_onClick;
    bool m_touchBeganInside = false;
    bool m_registered = false;
};
