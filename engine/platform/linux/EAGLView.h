#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/GxGeometry.h"

namespace gx {

class GxGLContext;
class GxView;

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
    // A window of width x height points with the given title; its context is current and it becomes the
    // shared view. Null, with a log line, when the platform gives no window or context.
    static std::unique_ptr<EAGLView> viewWithFrame(int width, int height, const char* title);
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

    bool makeCurrent();
    // Presents the frame drawn since the last one; the frame observer sees it first.
    void swapBuffers();
    // Called with each finished frame still in the back buffer, just before it is presented.
    void setFrameObserver(std::function<void()> observer);
    // The window changed size: the surface size is read again and a frame is drawn at once.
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
    // Text input off, and the will hide and did hide notices.
    bool resignFirstResponder();
    bool isFirstResponder() const { return !m_isUseUITextField; }
    bool hasText() const { return false; }
    // Committed text (UTF-8) for the attached text-input delegate; dropped unless first responder.
    void insertText(const char* text);
    void deleteBackward();
    // The text being composed by the input method; empty ends the composition.
    void setMarkedText(const char* text);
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

    EAGLView(GxGLContext* context, std::unique_ptr<GxGLContext> ownedContext);

    ActiveTouch* findTouch(int id);
    ActiveTouch* addTouch(int id, float x, float y);
    void cancelActiveTouches();
    void postKeyboardNotices(bool show);
    void drawSubviews();

    std::unique_ptr<GxGLContext> m_ownedContext;
    GxGLContext* m_context;
    GxSize m_size;
    GxRect m_frame;
    GxRect m_originalRect;
    bool m_isUseUITextField = true;
    std::string m_markedText;
    GxRect m_caretRect;
    std::optional<KeyboardFrames> m_keyboardShowNotification;
    bool m_keyboardShown = false;
    float m_keyboardHeight = 0.0f;
    std::array<ActiveTouch, 10> m_touches{};
    std::function<void()> m_frameObserver;
    std::vector<std::shared_ptr<GxView>> m_subviews;
};

}  // namespace gx
