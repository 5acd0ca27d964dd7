#include "engine/platform/linux/GxRunLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/GxDirector.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxApplication.h"
#include "engine/platform/linux/GxDisplayLink.h"
#include "engine/platform/linux/GxPlatformDelegate.h"
#include "engine/services/GxClock.h"

namespace gx {

namespace {

// A refresh that is due further ahead than this means the clock was set back: start counting anew.
constexpr double kMaxWaitSeconds = 2.0 * GxRunLoop::kRefreshSeconds;
// After a long stall the display links hear of at most a second of missed refreshes.
constexpr int kMaxRefreshesPerPass = 60;

GxTouchPhase fingerPhase(Uint32 type) {
    switch (type) {
        case SDL_FINGERDOWN:
            return GxTouchPhase::kBegan;
        case SDL_FINGERUP:
            return GxTouchPhase::kEnded;
        default:
            return GxTouchPhase::kMoved;
    }
}

// Mice that the platform makes up from touches would report every finger twice.
bool isLeftMouse(Uint32 which, Uint8 button) {
    return which != SDL_TOUCH_MOUSEID && button == SDL_BUTTON_LEFT;
}

void handleWindowEvent(GxRunLoop& loop, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            loop.enterBackground();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            loop.enterForeground();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Before the director runs there is nothing to draw yet; the first tick draws the new size.
            if (EAGLView* view = EAGLView::sharedEGLView(); view && loop.displayLinkCount() > 0) {
                view->layoutSubviews();
            }
            break;
        default:
            break;
    }
}

void handleKey(const SDL_KeyboardEvent& event) {
    EAGLView* view = EAGLView::sharedEGLView();
    if (!view) {
        return;
    }
    switch (event.keysym.sym) {
        case SDLK_BACKSPACE:
            view->handleBackspaceKey();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            view->handleReturnKey();
            break;
        default:
            break;
    }
}

void handleInputEvent(const SDL_Event& event) {
    EAGLView* view = EAGLView::sharedEGLView();
    if (!view) {
        return;
    }
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            view->handleFinger(fingerPhase(event.type), event.tfinger.fingerId, event.tfinger.x,
                               event.tfinger.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (isLeftMouse(event.button.which, event.button.button)) {
                view->handleMouse(
                    event.type == SDL_MOUSEBUTTONDOWN ? GxTouchPhase::kBegan : GxTouchPhase::kEnded,
                    static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK)) {
                view->handleMouse(GxTouchPhase::kMoved, static_cast<float>(event.motion.x),
                                  static_cast<float>(event.motion.y));
            }
            break;
        case SDL_TEXTINPUT:
            view->insertText(event.text.text);
            break;
        case SDL_TEXTEDITING:
            view->setMarkedText(event.edit.text);
            break;
        case SDL_KEYDOWN:
            handleKey(event.key);
            break;
        default:
            break;
    }
}

}  // namespace

GxRunLoop* GxRunLoop::mainRunLoop() {
    static GxRunLoop* const loop = new GxRunLoop();
    return loop;
}

GxRunLoop::~GxRunLoop() {
    const std::vector<std::shared_ptr<GxDisplayLink>> links = std::move(m_displayLinks);
    m_displayLinks.clear();
    for (const std::shared_ptr<GxDisplayLink>& link : links) {
        link->invalidate();
    }
}

void GxRunLoop::setClock(GxClock* clock) {
    m_clock = clock;
    m_nextRefresh = 0.0;
}

void GxRunLoop::runOnce() {
    GxClock* clock = m_clock ? m_clock : GxClock::systemClock();
    const double before = gxTimevalToSeconds(clock->now());
    if (m_nextRefresh == 0.0) {
        // The first pass has no earlier refresh to keep pace with: the first frame is drawn at once.
        m_nextRefresh = before;
    } else if (m_nextRefresh - before > kMaxWaitSeconds) {
        m_nextRefresh = before + kRefreshSeconds;
    }
    clock->sleepUntil(gxTimevalFromSeconds(m_nextRefresh));
    const double now = gxTimevalToSeconds(clock->now());
    // A slow pass misses refreshes, as a late frame misses vertical blanks; the links count them. A clock
    // set forward by years misses more than an int holds, so the count stays a double until it is capped.
    double refreshes = 1.0;
    if (now > m_nextRefresh) {
        refreshes += std::floor((now - m_nextRefresh) / kRefreshSeconds);
    }
    m_nextRefresh += refreshes * kRefreshSeconds;
    pumpEvents();
    fireDisplayLinks(static_cast<int>(std::min(refreshes, static_cast<double>(kMaxRefreshesPerPass))));
}

int GxRunLoop::runApplication(GxPlatformDelegate* delegate) {
    setDelegate(delegate);
    const bool launched = delegate->applicationDidFinishLaunching();
    if (launched) {
        run();
    }
    delegate->applicationWillTerminate();
    setDelegate(nullptr);
    return launched ? 0 : 1;
}

void GxRunLoop::run() {
    while (displayLinkCount() > 0) {
        runOnce();
    }
}

void GxRunLoop::addDisplayLink(std::shared_ptr<GxDisplayLink> displayLink) {
    if (displayLink) {
        m_displayLinks.push_back(std::move(displayLink));
    }
}

void GxRunLoop::removeDisplayLink(GxDisplayLink* displayLink) {
    if (m_firing) {
        // fireDisplayLinks drops invalidated links when the pass is over.
        return;
    }
    m_displayLinks.erase(std::remove_if(m_displayLinks.begin(), m_displayLinks.end(),
                                        [displayLink](const std::shared_ptr<GxDisplayLink>& link) {
                                            return link.get() == displayLink;
                                        }),
                         m_displayLinks.end());
}

std::size_t GxRunLoop::displayLinkCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_displayLinks.begin(), m_displayLinks.end(),
                      [](const std::shared_ptr<GxDisplayLink>& link) { return link->isValid(); }));
}

void GxRunLoop::fireDisplayLinks(int refreshes) {
    m_firing = true;
    // Links added by a target wait for the next pass; the copy keeps a link alive while its own target
    // invalidates it.
    const std::size_t count = m_displayLinks.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<GxDisplayLink> link = m_displayLinks[i];
        link->refresh(refreshes);
    }
    m_firing = false;
    m_displayLinks.erase(
        std::remove_if(m_displayLinks.begin(), m_displayLinks.end(),
                       [](const std::shared_ptr<GxDisplayLink>& link) { return !link->isValid(); }),
        m_displayLinks.end());
}

void GxRunLoop::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                quit();
                break;
            case SDL_APP_LOWMEMORY:
                receiveMemoryWarning();
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(*this, event.window);
                break;
            default:
                handleInputEvent(event);
                break;
        }
    }
}

// Before the launch has started the director, and after it has ended, nobody listens.
void GxRunLoop::enterBackground() {
    if (m_inBackground || displayLinkCount() == 0) {
        return;
    }
    m_inBackground = true;
    if (m_delegate) {
        m_delegate->applicationDidEnterBackground();
    } else {
        GxApplication::sharedApplication()->applicationDidEnterBackground();
    }
}

void GxRunLoop::enterForeground() {
    if (!m_inBackground || displayLinkCount() == 0) {
        return;
    }
    m_inBackground = false;
    if (m_delegate) {
        m_delegate->applicationWillEnterForeground();
    } else {
        GxApplication::sharedApplication()->applicationWillEnterForeground();
    }
}

void GxRunLoop::receiveMemoryWarning() {
    if (displayLinkCount() == 0) {
        return;
    }
    if (m_delegate) {
        m_delegate->applicationDidReceiveMemoryWarning();
    } else {
        GxDirector::sharedDirector()->purgeCachedData();
    }
}

void GxRunLoop::quit() {
    // Without a display link no director runs, and run has nothing left to wait for.
    if (displayLinkCount() > 0) {
        GxDirector::sharedDirector()->end();
    }
}

void GxRunLoop::postQuitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace gx
