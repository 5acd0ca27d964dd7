/*
 * Makes the icon as an autoreleased node with id 0, which its owner then replaces.
 */
#include "Classes/campaign/BattleLegionGeneralIcon.h"

BattleLegionGeneralIcon* BattleLegionGeneralIcon::create() {
    auto* icon = new BattleLegionGeneralIcon();
    return gx::gxAutoreleaseIfInit(icon, icon->init());
}
