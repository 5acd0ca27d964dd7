/*
 * Shows one system mail's title and body in a panel drawn by the base window; init looks the mail
 * up only after initMail has succeeded, so a refused argument ends in a null window from create
 * before anything is drawn.
 */
#include "Classes/social/CLayerSystemMailInfo.h"

#include "Classes/social/CMail.h"

namespace {

// The body is drawn over the inner panel.
constexpr int kBodyOver = 10;
const MailInfoWindow::Layout kLayout{
    gx::GxPoint(480.0f, 352.0f), 286.0f, -11.0f, 101.0f, 25.0f, -11.0f, kBodyOver, 114.5f};

}  // namespace

gx::GxLayer* CLayerSystemMailInfo::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerSystemMailInfo();
    return gx::gxAutoreleaseIfInit(window, window->init(args, touchPriority));
}

bool CLayerSystemMailInfo::init(gx::GxObject* args, int touchPriority) {
    if (!initMail(args, touchPriority)) {
        return false;
    }
    const CMail* mail = findMail();
    buildPanel(kLayout, mail->getTitle(), mail->getBody());
    return true;
}
