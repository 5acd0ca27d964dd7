#pragma once

#include <string>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxSelectors.h"
#include "engine/base/GxTypes.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {
class GxLabelTTF;
class GxLayer;
class GxNode;
class GxObject;
class GxSprite;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// What the friends', strangers' and invitation windows build alike: their labels, shadowed titles, close
// button, the modal set-up, the pop-in, a player's head and a mail row's parts. Main thread only.
class SocialWindowParts {
public:
    // What a mail's row or window names a sender by whom the server does not know.
    static constexpr const char* kUnknownName = "未知";
    // The lists' font and the dialogs'.
    static constexpr const char* kListFont = "HelveticaNeue-Medium";
    static constexpr const char* kDialogFont = "FZDaHei-B02S";
    static constexpr gx::gxColor3B kTitleColour{252, 208, 35};
    static constexpr gx::gxColor3B kBlack{0, 0, 0};
    static constexpr gx::gxColor3B kWhite{255, 255, 255};
    static constexpr gx::gxColor3B kCaptionColour{68, 51, 51};
    static constexpr gx::gxColor3B kValueColour{157, 0, 8};
    static constexpr gx::gxColor3B kLastLoginColour{139, 57, 9};
    // A window's buttons are served this many steps before it, its tables twice as many.
    static constexpr int kButtonsBefore = 100;
    static constexpr int kTablesBefore = 200;
    // What a list row holds: the rows of the search results and of the friend list.
    static constexpr float kRowWidth = 696.0f;
    static constexpr float kRowHeight = 112.0f;

    // A label in the font at the position on parent: wrapped in box.width (free width when 0), aligned so;
    // centred on the position.
    static gx::GxLabelTTF* addText(gx::GxNode* parent, const std::string& text, const char* font, float size,
                                   const gx::GxSize& box, gx::GxTextAlignment alignment,
                                   const gx::gxColor3B& colour, const gx::GxPoint& position);
    // The text twice: a black copy at shadow, then the coloured one at position. Answers the coloured one,
    // and the black one in shadowLabel when asked.
    static gx::GxLabelTTF* addShadowed(gx::GxNode* parent, const std::string& text, const char* font,
                                       float size, const gx::GxSize& box, gx::GxTextAlignment alignment,
                                       const gx::gxColor3B& colour, const gx::GxPoint& position,
                                       const gx::GxPoint& shadow, gx::GxLabelTTF** shadowLabel = nullptr);

    // One white line in the list font growing rightwards from shadow.x, over its black copy at shadow, 2
    // points lower. Answers the white one, and the black one in shadowLabel when asked.
    static gx::GxLabelTTF* addNameLine(gx::GxNode* parent, const std::string& text, float size,
                                       const gx::GxPoint& shadow, gx::GxLabelTTF** shadowLabel = nullptr);

    // The priority a window's buttons are served at.
    static int buttonPriority(int windowPriority);

    // Dims the screen and makes the window take every touch at its priority (its touchBegan says yes).
    static void makeModal(gx::GxLayer* window, int touchPriority);
    // The round close button, 70 x 70, served before the window, acting on a release inside.
    static gx::extension::GxControlButton* addCloseButton(gx::GxNode* parent, const gx::GxPoint& position,
                                                          int windowPriority, gx::GxObject* target,
                                                          gx::GxControlSelector action);
    // The red band of a window's title, 697 x 57 centred at centre, its flourishes at the x given and the
    // title over its shadow, shadowDrop points lower.
    static gx::GxLabelTTF* addTitleBand(gx::GxNode* parent, const std::string& title,
                                        const gx::GxPoint& centre, float leftFlourishX, float rightFlourishX,
                                        float shadowDrop);

    // The player's head at the position: the round backing, the avatar general's "<id>_head.png" (hidden
    // when there is no such picture) and the frame. Answers the avatar's picture, for showHead.
    static gx::GxSprite* addHead(gx::GxNode* parent, int avatarId, const gx::GxPoint& position);
    // The head's avatar picture turned to another avatar's, hidden when there is no such picture.
    static void showHead(gx::GxSprite* head, int avatarId);
    // A mail's sender as the cache knows him: his head on the row and his name, or kUnknownName for a
    // sender it has no profile of, into name (whose storage is kept, as previewInto's).
    static void showSender(gx::GxSprite* head, int senderId, std::string& name);

    // A mail row's two backgrounds, the new mail's and the read one's, 692 x 108 with their bottom left at
    // one point behind the row's other parts: each is made the first time it shows and then only shown
    // or hidden, so that a reused row turns from one to the other without a new node.
    struct MailBackground {
        gx::GxNode* fresh = nullptr;
        gx::GxNode* read = nullptr;
    };
    static void showMailBackground(gx::GxNode* parent, MailBackground& background, bool isNew,
                                   const gx::GxPoint& position);
    // A mail row's red plate under the headline, 263 x 45, centred at position.
    static void addMailPlate(gx::GxNode* parent, const gx::GxPoint& position);
    // The characters of a mail's body that its row shows.
    static constexpr int kPreviewCharacters = 20;
    // The body's first kPreviewCharacters characters followed by "...", or the whole of a shorter body.
    // Characters are UTF-8 code points; a body that is not UTF-8 previews as nothing.
    static std::string previewOf(const std::string& body);
    // The same into out, whose storage is kept: a reused row's preview allocates nothing once out has held
    // one as long.
    static void previewInto(const std::string& body, std::string& out);
    // The text on a row's label, the label hidden for an empty text: a label that draws nothing keeps the
    // texture it has for its next text, where an empty text would take a new one each time it shows.
    static void showText(gx::GxLabelTTF* label, const std::string& text);
    // The preview in one line growing rightwards from position, in the caption colour.
    static gx::GxLabelTTF* addPreview(gx::GxNode* parent, const std::string& body,
                                      const gx::GxPoint& position);
};
