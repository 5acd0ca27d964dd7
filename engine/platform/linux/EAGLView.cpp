/*
 * Puts the engine's drawing, touches and keyboard input on top of an SDL window. A renderer is
 * made first and lends its GL context to the view, which then becomes the shared one. Finger and
 * mouse input is brought to pixels and filtered through a small touch table before it reaches the
 * GL view. Text goes to the text-input dispatcher while the view is first responder, and gaining
 * or losing that state sends notices for a modelled keyboard. The two halves meet in the shown
 * flag: while it is set, touches are held back from the game.
 */
#include "engine/platform/linux/EAGLView.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/GxDirector.h"
#include "engine/input/GxIMEDelegate.h"
#include "engine/input/GxIMEDispatcher.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/platform/linux/GxES2Renderer.h"
#include "engine/platform/linux/GxGLContext.h"
#include "engine/platform/linux/GxTextField.h"
#include "engine/platform/linux/GxView.h"

namespace gx {

namespace {

// Not owned: the constructor sets it and the destructor clears it, so callers must expect null
// before the first view and after the last.
EAGLView* s_sharedView = nullptr;

// The caret sits this far above the keyboard: the height of a small system font, in window points.
constexpr float kSmallSystemFontSize = 12.0f;

// Scales the origin as well as the size, so it converts whole rectangles between units that share
// the origin (0, 0).
GxRect scaleRect(const GxRect& rect, float scaleX, float scaleY) {
    return GxRect(rect.origin.x * scaleX, rect.origin.y * scaleY, rect.size.width * scaleX,
                  rect.size.height * scaleY);
}

GxEGLViewProtocol* glView() {
    return GxEGLView::sharedOpenGLView();
}

}  // namespace

std::unique_ptr<EAGLView> EAGLView::viewWithFrame(int width, int height, const char* title,
                                                  const char* pixelFormat, unsigned int depthFormat,
                                                  bool preserveBackbuffer, bool multiSampling,
                                                  unsigned int samples) {
    // A missing format name becomes RGB565 here, before the conversion, because
    // convertPixelFormat() would turn null into RGBA8.
    const char* format = pixelFormat ? pixelFormat : kEAGLColorFormatRGB565;
    std::unique_ptr<GxES2Renderer> renderer = GxES2Renderer::initWithDepthFormat(
        depthFormat, convertPixelFormat(format), multiSampling, samples, width, height, title);
    if (!renderer) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<EAGLView>(new EAGLView(std::move(renderer), format, preserveBackbuffer));
}

std::unique_ptr<EAGLView> EAGLView::viewWithContext(GxGLContext* context) {
    std::unique_ptr<GxES2Renderer> renderer = GxES2Renderer::withContext(context);
    if (!renderer) {
        return nullptr;
    }
    return std::unique_ptr<EAGLView>(new EAGLView(std::move(renderer), kEAGLColorFormatRGBA8, false));
}

// Compares the text, not the pointer, so a name built at run time matches too. Null and unknown
// names fall through to RGBA8.
unsigned int EAGLView::convertPixelFormat(const char* pixelFormat) {
    return pixelFormat && std::strcmp(pixelFormat, kEAGLColorFormatRGB565) == 0 ? kGxGLRGB565 : kGxGLRGBA8;
}

EAGLView* EAGLView::sharedEGLView() {
    return s_sharedView;
}

// m_renderer must stay declared before m_context: members are initialised in declaration order,
// and the context pointer is read from the renderer just moved in.
EAGLView::EAGLView(std::unique_ptr<GxES2Renderer> renderer, const char* pixelFormat, bool preserveBackbuffer)
    : m_renderer(std::move(renderer)),
      m_context(m_renderer->context()),
      m_pixelFormat(pixelFormat),
      m_preserveBackbuffer(preserveBackbuffer) {
    // The platform starts with text input on where there is no on-screen keyboard; here it is on only
    // while a text field wants it.
    SDL_StopTextInput();
    // Two units live side by side from here on: m_size is in surface pixels, while m_frame and
    // m_originalRect are in window points.
    m_size = m_renderer->backingSize();
    m_frame = GxRect(0.0f, 0.0f, m_context->getWindowSize().width, m_context->getWindowSize().height);
    m_originalRect = m_frame;
    s_sharedView = this;
}

EAGLView::~EAGLView() {
    // The views' GL objects go while the context is still there.
    for (const std::shared_ptr<GxView>& view : m_subviews) {
        // Someone else may still hold a view, which would otherwise keep a pointer to this
        // destroyed parent.
        view->m_superview = nullptr;
    }
    m_subviews.clear();
    // Only the platform's text input is stopped here. No hide notices go out while the view is
    // being torn down.
    if (isFirstResponder()) {
        SDL_StopTextInput();
    }
    // A newer view may have taken the shared place already, and must keep it.
    if (s_sharedView == this) {
        s_sharedView = nullptr;
    }
}

int EAGLView::getWidth() const {
    return static_cast<int>(m_context->getDrawableSize().width);
}

int EAGLView::getHeight() const {
    return static_cast<int>(m_context->getDrawableSize().height);
}

// Taken from the widths alone: a drawable 1600 pixels wide in a window of 800 points gives 2. A
// window without width gives 1, which avoids the division by zero.
float EAGLView::getContentScaleFactor() const {
    const GxSize bounds = getBoundsSize();
    return bounds.width > 0.0f ? m_context->getDrawableSize().width / bounds.width : 1.0f;
}

GxSize EAGLView::getBoundsSize() const {
    return m_context->getWindowSize();
}

unsigned int EAGLView::depthFormat() const {
    return m_renderer->depthFormat();
}

bool EAGLView::multiSampling() const {
    return m_renderer->multiSampling();
}

GxGLContext* EAGLView::context() const {
    return m_context;
}

// Goes through the fraction of the window, then the surface size of the last layout. In an 800 x
// 600 window with a 1600 x 1200 surface, (100, 50) becomes (200, 100). An empty window gives the
// zero point.
GxPoint EAGLView::convertPointFromViewToSurface(const GxPoint& point) const {
    const GxSize bounds = getBoundsSize();
    if (bounds.width <= 0.0f || bounds.height <= 0.0f) {
        return GxPointZero;
    }
    return GxPoint(point.x / bounds.width * m_size.width, point.y / bounds.height * m_size.height);
}

GxRect EAGLView::convertRectFromViewToSurface(const GxRect& rect) const {
    const GxSize bounds = getBoundsSize();
    if (bounds.width <= 0.0f || bounds.height <= 0.0f) {
        return GxRectZero;
    }
    const GxPoint origin = convertPointFromViewToSurface(rect.origin);
    return GxRect(origin.x, origin.y, rect.size.width * m_size.width / bounds.width,
                  rect.size.height * m_size.height / bounds.height);
}

bool EAGLView::makeCurrent() {
    return m_context->makeCurrent();
}

void EAGLView::swapBuffers() {
    // The subviews come first so that the observer sees the complete picture, and both precede the
    // swap, after which the back buffer's contents can't be relied on.
    drawSubviews();
    if (m_frameObserver) {
        m_frameObserver();
    }
    m_context->swapBuffers();
}

void EAGLView::setFrameObserver(std::function<void()> observer) {
    m_frameObserver = std::move(observer);
}

void EAGLView::layoutSubviews() {
    // The renderer has to take the new size before backingSize() is read, and both sizes must be
    // up to date before the scene is drawn. Only the size of m_frame changes: its origin keeps any
    // keyboard offset.
    m_renderer->resizeFromLayer();
    m_size = m_renderer->backingSize();
    m_frame.size = getBoundsSize();
    GxDirector::sharedDirector()->drawScene();
}

void EAGLView::addSubview(std::shared_ptr<GxView> view) {
    if (!view) {
        return;
    }
    // Keeps the view alive while it leaves its old place.
    const std::shared_ptr<GxView> held = view;
    held->removeFromSuperview();
    held->m_superview = this;
    m_subviews.push_back(held);
}

void EAGLView::removeSubview(GxView* view) {
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(),
                           [view](const std::shared_ptr<GxView>& held) { return held.get() == view; });
    if (it == m_subviews.end()) {
        return;
    }
    // Erasing may drop the last other reference, so this one keeps the view alive until its parent
    // pointer is cleared. A pointer that is not in the list has already returned above.
    const std::shared_ptr<GxView> held = *it;
    m_subviews.erase(it);
    held->m_superview = nullptr;
}

// The views lie over the whole window, outside the design's viewport too (the letterbox bars do).
void EAGLView::drawSubviews() {
    // With nothing to show, the frame is spared the GL state queries and changes below.
    const bool anyShown = std::any_of(m_subviews.begin(), m_subviews.end(),
                                      [](const std::shared_ptr<GxView>& view) { return !view->isHidden(); });
    if (!anyShown) {
        return;
    }
    // The engine's viewport and scissor state are saved here and put back at the end, since the
    // subviews need the whole drawable and the engine's own drawing relies on its settings.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) {
        glDisable(GL_SCISSOR_TEST);
    }
    const GxSize surface = m_context->getDrawableSize();
    glViewport(0, 0, static_cast<GLsizei>(surface.width), static_cast<GLsizei>(surface.height));
    const float contentScale = getContentScaleFactor();
    // By index, holding each view while it draws: a view may remove views (itself too) meanwhile, and a
    // frame with views allocates nothing for them.
    for (std::size_t i = 0; i < m_subviews.size(); ++i) {
        const std::shared_ptr<GxView> view = m_subviews[i];
        if (!view->isHidden()) {
            view->draw(surface, contentScale);
        }
    }
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
    }
}

// Touches

void EAGLView::handleFinger(GxTouchPhase phase, long long fingerId, float normalisedX, float normalisedY) {
    // Fingers arrive as fractions of the window: 0.5 across a drawable 1600 pixels wide is pixel
    // 800.
    const GxSize drawable = m_context->getDrawableSize();
    touches(phase, static_cast<int>(fingerId), normalisedX * drawable.width, normalisedY * drawable.height);
}

void EAGLView::handleMouse(GxTouchPhase phase, float x, float y) {
    // The mouse arrives in window points: x = 400 at a content scale of 2 is pixel 800, the same
    // unit that fingers are brought to.
    const float scale = getContentScaleFactor();
    touches(phase, kGxMouseTouchId, x * scale, y * scale);
}

void EAGLView::touches(GxTouchPhase phase, int id, float x, float y) {
    // The table entry carries a touch from its beginning to its end. A repeated beginning with the
    // same id reuses its entry instead of taking a second one.
    ActiveTouch* touch = findTouch(id);
    if (phase == GxTouchPhase::kBegan) {
        if (!touch) {
            touch = addTouch(id, x, y);
        }
        // At most ten touches are followed at once; one beyond them is not followed at all.
        if (!touch) {
            return;
        }
        // The touch is marked before the keyboard is dismissed. Dismissing can clear
        // m_keyboardShown at once, and without the mark this touch's later moves and end would
        // reach the game without a beginning.
        if (m_keyboardShown) {
            touch->ignored = true;
            handleTouchesAfterKeyboardShow();
            return;
        }
        // An entry already marked stays silent even if the platform reports its beginning again.
        if (touch->ignored) {
            return;
        }
        touch->x = x;
        touch->y = y;
        glView()->handleTouchesBegin(1, &id, &x, &y);
        return;
    }
    // Nothing began here: the platform reports the rest of a touch it never showed us.
    if (!touch) {
        return;
    }
    // Read before the entry is reset below, which would wipe the mark.
    const bool ignored = touch->ignored || m_keyboardShown;
    touch->x = x;
    touch->y = y;
    // An ended or cancelled touch gives up its entry even when ignored, or the table would fill
    // up. This happens before the GL view is told, so a handler that opens the keyboard does not
    // cancel a touch that has just ended.
    if (phase != GxTouchPhase::kMoved) {
        *touch = ActiveTouch{};
    }
    if (ignored) {
        return;
    }
    switch (phase) {
        case GxTouchPhase::kMoved:
            glView()->handleTouchesMove(1, &id, &x, &y);
            break;
        case GxTouchPhase::kEnded:
            glView()->handleTouchesEnd(1, &id, &x, &y);
            break;
        default:
            glView()->handleTouchesCancel(1, &id, &x, &y);
            break;
    }
}

// The text field's keyboard is this view's own: a touch on the game while it shows only dismisses it.
void EAGLView::handleTouchesAfterKeyboardShow() {
    resignFirstResponder();
}

EAGLView::ActiveTouch* EAGLView::findTouch(int id) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(),
                           [id](const ActiveTouch& touch) { return touch.used && touch.id == id; });
    return it == m_touches.end() ? nullptr : &*it;
}

EAGLView::ActiveTouch* EAGLView::addTouch(int id, float x, float y) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(),
                           [](const ActiveTouch& touch) { return !touch.used; });
    if (it == m_touches.end()) {
        return nullptr;
    }
    *it = ActiveTouch{id, x, y, true, false};
    return &*it;
}

// Gathers the live touches and cancels them in one call. The entries stay in use, marked ignored,
// so the platform's later moves and ends are still recognised and swallowed. The arrays take their
// length from m_touches, so count can't run past them.
void EAGLView::cancelActiveTouches() {
    int ids[std::tuple_size<decltype(m_touches)>::value];
    float xs[std::tuple_size<decltype(m_touches)>::value];
    float ys[std::tuple_size<decltype(m_touches)>::value];
    int count = 0;
    for (ActiveTouch& touch : m_touches) {
        if (touch.used && !touch.ignored) {
            // Marked before the call below, so that a handler leading back here does not cancel
            // the same touch twice.
            touch.ignored = true;
            ids[count] = touch.id;
            xs[count] = touch.x;
            ys[count] = touch.y;
            ++count;
        }
    }
    if (count > 0) {
        glView()->handleTouchesCancel(count, ids, xs, ys);
    }
}

// Text input

bool EAGLView::becomeFirstResponder() {
    // Already taking text: succeeds without cancelling touches or sending the notices again.
    if (isFirstResponder()) {
        return true;
    }
    cancelActiveTouches();
    // The flag reads the other way round: false means that the view itself is first responder.
    m_isUseUITextField = false;
    SDL_StartTextInput();
    postKeyboardNotices(true);
    return true;
}

bool EAGLView::resignFirstResponder() {
    // A field holding the keyboard decides for itself, and its answer is returned unchanged. The
    // view's own state is left alone on this path.
    if (m_firstResponderField) {
        return m_firstResponderField->resignFirstResponder();
    }
    if (!isFirstResponder()) {
        return true;
    }
    // The state changes before the notices go out, so a listener asking isFirstResponder() already
    // gets false. Text still being composed is dropped, not committed.
    m_isUseUITextField = true;
    m_markedText.clear();
    SDL_StopTextInput();
    postKeyboardNotices(false);
    return true;
}

bool EAGLView::canBecomeFirstResponder() {
    m_markedText.clear();
    return isFirstResponder();
}

void EAGLView::insertText(const char* text) {
    // Committed text replaces whatever was being composed, so the composition is cleared even when
    // the text itself is then dropped.
    m_markedText.clear();
    if (!isFirstResponder() || !text) {
        return;
    }
    // The length is in bytes, not characters, and leaves out the terminating zero.
    GxIMEDispatcher::sharedDispatcher()->dispatchInsertText(text, static_cast<int>(std::strlen(text)));
}

void EAGLView::deleteBackward() {
    m_markedText.clear();
    if (isFirstResponder()) {
        GxIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    }
}

void EAGLView::setMarkedText(const char* text) {
    // Null, a view that is not first responder and disabled composition all end in an empty
    // string, so an old composition never lingers.
    m_markedText = (text && isFirstResponder() && m_compositionEnabled) ? text : "";
}

void EAGLView::setCompositionEnabled(bool enabled) {
    m_compositionEnabled = enabled;
    if (!enabled) {
        m_markedText.clear();
    }
}

void EAGLView::setTextInputRect(const GxRect& rect) {
    // SDL takes whole numbers, so fractions of a point are cut off.
    SDL_Rect area{static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y),
                  static_cast<int>(rect.size.width), static_cast<int>(rect.size.height)};
    SDL_SetTextInputRect(&area);
}

void EAGLView::unmarkText() {
    if (m_markedText.empty()) {
        return;
    }
    // The text is taken out and the member cleared before dispatching, so a listener finds no
    // composition left. The explicit clear matters because a moved-from string has no specified
    // content. No responder check is needed: marked text is stored only while first responder, and
    // resigning clears it.
    const std::string text = std::move(m_markedText);
    m_markedText.clear();
    GxIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
}

void EAGLView::handleBackspaceKey() {
    if (isFirstResponder()) {
        deleteBackward();
    }
}

void EAGLView::handleReturnKey() {
    if (isFirstResponder()) {
        insertText("\n");
    }
}

// The keyboard model: it slides in along the bottom edge of the window and out again at once.
void EAGLView::postKeyboardNotices(bool show) {
    // Frames are in window points with y running down. In an 800 x 600 window with a keyboard 200
    // high, hidden starts at y = 600, just below the edge, and shown at y = 400. With height 0 the
    // two coincide, but the notices are still sent.
    const GxSize bounds = m_frame.size;
    const GxRect hidden(0.0f, bounds.height, bounds.width, m_keyboardHeight);
    const GxRect shown(0.0f, bounds.height - m_keyboardHeight, bounds.width, m_keyboardHeight);
    if (show) {
        onKeyboardNotification(GxKeyboardNotice::kWillShow, hidden, shown, 0.0f);
        onKeyboardNotification(GxKeyboardNotice::kDidShow, hidden, shown, 0.0f);
    } else {
        onKeyboardNotification(GxKeyboardNotice::kWillHide, shown, hidden, 0.0f);
        onKeyboardNotification(GxKeyboardNotice::kDidHide, shown, hidden, 0.0f);
    }
}

void EAGLView::onKeyboardNotification(GxKeyboardNotice notice, const GxRect& beginFrame,
                                      const GxRect& endFrame, float duration) {
    const GxSize viewSize = m_frame.size;
    // The window's y runs down from the top edge, the engine's up from the bottom one.
    GxRect begin = beginFrame;
    GxRect end = endFrame;
    // Measures from the bottom edge to the rectangle's lower side. In a window 600 high, a
    // keyboard 200 high at y = 400 comes out at 0, and the hidden one at y = 600 comes out at
    // -200.
    begin.origin.y = viewSize.height - begin.origin.y - begin.size.height;
    end.origin.y = viewSize.height - end.origin.y - end.size.height;

    // From window points to pixels first, because the GL view's viewport and scales work in
    // pixels. Dividing by its scales further down then gives design points.
    const float contentScale = getContentScaleFactor();
    begin = scaleRect(begin, contentScale, contentScale);
    end = scaleRect(end, contentScale, contentScale);

    GxEGLViewProtocol* view = glView();
    const float viewPortY = view->getViewPortRect().origin.y;
    if (viewPortY < 0.0f) {
        begin.origin.y += viewPortY;
        begin.size.height -= viewPortY;
        end.size.height -= viewPortY;
    }
    begin = scaleRect(begin, 1.0f / view->getScaleX(), 1.0f / view->getScaleY());
    end = scaleRect(end, 1.0f / view->getScaleX(), 1.0f / view->getScaleY());

    KeyboardNotificationInfo info;
    info.begin = begin;
    info.end = end;
    info.duration = duration;
    GxIMEDispatcher* dispatcher = GxIMEDispatcher::sharedDispatcher();
    switch (notice) {
        case GxKeyboardNotice::kWillShow:
            // Keeps the frames as they came in, not the converted ones, so that a repeat is
            // converted afresh with the scales in force at that time.
            m_keyboardShowNotification = KeyboardFrames{beginFrame, endFrame, duration};
            dispatcher->dispatchKeyboardWillShow(info);
            break;
        case GxKeyboardNotice::kDidShow:
            dispatcher->dispatchKeyboardDidShow(info);
            m_caretRect = GxRect(end.origin.x,
                                 viewSize.height - (end.origin.y + end.size.height + kSmallSystemFontSize),
                                 end.size.width, 0.0f);
            // Set after the dispatch, so listeners of this notice still read false from
            // isKeyboardShown(). The did-hide case likewise clears it last.
            m_keyboardShown = true;
            break;
        case GxKeyboardNotice::kWillHide:
            dispatcher->dispatchKeyboardWillHide(info);
            break;
        case GxKeyboardNotice::kDidHide:
            m_caretRect = GxRectZero;
            dispatcher->dispatchKeyboardDidHide(info);
            m_keyboardShown = false;
            break;
    }
}

void EAGLView::doAnimationWhenKeyboardMoveWithDuration(float duration, float distance) {
    // Design points times the GL view's scale are pixels, and dividing by the content scale gives
    // window points: 100 at a scale of 1.5 and a content scale of 2 moves the view by 75. Negative
    // distances count as 0.
    const float points = std::max(distance, 0.0f) * glView()->getScaleY() / getContentScaleFactor();
    // Starts from the original place each time, so repeated moves replace one another instead of
    // adding up.
    m_frame = m_originalRect;
    m_frame.origin.y -= points;
}

void EAGLView::doAnimationWhenAnotherEditBeClicked() {
    if (m_keyboardShowNotification) {
        // A copy, because the call takes the frames by reference and assigns
        // m_keyboardShowNotification again while handling the notice. Nothing is sent if no
        // will-show notice has come yet.
        const KeyboardFrames frames = *m_keyboardShowNotification;
        onKeyboardNotification(GxKeyboardNotice::kWillShow, frames.begin, frames.end, frames.duration);
    }
}

}  // namespace gx
