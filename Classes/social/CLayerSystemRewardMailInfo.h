#pragma once

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "engine/nodes/GxLayer.h"

class CItemAvatar;
class CMail;

namespace gx {
class GxLabelTTF;
namespace extension {
class GxControlButton;
class GxScale9Sprite;
}  // namespace extension
}  // namespace gx

namespace CommonControls {
class ButtonNormal;
}

// A system mail with attachments: its title, its body (the panel grows with it), an icon per attachment
// (six a row; further rows grow the panel) up to kMostIcons, with a line telling how many more the claim
// brings ("另有N件附件") in the place of another row, and "领取", which claims the reward through the
// mailbox. While a claim is outstanding "领取" and the close button rest. The server's refusal (event 78)
// says "已经领取过奖励了" and wakes them; a claim given up at its error popup (event 79) wakes them
// silently; its grant for this window's mail (10081 with the id) clears the
// mail's attachments, has the mailbox screen rebuild (10087) and closes the window. The mail becomes read
// only by the grant. It keeps the mail's id and asks the mailbox at each use: a mail removed meanwhile leaves
// it inert. Modal. Main thread only.
class CLayerSystemRewardMailInfo : public gx::GxLayer, public GameListener {
public:
    static constexpr const char* kClaimedBeforeText = "已经领取过奖励了";
    static constexpr int kIconsPerRow = 6;
    static constexpr float kIconStep = 98.0f;
    // Three rows: the panel stays on the screen, however many attachments a mail holds.
    static constexpr int kMostIcons = 3 * kIconsPerRow;

    // The window factory. args: the mail's id, a GxInteger. Null otherwise, or for a mail the mailbox does
    // not hold.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onEvent(int eventId, std::string payload) override;

    void onClaim();
    void onClose(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    int getMailId() const { return m_mailId; }
    bool isCloseEnabled() const { return m_closeEnabled; }
    bool isClaiming() const { return m_claiming; }
    gx::extension::GxScale9Sprite* getPanel() const { return m_panel; }
    gx::GxLabelTTF* getTitleLabel() const { return m_title; }
    gx::GxLabelTTF* getBodyLabel() const { return m_body; }
    const std::vector<CItemAvatar*>& getIcons() const { return m_icons; }
    // The line telling of the attachments without an icon; null when every one has its icon.
    gx::GxLabelTTF* getMoreLabel() const { return m_more; }
    CommonControls::ButtonNormal* getClaimButton() const { return m_claimButton; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }

private:
    CLayerSystemRewardMailInfo() = default;
    bool init(gx::GxObject* args, int touchPriority);
    void buildView(const CMail& mail);
    void setClaiming(bool claiming);

    int m_mailId = 0;
    int m_touchPriority = 0;
    bool m_closeEnabled = true;
    bool m_claiming = false;
    gx::extension::GxScale9Sprite* m_panel = nullptr;
    gx::GxLabelTTF* m_title = nullptr;
    gx::GxLabelTTF* m_body = nullptr;
    gx::GxLabelTTF* m_more = nullptr;
    std::vector<CItemAvatar*> m_icons;
    CommonControls::ButtonNormal* m_claimButton = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
};
