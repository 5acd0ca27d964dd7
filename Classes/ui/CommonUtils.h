#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/GxArray.h"
#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"

namespace gx {
class GxLabelTTF;
class GxLayer;
class GxNode;
class GxProgressTimer;
class GxSpriteFrame;
namespace extension {
class GxScale9Sprite;
class GxTableView;
class GxTableViewDataSource;
class GxTableViewDelegate;
}  // namespace extension
}  // namespace gx

// Helpers the screens share. Main thread only.
class CommonUtils {
public:
    // An invisible touchable node (ButtonNode.h).
    class ButtonNode;
    // A node that hands each frame's time to a function (UpdateNode.h).
    class UpdateNode;
    // A sprite whose edges fade out to transparent (MaskSprite.h).
    class MaskSprite;

    // A push button of two pictures: pressed shows while a touch that began on the button is on it,
    // normal otherwise; onClick runs when such a touch is lifted on it (an empty one is skipped). The
    // touch size is touchSize, or, when it is under one point either way, normal's content size plus
    // five points each way; it is centred on the button's position, so callers place both pictures at
    // the button's origin. Non-swallowing, priority 1. Null when either picture is.
    static ButtonNode* getButton(gx::GxNode* normal, gx::GxNode* pressed, std::function<void()> onClick,
                                 const gx::GxSize& touchSize);
    // getButton over two pictures named as sprite frames or image files (the white square when neither),
    // with the default touch size.
    static ButtonNode* getImageButton(const char* normalImage, const char* pressedImage,
                                      std::function<void()> onClick);
    // The sprite frame of that name, else a frame over the image file of that name, else one over the
    // engine's 2x2 white texture: never null.
    static gx::GxSpriteFrame* getSpriteFrame(const char* name);

    // One touch lock more: while any is held the director's touch dispatcher delivers no touch (unless a
    // popup keeps touches open). The first also cancels every touch a delegate has claimed, whose end
    // would otherwise never come.
    static void lockTouches();
    // One touch lock less; touches flow again when the last one goes. An extra unlock changes nothing.
    static void unlockTouches();
    // The locks held now.
    static int getTouchLockCount();
    // For popups that must answer under any lock (the retry popup): touches are delivered whatever locks
    // are held until as many stopKeepingTouchesOpen as keepTouchesOpen have come; then the locks decide
    // again.
    static void keepTouchesOpen();
    static void stopKeepingTouchesOpen();

    // The touch priority steps before priority (asked that much earlier), held at the smallest int.
    static int priorityBefore(int priority, int steps);
    // Closes the current page's top window when it is window: a popup closing itself never takes another
    // window down in its place. False when it was not the top.
    static bool closeWindowIfTop(gx::GxLayer* window);
    // Whether node is the layer of the current page's top window.
    static bool isTopWindow(const gx::GxNode* node);
    // The bounding box of inner, a child of holder, in holder's parent's space.
    static gx::GxRect boxInParent(gx::GxNode* holder, gx::GxNode* inner);

    // The font of the game's dialogs and plates.
    static constexpr const char* kDialogFont = "FZDaHei-B02S";
    // Text in the dialog font, its lines centred and wrapped within width, in colour.
    static gx::GxLabelTTF* centredLabel(const std::string& text, float size, float width,
                                        gx::gxColor3B colour);

    // The picture (an image file, else a frame of a loaded sheet) stretched to size, keeping corner.x points
    // of it left and right and corner.y above and below, at the position on parent. Null, with nothing added,
    // when no nine-slice can be made of it.
    static gx::extension::GxScale9Sprite* addStretched(gx::GxNode* parent, const char* picture,
                                                       const gx::GxPoint& corner, const gx::GxSize& size,
                                                       const gx::GxPoint& position);

    // A horizontal table of the view size at parent's origin, its rows from the data source, told of
    // touches through the delegate. Null, with nothing added, when none can be made.
    static gx::extension::GxTableView* addHorizontalTable(gx::GxNode* parent,
                                                          gx::extension::GxTableViewDataSource* source,
                                                          gx::extension::GxTableViewDelegate* delegate,
                                                          const gx::GxSize& size);

    // A bar of the picture that fills from the left by its percentage (full at first), anchored at its
    // bottom left at the position on parent, at z. Null, with nothing added, when no picture is found.
    static gx::GxProgressTimer* addLeftToRightBar(gx::GxNode* parent, const char* picture,
                                                  const gx::GxPoint& position, int z);

    // How full a bar of count out of needed is, 0 to 100; a need of 0 or less is met.
    static float fillPercentage(int count, int needed);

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

// Appends the UTF-8 text's characters (code points, so a character beyond U+FFFF stays whole) to out:
// with mode 1 every prefix, shortest first ("a", "ab", "abc"), with any other mode one string per
// character. Appends after what out holds; null text or text that is not UTF-8 appends nothing. Whoever
// counts UTF-16 units sums the pieces' own (gxUtf8Utf16Length).
void str_to_char_utf8(const char* text, std::vector<std::string>& out, int mode);
// The bytes of the UTF-8 text's first `characters` characters, cut as str_to_char_utf8 cuts them, and in
// count the characters of the whole text; false, both untouched, for null text or text that is not UTF-8.
// Allocates nothing once it has met as long a text, so a list row can cut a text each time it is shown.
bool utf8Prefix(const char* text, size_t characters, size_t& bytes, size_t& count);
