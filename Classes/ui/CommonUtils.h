#pragma once

#include <string>

#include "engine/base/GxArray.h"
#include "engine/base/GxTypes.h"

namespace gx {
class GxLabelTTF;
}

// Helpers the screens share. Main thread only.
class CommonUtils {
public:
    // An invisible touchable node (ButtonNode.h).
    class ButtonNode;

    // One touch lock more: while any is held the director's touch dispatcher delivers no touch.
    static void lockTouches();
    // One touch lock less; touches flow again when the last one goes. An extra unlock changes nothing.
    static void unlockTouches();
    // The locks held now.
    static int getTouchLockCount();

    // The font of the game's dialogs and plates.
    static constexpr const char* kDialogFont = "FZDaHei-B02S";
    // Text in the dialog font, its lines centred and wrapped within width, in colour.
    static gx::GxLabelTTF* centredLabel(const std::string& text, float size, float width,
                                        gx::gxColor3B colour);

    // The element of a window's or popup's arguments at the index when it is of class T; null past the end
    // or for another class.
    template <class T>
    static T* argumentAt(gx::GxArray* args, unsigned int index) {
        return index < args->count() ? dynamic_cast<T*>(args->objectAtIndex(index)) : nullptr;
    }
    // A dialog's text, the message, "#" and the title, taken apart; without "#" the title is "测试使用".
    // A further "#" ends the title.
    static void splitMessageAndTitle(const std::string& text, std::string& message, std::string& title);
};
