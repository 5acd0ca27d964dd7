/*
 * Drives the start screen as a chain of steps that each end in a callback: intro, login, version
 * check, downloads, start button. The updater's answer to the check arrives in onVersionChecked,
 * its later reports in onProgress, onSuccess and onError. Two flags steer these reports:
 * m_dataMode tells onSuccess which kind of package has just arrived, and m_versionChecked tells
 * onError whether a retry repeats the check or the download. Dialogs stand on the running scene
 * under one tag, by which closePopHelper finds them.
 */
#include "Classes/pages/UpdateLayer.h"

#include <algorithm>
#include <cstdio>

#include "Classes/net/CWeb.h"
#include "Classes/net/PublishManager.h"
#include "Classes/net/ServerEndpoints.h"
#include "Classes/pages/CLayerNoticeBoard.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameScene.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "Classes/ui/CLayerRetry.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/SKAnimationSprite.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/menus/GxMenu.h"
#include "engine/menus/GxMenuItemSprite.h"
#include "engine/nodes/GxScene.h"
#include "engine/progress/GxProgressTimer.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/assets/AssetsManager.h"

namespace {

using gx::extension::AssetsManager;
using gx::extension::UpdateErrorCode;

constexpr const char* kBackground = "deng_lu_jie_mian_bei_jing.png";
constexpr const char* kButtonUp = "deng_lu_jie_mian_an_up.png";
constexpr const char* kButtonDown = "deng_lu_jie_mian_an_down.png";
constexpr const char* kBarFill = "long_lan_se.png";
constexpr const char* kBarTrack = "long_tou_ming.png";
constexpr const char* kBarFrame = "long_wei_kuang.png";
constexpr const char* kIntroSkeleton = "pu_sha_tav_rel";
constexpr const char* kIntroAtlas = "SKAnimationAtlas";
constexpr int kIntroAnimation = 1;
constexpr const char* kStorageFolder = "Update/";
constexpr int kConnectionTimeoutSeconds = 10;

constexpr const char* kLoginFailed = "登录失败";
constexpr const char* kUpdateOffered = "有更新包";
constexpr const char* kCheckingData = "查询更新数据中";
constexpr const char* kUpdateDone = "更新完成";
constexpr const char* kUpToDate = "最新版本";
constexpr const char* kConnectionFailed = "连接失败";
constexpr const char* kUpdateCaption = "更新游戏";
constexpr const char* kStartCaption = "开始游戏";
// Has the form of the other dialog texts here: the message, a '#', then a short phrase naming the
// matter.
constexpr const char* kRetryQuestion = "连接失败，是否再次尝试?#网络错误";

const gx::GxPoint kBarPosition(480.0f, 55.0f);
const gx::GxPoint kStatusPosition(854.0f, 19.0f);
constexpr float kButtonY = 62.0f;
constexpr gx::gxColor3B kCaptionColour{255, 204, 17};

gx::GxScene* runningScene() {
    return gx::GxDirector::sharedDirector()->getRunningScene();
}

// With no running scene the popup is not shown and nobody is told.
void addPopup(gx::GxNode* popup) {
    if (gx::GxScene* scene = runningScene()) {
        scene->addChild(popup, UpdateLayer::kPopupZOrder);
    }
}

// Takes the same object twice, once as the node that runs the action and once as the holder of the
// opacity. The opacity must be 0 before the action starts, or the node could show at full strength
// first.
void fadeIn(gx::GxNode* node, gx::GxRGBAProtocol* colour) {
    colour->setOpacity(0);
    node->runAction(gx::GxFadeIn::create(UpdateLayer::kFadeSeconds));
}

}  // namespace

// The new layer's one reference is either dropped on failure or handed to the autorelease pool, so
// the caller must add the layer to a parent or retain it to keep it.
UpdateLayer* UpdateLayer::create(gx::GxArray* args, int touchPriority) {
    auto* layer = new UpdateLayer();
    if (!layer->buildStartUI(args, touchPriority)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// m_self is a shared cell holding this layer's address. Callbacks take a weak pointer to the cell,
// so they neither keep the layer alive nor reach it once it is gone.
UpdateLayer::UpdateLayer() : m_self(std::make_shared<UpdateLayer*>(this)) {
    const std::string storage = gx::GxFileUtils::sharedFileUtils()->getWritablePath() + kStorageFolder;
    m_assetsManager = std::make_unique<AssetsManager>(SERVER_ROOT_URL(), VERSION_CHECK_URL(), storage);
    m_assetsManager->setConnectionTimeout(kConnectionTimeoutSeconds);
    m_assetsManager->setDelegate(this);
}

UpdateLayer::~UpdateLayer() {
    *m_self = nullptr;
    // No report may reach the layer from here on, also none the updater's thread is about to queue.
    m_assetsManager->setDelegate(nullptr);
    // Destroyed here by hand, while the other members still exist, because the callback given to
    // checkUpdate captures the bare this pointer.
    m_assetsManager.reset();
}

bool UpdateLayer::buildStartUI(gx::GxArray*, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    // One lower than the layer, which puts the button ahead of it for touches: a layer at -128
    // gets a button at -129.
    m_buttonPriority = touchPriority - 1;
    if (gx::GxSprite* background = gx::GxSprite::create(kBackground)) {
        const gx::GxSize visible = gx::GxDirector::sharedDirector()->getVisibleSize();
        background->setPosition(gx::GxPoint(visible.width / 2.0f, visible.height / 2.0f));
        addChild(background);
    }
    // Must exist before the first setStatus call, which uses the label without a null check. The
    // login, the first step that can set a status, starts no earlier than onEnter.
    m_statusLabel = gx::GxLabelTTF::create("", "Arial", 28.0f);
    m_statusLabel->setPosition(kStatusPosition);
    addChild(m_statusLabel);
    return true;
}

void UpdateLayer::onEnter() {
    GxLayer::onEnter();
    // Entering the screen begins the chain anew, so a failure before the next answer must lead
    // back to the check, not to a download.
    m_versionChecked = false;
    SKAnimationSprite* intro = SKAnimationSprite::create(kIntroSkeleton, kIntroAtlas);
    if (!intro) {
        callLogin();
        return;
    }
    intro->setHideOnEnd(false);
    intro->setResetOnEnd(false);
    std::weak_ptr<UpdateLayer*> self = m_self;
    intro->addAnimationEventCallback(
        SKAnimationSprite::kEventEnd,
        [self](NewSKBaseSprite*) {
            if (const std::shared_ptr<UpdateLayer*> layer = self.lock(); layer && *layer) {
                (*layer)->callLogin();
            }
        },
        false);
    intro->setPosition(DESIGN_CENTER);
    addChild(intro, 1);
    // An animation that does not start sends no end event, and the login would wait for it
    // forever. The intro is therefore taken away and the login started directly.
    if (!intro->playAnimationNumber(kIntroAnimation, false)) {
        intro->removeFromParentAndCleanup(true);
        callLogin();
    }
}

// Takes no arguments so that it can also serve as the retry popup's action: a failed login puts up
// a popup that calls this method again. The answer may come after the layer has gone, hence the
// check of the shared cell before anything is touched.
void UpdateLayer::callLogin() {
    std::weak_ptr<UpdateLayer*> self = m_self;
    PublishManager::getInstance()->login([self](PublishLoginInfo info) {
        const std::shared_ptr<UpdateLayer*> alive = self.lock();
        if (!alive || !*alive) {
            return;
        }
        UpdateLayer* layer = *alive;
        if (info.success) {
            layer->checkVersion();
            return;
        }
        layer->setStatus(kLoginFailed);
        gx::GxArray* args = gx::GxArray::create();
        // The platform's own text comes first, then '#' and the fixed phrase: "timeout" becomes
        // "timeout#登录失败".
        args->addObject(gx::GxString::create(info.text + "#" + kLoginFailed));
        args->addObject(gx::GxCallFunc::create(layer, gx::gxSelector(&UpdateLayer::callLogin)));
        if (CLayerRetry* retry = CLayerRetry::create(args, kDialogPriority)) {
            addPopup(retry);
        }
    });
}

void UpdateLayer::closePopHelper() {
    // The dialog standing now, not whatever carries the tag at the next step: the step this closes may
    // fail again meanwhile and put up a new dialog, which must stay.
    gx::GxScene* scene = runningScene();
    // Finding no dialog is normal: startUpdate and checkVersion call this whether or not one is
    // up.
    gx::GxNode* shown = scene ? scene->getChildByTag(kDialogTag) : nullptr;
    if (!shown) {
        return;
    }
    // Keeps the dialog valid until the delayed step runs, even if something else removes it from
    // the scene before then; the release in the lambda balances this. The removal is delayed
    // because the dialog's own button may be what led here, and the dialog must outlive that call.
    shown->retain();
    gx::GxDirector::sharedDirector()->performAfterDelay(
        [shown] {
            shown->removeFromParentAndCleanup(true);
            shown->release();
        },
        0.0f);
}

void UpdateLayer::checkVersion() {
    if (m_checking) {
        return;
    }
    // The retry dialog leads here too, so it is taken down before the new check.
    closePopHelper();
    m_checking = true;
    // Cleared before the updater is asked, since onError sets it and onVersionChecked reads it to
    // tell a silent failure from one already shown.
    m_reportedDuringCheck = false;
    setStatus(kCheckingData);
    // Answered at a later step, on this thread, while the screen goes on drawing; the updater answers
    // only while it lives, and it lives no longer than this layer.
    m_assetsManager->checkUpdate([this](bool found) { onVersionChecked(found); });
}

// With found false, onError has often reacted already with the start button or a retry dialog, and
// nothing more may be put up.
void UpdateLayer::onVersionChecked(bool found) {
    m_checking = false;
    if (!found) {
        // A reply the updater cannot read, or no server address, leaves no report and nothing to press:
        // offer the retry.
        if (!m_reportedDuringCheck) {
            onError(gx::extension::NetworkFailed);
        }
        return;
    }
    // From here on, the retry in onError repeats the download instead of the check.
    m_versionChecked = true;
    if (m_assetsManager->hasDataUpdate()) {
        // A data package is fetched at once without asking the player, while image packages wait
        // for the button. The mode must be set before showProgress, which chooses its status text
        // by it.
        m_dataMode = true;
        showProgress();
        m_assetsManager->update();
        return;
    }
    setStatus(kUpdateOffered);
    showActionButton(kUpdateCaption, ButtonMode::Update, true);
}

// Keeps at most one button on the screen by removing the old one first. The caption is a child of
// the layer, not of the menu, so it gets its own tag, the same position and its own fade.
void UpdateLayer::showActionButton(const char* caption, ButtonMode mode, bool fade) {
    removeActionButton();
    gx::GxSprite* normal = gx::GxSprite::create(kButtonUp);
    gx::GxSprite* pressed = gx::GxSprite::create(kButtonDown);
    const gx::GxMenuSelector action = mode == ButtonMode::Update
                                          ? gx::gxSelector(&UpdateLayer::onUpdateButton)
                                          : gx::gxSelector(&UpdateLayer::onStartButton);
    gx::GxArray* items = gx::GxArray::create();
    // If either picture fails to load, the menu stays empty and only the caption appears.
    if (normal && pressed) {
        items->addObject(gx::GxMenuItemSprite::create(normal, pressed, this, action));
    }
    const gx::GxPoint position(gx::GxDirector::sharedDirector()->getWinSize().width / 2.0f, kButtonY);
    m_actionButton = gx::GxMenu::createWithArray(items);
    m_actionButton->setPosition(position);
    m_actionButton->setTouchPriority(m_buttonPriority);
    addChild(m_actionButton);
    if (fade) {
        fadeIn(m_actionButton, m_actionButton);
    }

    gx::GxLabelTTF* label = gx::GxLabelTTF::create(caption, "Arial", 30.0f);
    label->setColor(kCaptionColour);
    label->setPosition(position);
    addChild(label, 0, kCaptionTag);
    if (fade) {
        fadeIn(label, label);
    }
}

void UpdateLayer::removeActionButton() {
    if (m_actionButton) {
        m_actionButton->removeFromParentAndCleanup(true);
        // A null pointer marks that no button is up; showActionButton and startUpdate rely on it
        // to call this at any time.
        m_actionButton = nullptr;
        removeChildByTag(kCaptionTag, true);
    }
}

void UpdateLayer::onUpdateButton(gx::GxObject*) {
    CommonUtils::lockTouches();
    m_currentPackage = 1;
    // Each image version counts as one package: server version 12 over base version 9 gives 3
    // packages, and the progress status starts at "1/3".
    m_totalPackages = m_assetsManager->getServerImageVersion() - m_assetsManager->getImageVersionBase();
    char text[160];
    std::snprintf(text, sizeof(text), "更新包数：%d\n数据总量：%.3fMB\n是否更新?#更新详情", m_totalPackages,
                  static_cast<double>(m_assetsManager->getPackageSizeMB()));
    // Confirming starts the download. Cancelling just closes the dialog, and the update button
    // remains for another try.
    showDialog(text, this, gx::gxSelector(&UpdateLayer::startUpdate), this,
               gx::gxSelector(&UpdateLayer::closePopHelper));
    CommonUtils::unlockTouches();
}

void UpdateLayer::showDialog(const std::string& text, gx::GxObject* confirmTarget,
                             gx::GxCallFuncSelector confirm, gx::GxObject* cancelTarget,
                             gx::GxCallFuncSelector cancel) {
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxString::create(text));
    args->addObject(gx::GxCallFunc::create(confirmTarget, confirm));
    args->addObject(gx::GxCallFunc::create(cancelTarget, cancel));
    if (auto* dialog =
            static_cast<CLayerConfirmationDialog*>(CLayerConfirmationDialog::create(args, kDialogPriority))) {
        // The dialog is added straight to the scene and not pushed as a window, so closing it must
        // not pop one.
        dialog->setPopWindowOnClose(false);
        dialog->setTag(kDialogTag);
        addPopup(dialog);
    }
}

// Reached from the offer's confirm button, from the retry after a failed download and from
// onSuccess for the next package. It therefore clears whatever button or dialog may be up, and
// leaves m_currentPackage alone so that a retry shows the same number.
void UpdateLayer::startUpdate() {
    removeActionButton();
    closePopHelper();
    showProgress();
    m_assetsManager->update();
}

void UpdateLayer::showProgress() {
    // The bar is built once and reused for the following packages; only its percentage goes back
    // to 0.
    if (!m_progressBar) {
        if (gx::GxSprite* fill = gx::GxSprite::create(kBarFill)) {
            m_progressBar = gx::GxProgressTimer::create(fill);
            m_progressBar->setType(gx::kGxProgressTimerTypeBar);
            // The midpoint at the left edge and a change rate of 1 across and 0 upwards make the
            // fill grow from left to right at full height.
            m_progressBar->setMidpoint(gx::GxPoint(0.0f, 0.0f));
            m_progressBar->setBarChangeRate(gx::GxPoint(1.0f, 0.0f));
            m_progressBar->setPosition(kBarPosition);
            addChild(m_progressBar);
            const gx::GxSize size = m_progressBar->getContentSize();
            const gx::GxPoint centre(size.width / 2.0f, size.height / 2.0f);
            // The track at -1 is drawn behind the fill and the frame at 1 over it. Both are
            // children of the bar, so they go when it is removed.
            for (const auto& [picture, z] : {std::pair{kBarTrack, -1}, std::pair{kBarFrame, 1}}) {
                if (gx::GxSprite* part = gx::GxSprite::create(picture)) {
                    part->setPosition(centre);
                    m_progressBar->addChild(part, z);
                }
            }
        }
    }
    if (m_progressBar) {
        m_progressBar->setPercentage(0.0f);
    }
    setStatus(m_dataMode ? kCheckingData
                         : std::to_string(m_currentPackage) + "/" + std::to_string(m_totalPackages));
}

void UpdateLayer::removeProgressBar() {
    if (m_progressBar) {
        m_progressBar->removeFromParentAndCleanup(true);
        m_progressBar = nullptr;
    }
}

void UpdateLayer::onProgress(int percent) {
    // There is no bar when the fill picture could not be loaded; the download then goes on without
    // one.
    if (m_progressBar) {
        m_progressBar->setPercentage(static_cast<float>(percent));
    }
}

// For image packages the updater, not the counter, decides when to stop. With three packages the
// status runs "1/3", "2/3", "3/3"; after the third the counter is 4, isUpToDate holds and the
// start button comes. After a data package, image packages may still be outstanding, and these are
// offered to the player first.
void UpdateLayer::onSuccess() {
    if (!m_dataMode) {
        ++m_currentPackage;
        if (!m_assetsManager->isUpToDate()) {
            startUpdate();
            return;
        }
        setStatus(kUpdateDone);
        showStartButton();
        return;
    }
    if (m_assetsManager->isUpToDate()) {
        setStatus(kUpToDate);
        showStartButton();
    } else {
        // The bar at height 55 and the button at 62 share the same place, so the bar has to go
        // first.
        removeProgressBar();
        setStatus(kUpdateOffered);
        showActionButton(kUpdateCaption, ButtonMode::Update, true);
    }
    // Cleared last, so that the next success counts as an image package and showProgress writes
    // package numbers.
    m_dataMode = false;
}

void UpdateLayer::onError(UpdateErrorCode errorCode) {
    m_reportedDuringCheck = true;
    // Reported as an error, yet a good outcome: nothing needs downloading and the game can start.
    if (errorCode == gx::extension::NoNewVersion) {
        setStatus("");
        showStartButton();
        return;
    }
    setStatus(kConnectionFailed);
    // Confirming repeats the step that failed, and cancelling ends the game.
    showDialog(kRetryQuestion, this,
               m_versionChecked ? gx::gxSelector(&UpdateLayer::startUpdate)
                                : gx::gxSelector(&UpdateLayer::checkVersion),
               GameScene::getInstance(), gx::gxSelector(&GameScene::quitGame));
}

void UpdateLayer::showStartButton() {
    // Read before removeProgressBar sets the pointer to null. A button that takes over from the
    // bar appears at once; on a screen without a bar it fades in.
    const bool fade = m_progressBar == nullptr;
    removeProgressBar();
    showActionButton(kStartCaption, ButtonMode::Start, fade);
    if (CLayerNoticeBoard* board = CLayerNoticeBoard::create()) {
        addChild(board, kPopupZOrder);
    }
}

void UpdateLayer::onStartButton(gx::GxObject*) {
    CommonUtils::lockTouches();
    CAudio::getInstance()->playEffect("click_normal");
    CWeb::getInstance()->CreatUser("");
    CommonUtils::unlockTouches();
}

// The room is twice the distance from the label's centre to the nearer edge. In a window 960 wide,
// x = 854 leaves 106 on the right, so 212 in all, and a text 424 wide is drawn at 0.5. The height
// allows 2 * 19 = 38. The smaller factor wins, and a text that fits stays at 1.
void UpdateLayer::setStatus(const std::string& text) {
    m_statusLabel->setString(text.c_str());
    // The label stays centred where it stands, near the window's corner; a text that would pass the
    // window's edge there is drawn smaller instead.
    const gx::GxSize window = gx::GxDirector::sharedDirector()->getWinSize();
    const gx::GxSize size = m_statusLabel->getContentSize();
    float scale = 1.0f;
    // An empty text can measure 0, which must not become a divisor.
    if (size.width > 0.0f) {
        scale = std::min(scale,
                         2.0f * std::min(kStatusPosition.x, window.width - kStatusPosition.x) / size.width);
    }
    if (size.height > 0.0f) {
        scale = std::min(scale,
                         2.0f * std::min(kStatusPosition.y, window.height - kStatusPosition.y) / size.height);
    }
    m_statusLabel->setScale(std::max(scale, 0.0f));
}
