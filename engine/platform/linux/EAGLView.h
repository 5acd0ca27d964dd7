#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/GxGeometry.h"

namespace gx {

class GxES2Renderer;
class GxGLContext;
class GxTextField;
class GxView;

// The platform's names of the colour formats a view is asked for.
constexpr const char* kEAGLColorFormatRGB565 = "EAGLColorFormat565";
constexpr const char* kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";

enum class GxTouchPhase { kBegan, kMoved, kEnded, kCancelled };

enum class GxKeyboardNotice { kWillShow, kDidShow, kWillHide, kDidHide };

// The platform touch id of the mouse: the left button is one touch. Finger ids are the platform's.
constexpr int kGxMouseTouchId = -1;

// The platform view the engine draws into: a window with its GL ES 2.0 context, presenting frames, the
// source of touches (fingers and the left mouse button) for the GL view, and the text-input receiver for
// the text-input dispatcher. A desktop has no on-screen keyboard, so a keyboard model stands in for one:
// while the view is first responder, text input is on and the keyboard counts as shown, with a frame
// along the bottom edge of the window whose height is a setting. Main thread only.
class EAGLView {
public:
    // A window of width x height points with the given title, its surface in pixelFormat (one of the two
    // above) and depthFormat (a GL enum, 0 for none), multisampled when asked; its context is current and
    // it becomes the shared view. Null, with a log line, when the platform gives no window or context.
    static std::unique_ptr<EAGLView> viewWithFrame(int width, int height, const char* title,
                                                   const char* pixelFormat = kEAGLColorFormatRGB565,
                                                   unsigned int depthFormat = 0,
                                                   bool preserveBackbuffer = false,
                                                   bool multiSampling = false, unsigned int samples = 0);
    // The GL format of a platform colour format name: RGB565 for kEAGLColorFormatRGB565, else RGBA8.
    static unsigned int convertPixelFormat(const char* pixelFormat);
    // A view over a context and window that someone else owns and keeps open (the test harness's).
    static std::unique_ptr<EAGLView> viewWithContext(GxGLContext* context);
    // The last view made, or null once it is gone.
    static EAGLView* sharedEGLView();

    ~EAGLView();
    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    // The drawable's size in pixels.
    int getWidth() const;
    int getHeight() const;
    // Pixels per window point (above 1 on high-density screens).
    float getContentScaleFactor() const;
    // The window's size in points.
    GxSize getBoundsSize() const;
    // The view's frame in window points: where it sits after keyboard moves.
    const GxRect& getFrame() const { return m_frame; }
    // The surface size in pixels as of the last layout.
    const GxSize& surfaceSize() const { return m_size; }
    const std::string& pixelFormat() const { return m_pixelFormat; }
    unsigned int depthFormat() const;
    bool multiSampling() const;
    bool isPreserveBackbuffer() const { return m_preserveBackbuffer; }
    GxES2Renderer* getRenderer() const { return m_renderer.get(); }
    GxGLContext* context() const;
    // A point or rectangle in window points to surface pixels.
    GxPoint convertPointFromViewToSurface(const GxPoint& point) const;
    GxRect convertRectFromViewToSurface(const GxRect& rect) const;

    bool makeCurrent();
    // Presents the frame drawn since the last one; the frame observer sees it first.
    void swapBuffers();
    // Called with each finished frame still in the back buffer, just before it is presented.
    void setFrameObserver(std::function<void()> observer);
    // The window changed size: the renderer reads the surface size again and a frame is drawn at once, so
    // the resized surface never shows an empty frame.
    void layoutSubviews();

    // Platform views over the GL drawing, drawn over every frame in the order they were added; the view
    // holds them until they are removed. A view that shows elsewhere moves here.
    void addSubview(std::shared_ptr<GxView> view);
    void removeSubview(GxView* view);
    const std::vector<std::shared_ptr<GxView>>& getSubviews() const { return m_subviews; }

    // One platform touch. Fingers come normalised to the window (0..1), the mouse in window points.
    void handleFinger(GxTouchPhase phase, long long fingerId, float normalisedX, float normalisedY);
    void handleMouse(GxTouchPhase phase, float x, float y);
    // One touch in pixels, origin top left: passed to the GL view unless the keyboard is shown. A touch
    // that begins while it is shown closes it and is dropped for its whole life.
    void touches(GxTouchPhase phase, int id, float x, float y);
    void handleTouchesAfterKeyboardShow();

    // Text input on: touches in progress are cancelled in the engine (their ends would never arrive
    // there), the platform sends text, and the keyboard notices (will show, did show) go out.
    bool becomeFirstResponder();
    // Text input off, and the will hide and did hide notices. While a text field holds the keyboard the
    // field is asked to let go instead, and may refuse.
    bool resignFirstResponder();
    // True only while the view itself takes text; the marked text is dropped.
    bool canBecomeFirstResponder();
    bool isFirstResponder() const { return !m_isUseUITextField; }
    bool hasText() const { return false; }
    // Committed text (UTF-8) for the attached text-input delegate; dropped unless first responder.
    void insertText(const char* text);
    void deleteBackward();
    // The text being composed by the input method; empty ends the composition. Ignored while
    // composition is off.
    void setMarkedText(const char* text);
    // Off for secure text: the input method composes nothing (what is being composed is dropped).
    void setCompositionEnabled(bool enabled);
    bool isCompositionEnabled() const { return m_compositionEnabled; }
    // Commits the composed text, if any.
    void unmarkText();
    const std::string& getMarkedText() const { return m_markedText; }
    // The keys the text field takes from the keyboard itself: Backspace deletes, Return inserts "\n".
    void handleBackspaceKey();
    void handleReturnKey();

    // The keyboard's height in window points (0 by default): the start-up setting.
    void setKeyboardHeight(float points) { m_keyboardHeight = points; }
    float getKeyboardHeight() const { return m_keyboardHeight; }
    bool isKeyboardShown() const { return m_keyboardShown; }
    const GxRect& getCaretRect() const { return m_caretRect; }

    // The text field that holds the keyboard (the one a touch on the game dismisses), or null. Set and
    // cleared by the field; not retained.
    GxTextField* getFirstResponderField() const { return m_firstResponderField; }
    void setFirstResponderField(GxTextField* field) { m_firstResponderField = field; }
    // Where text is being entered, in window points (origin top left): the input method shows its
    // candidates beside it.
    void setTextInputRect(const GxRect& rect);

    // The input method's questions about the text's geometry. The view keeps no text of its own: every
    // position has the caret rectangle of the last keyboard shown, and no range has a rectangle.
    GxRect caretRectForPosition(int position) const { return m_caretRect; }
    GxRect firstRectForRange(int location, int length) const { return GxRectZero; }
    // Natural.
    int baseWritingDirectionForPosition(int position) const { return -1; }
    int comparePosition(int position, int other) const { return 0; }
    int offsetFromPosition(int from, int to) const { return 0; }
    std::string textInRange(int location, int length) const { return std::string(); }
    // None.
    int autocapitalizationType() const { return 0; }
    // A keyboard frame change in window points (origin top left), turned into design points for the
    // text-input dispatcher.
    void onKeyboardNotification(GxKeyboardNotice notice, const GxRect& begin, const GxRect& end,
                                float duration);
    // Moves the view up by distance design points (0 or less: back to where it started) so that a text
    // field stays above the keyboard. The window does not move: only the view's frame is kept.
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    // Another text field took over while the keyboard is shown: its will-show notice is sent again.
    void doAnimationWhenAnotherEditBeClicked();

private:
    struct ActiveTouch {
        int id = 0;
        float x = 0.0f;
        float y = 0.0f;
        bool used = false;
        // Began while the keyboard was shown, or cancelled when it came: nothing more reaches the engine.
        bool ignored = false;
    };
    struct KeyboardFrames {
        GxRect begin;
        GxRect end;
        float duration = 0.0f;
    };

    EAGLView(std::unique_ptr<GxES2Renderer> renderer, const char* pixelFormat, bool preserveBackbuffer);

    ActiveTouch* findTouch(int id);
    ActiveTouch* addTouch(int id, float x, float y);
    void cancelActiveTouches();
    void postKeyboardNotices(bool show);
    void drawSubviews();

    std::unique_ptr<GxES2Renderer> m_renderer;
    GxGLContext* m_context;
    std::string m_pixelFormat;
    bool m_preserveBackbuffer = false;
    GxSize m_size;
    GxRect m_frame;
    GxRect m_originalRect;
    bool m_isUseUITextField = true;
    std::string m_markedText;
    bool m_compositionEnabled = true;
    GxTextField* m_firstResponderField = nullptr;
    GxRect m_caretRect;
    std::optional<KeyboardFrames> m_keyboardShowNotification;
    bool m_keyboardShown = false;
    float m_keyboardHeight = 0.0f;
    std::array<ActiveTouch, 10> m_touches{};
    std::function<void()> m_frameObserver;
    std::vector<std::shared_ptr<GxView>> m_subviews;
};

}  // namespace gx
