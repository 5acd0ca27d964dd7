#pragma once

#include <string>

#include "Classes/base/GameListener.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/editbox/GxEditBoxDelegate.h"

namespace gx {
class GxLabelTTF;
namespace extension {
class GxControlButton;
class GxEditBox;
class GxScale9Sprite;
}  // namespace extension
}  // namespace gx

namespace CommonControls {
class ButtonNormal;
}

// The search for a player to invite, by name ("User/SearchFriend") or by id (the other-player cache,
// forced), on two tabs. A search by id may follow the last one only after 16 s of the server's clock: the
// button stays disabled (white title) until a 1-s check finds them passed, also when the window is opened
// again; a search by name disables it until the next check. Results replace this window by the result
// list: "1%" and the ids found by name, "2%" and the id searched once its profile is cached. Nothing found
// says "未搜索到该玩家". Modal; pops in. Main thread only.
class CLayerInvite : public gx::GxLayer, public gx::extension::GxEditBoxDelegate, public GameListener {
public:
    static constexpr int kMaxLength = 20;
    static constexpr int kByName = 0;
    static constexpr int kById = 1;
    static constexpr const char* kNotFoundText = "未搜索到该玩家";
    static constexpr const char* kEmptyIdText = "搜索输入不能为空";
    static constexpr const char* kTooShortText = "搜索关键词过短";

    // The window factory; the argument is not used.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onEvent(int eventId, std::string payload) override;

    void editBoxEditingDidEnd(gx::extension::GxEditBox* editBox) override;
    void editBoxReturn(gx::extension::GxEditBox*) override {}

    void onSearch();
    void onNameTab(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);
    void onIdTab(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);
    void onClose(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);
    // The throttle's check, every second while shown.
    void checkThrottle(float dt);

    int getSearchMode() const { return m_searchMode; }
    const std::string& getSearchText() const { return m_searchText; }
    bool isSearchEnabled() const { return m_searchEnabled; }
    gx::extension::GxEditBox* getEditBox() const { return m_editBox; }
    CommonControls::ButtonNormal* getSearchButton() const { return m_searchButton; }
    gx::extension::GxControlButton* getNameTab() const { return m_nameTab; }
    gx::extension::GxControlButton* getIdTab() const { return m_idTab; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }
    gx::extension::GxScale9Sprite* getNameMark() const { return m_nameMark; }
    gx::extension::GxScale9Sprite* getIdMark() const { return m_idMark; }
    gx::GxLabelTTF* getNameTabLabel() const { return m_nameLabel; }
    gx::GxLabelTTF* getIdTabLabel() const { return m_idLabel; }

private:
    CLayerInvite() = default;
    bool initWithTouchPriority(int touchPriority);
    void buildLayout();
    gx::extension::GxControlButton* addTab(gx::GxNode* panel, const char* title, float x,
                                           gx::GxControlSelector action, gx::extension::GxScale9Sprite*& mark,
                                           gx::GxLabelTTF*& label);
    void selectMode(int mode);
    void setSearchEnabled(bool enabled);
    void searchById();
    void searchByName();
    void showResults(const std::string& argument);

    gx::extension::GxEditBox* m_editBox = nullptr;
    CommonControls::ButtonNormal* m_searchButton = nullptr;
    gx::extension::GxControlButton* m_nameTab = nullptr;
    gx::extension::GxControlButton* m_idTab = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
    gx::extension::GxScale9Sprite* m_nameMark = nullptr;
    gx::extension::GxScale9Sprite* m_idMark = nullptr;
    gx::GxLabelTTF* m_nameLabel = nullptr;
    gx::GxLabelTTF* m_idLabel = nullptr;
    bool m_searchEnabled = true;
    int m_touchPriority = 0;
    int m_searchMode = kByName;
    std::string m_searchText;
    // The id of this window's search by id while its answer is awaited; 0 for none.
    int m_pendingId = 0;
};
