#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxLabelBMFont;
class GxObject;
class GxSprite;
class GxTouch;
}  // namespace gx

// The base of the top bar's resource panels (copper, gems, stamina): a frame, the panel's body and touch
// area, with a plus at its left edge whose action each panel chooses. A tap anywhere on the frame or the
// plus runs the action; the stamina panel handles its touches its own way. Each panel redraws on every
// "SYSTEM_USERINFO_CHANGE" while on stage. Its touch priority is one before its parent layer's (0 under
// another node); it does not swallow. Main thread only.
class UserInfoPanel : public gx::GxLayer {
public:
    static constexpr const char* kFramePicture = "zhu_jie_mian_tou_ming_kuang.png";
    static constexpr const char* kPlusPicture = "zhu_jie_mian_jia_hao.png";
    static constexpr const char* kPressedPlusPicture = "zhu_jie_mian_jia_hao_down.png";
    // The bitmap fonts of the values: white, and blue for stamina above the maximum.
    static constexpr const char* kWhiteFont = "num_zhu_ye_bai_01.fnt";
    static constexpr const char* kBlueFont = "num_zhu_ye_lan_01.fnt";

    // The frame, the plus and its pressed picture, then the panel's own content.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    // The plus shows unpressed again; nothing runs.
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    // Reads the account's values again.
    virtual void refresh() = 0;

    // A label of the text in the bitmap font; without the font (a pack that lacks it) a label that draws
    // nothing, logged, so a panel never fails for want of its digits.
    static gx::GxLabelBMFont* numberLabel(const std::string& text, const char* font);

    gx::GxSprite* getFrame() const { return m_frame; }
    gx::GxSprite* getPlus() const { return m_plus; }
    gx::GxSprite* getIcon() const { return m_icon; }
    gx::GxSprite* getPressedPlus() const { return m_pressedPlus; }

protected:
    UserInfoPanel() = default;

    // The icon and the value labels.
    virtual void buildContent() = 0;
    virtual void onPlusClicked() = 0;

    // The panel's icon, at the frame's right end.
    void addIcon(const char* picture);
    // Scales the label, centred where it stands, down so that it ends before the icon: a long number
    // shrinks rather than run over it.
    void fitBeforeIcon(gx::GxLabelBMFont* label) const;
    // A label of the number in the white font, centred at (x, y) and added.
    gx::GxLabelBMFont* addNumber(int value, float x, float y);
    // Whether the touch lies in the sprite's bounding box, in the panel's space.
    bool hits(gx::GxSprite* sprite, gx::GxTouch* touch);
    // Whether the touch lies on the frame or on the plus.
    bool hitsPanel(gx::GxTouch* touch);
    void showPressed(bool pressed);

    gx::GxSprite* m_plus = nullptr;
    gx::GxSprite* m_pressedPlus = nullptr;
    gx::GxSprite* m_frame = nullptr;
    gx::GxSprite* m_icon = nullptr;
    bool m_touchedFrame = false;
    bool m_touchedPlus = false;

private:
    void onUserInfoChanged(gx::GxObject* object);

    bool m_registered = false;
};
