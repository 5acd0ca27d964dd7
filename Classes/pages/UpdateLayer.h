#pragma once

#include <memory>
#include <string>

#include "engine/base/GxSelectors.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/assets/AssetsManagerDelegateProtocol.h"

namespace gx {
class GxArray;
class GxLabelTTF;
class GxMenu;
class GxProgressTimer;
namespace extension {
class AssetsManager;
}
}  // namespace gx

// The start screen, the first the player sees: an intro animation, the store platform's login, the
// version check, the download of a data package and of image packages (offered with their count and
// size), and at last the start button with the notice board. The start button creates or finds the
// account ("User/CreatUser"); the screen stays until the game switches pages.
//
// A failed login offers a retry; a failed check or download offers to try the failed step again or to
// end the game. Main thread only; the updater reports on the main thread.
class UpdateLayer : public gx::GxLayer, public gx::extension::AssetsManagerDelegateProtocol {
public:
    // Tags: the button's caption on the layer, and this screen's dialogs on the running scene.
    static constexpr int kCaptionTag = 3256;
    static constexpr int kDialogTag = 3405;
    // Where this screen's dialogs and popups take touches, above everything else.
    static constexpr int kDialogPriority = static_cast<int>(0x80000067u);
    static constexpr int kPopupZOrder = 0x7ffffffe;
    static constexpr float kFadeSeconds = 0.3f;

    enum class ButtonMode {
        Update,
        Start,
    };

    // The window factory's shape; the arguments are not read. Null when the layer cannot be made.
    static UpdateLayer* create(gx::GxArray* args, int touchPriority);
    ~UpdateLayer() override;

    virtual bool buildStartUI(gx::GxArray* args, int touchPriority);
    void onError(gx::extension::UpdateErrorCode errorCode) override;
    void onProgress(int percent) override;
    void onSuccess() override;

    // Plays the intro, whose end starts the login; without an intro the login starts at once.
    void onEnter() override;

    void callLogin();
    // Asks the updater for news without blocking: the screen shows its checking status until the answer
    // comes at a later frame. A check in progress is not started again.
    void checkVersion();
    void startUpdate();
    void showProgress();
    void showActionButton(const char* caption, ButtonMode mode, bool fade);
    void showStartButton();
    void onUpdateButton(gx::GxObject* sender);
    void onStartButton(gx::GxObject* sender);
    // Takes the dialog of this screen standing now down at the end of the next scheduler step.
    void closePopHelper();

    gx::GxLabelTTF* getStatusLabel() const { return m_statusLabel; }
    gx::GxProgressTimer* getProgressBar() const { return m_progressBar; }
    gx::GxMenu* getActionButton() const { return m_actionButton; }
    int getCurrentPackage() const { return m_currentPackage; }
    int getTotalPackages() const { return m_totalPackages; }
    bool isVersionChecked() const { return m_versionChecked; }
    bool isCheckingVersion() const { return m_checking; }
    int getButtonPriority() const { return m_buttonPriority; }
    gx::extension::AssetsManager* getAssetsManager() const { return m_assetsManager.get(); }

private:
    UpdateLayer();
    void onVersionChecked(bool found);
    void setStatus(const std::string& text);
    // Shows a confirm/cancel dialog of this screen on the running scene.
    void showDialog(const std::string& text, gx::GxObject* confirmTarget, gx::GxCallFuncSelector confirm,
                    gx::GxObject* cancelTarget, gx::GxCallFuncSelector cancel);
    void removeActionButton();
    void removeProgressBar();

    int m_touchPriority = 0;
    int m_buttonPriority = -1;
    int m_currentPackage = 0;
    int m_totalPackages = 0;
    bool m_dataMode = false;
    bool m_versionChecked = false;
    bool m_checking = false;
    // Whether the updater reported during the check in progress.
    bool m_reportedDuringCheck = false;
    std::unique_ptr<gx::extension::AssetsManager> m_assetsManager;
    gx::GxLabelTTF* m_statusLabel = nullptr;
    gx::GxProgressTimer* m_progressBar = nullptr;
    gx::GxMenu* m_actionButton = nullptr;
    // What the login's and the intro's callbacks reach the layer through; emptied when it goes.
    std::shared_ptr<UpdateLayer*> m_self;
};
