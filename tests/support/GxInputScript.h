#pragma once

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/base/GxGeometry.h"
#include "engine/platform/GxEGLViewProtocol.h"
#include "tests/support/GxPollUntil.h"

namespace gx::test {

// A player's part in a walk through the whole game: taps and waits, played in order, one refresh per
// frame. Touches are pushed onto SDL's event queue as the window system would deliver a finger, so they
// reach the game through the run loop, the platform view and the GL view, on the frames the script
// chooses. Points are design points in GL coordinates (origin bottom left), as the game's layouts give
// them.
class GxInputScript {
public:
    // Runs n display refreshes of the game.
    using Refresh = std::function<void(int n)>;

    // Lets frames pass.
    GxInputScript& wait(int frames) {
        m_steps.push_back({"", [frames](const Refresh& refresh) {
                               refresh(frames);
                               return true;
                           }});
        return *this;
    }

    // Refreshes until done holds: the game waits on its server and its loading threads in real time. A
    // wait that outlasts its bound fails the script, named by what.
    GxInputScript& waitFor(std::string what, std::function<bool()> done,
                           std::chrono::steady_clock::duration bound = std::chrono::seconds(30)) {
        m_steps.push_back({std::move(what), [done = std::move(done), bound](const Refresh& refresh) {
                               return gxPollUntil(
                                   done, [&refresh] { refresh(1); }, bound);
                           }});
        return *this;
    }

    // A finger down on point for `hold` frames, then up where it went down.
    GxInputScript& tap(GxPoint point, int hold = 2) {
        m_steps.push_back({"", [point, hold](const Refresh& refresh) {
                               pushFinger(SDL_FINGERDOWN, point);
                               refresh(hold);
                               pushFinger(SDL_FINGERUP, point);
                               refresh(1);
                               return true;
                           }});
        return *this;
    }

    // A finger down on point that stays there, then `frames` frames: what the game shows while a finger
    // rests on something (release lifts it).
    GxInputScript& press(GxPoint point, int frames = 2) {
        m_steps.push_back({"", [point, frames](const Refresh& refresh) {
                               pushFinger(SDL_FINGERDOWN, point);
                               refresh(frames);
                               return true;
                           }});
        return *this;
    }

    // A finger down on from, moved to to in `moves` equal steps of one frame each, then lifted there and
    // one frame: a swipe that scrolls what lies under it.
    GxInputScript& drag(GxPoint from, GxPoint to, int moves = 10) {
        m_steps.push_back({"", [from, to, moves](const Refresh& refresh) {
                               pushFinger(SDL_FINGERDOWN, from);
                               refresh(1);
                               for (int k = 1; k <= moves; ++k) {
                                   const float share = static_cast<float>(k) / static_cast<float>(moves);
                                   pushFinger(SDL_FINGERMOTION, GxPoint(from.x + (to.x - from.x) * share,
                                                                        from.y + (to.y - from.y) * share));
                                   refresh(1);
                               }
                               pushFinger(SDL_FINGERUP, to);
                               refresh(1);
                               return true;
                           }});
        return *this;
    }

    // The finger pressed lifts at point, then one frame.
    GxInputScript& release(GxPoint point) {
        m_steps.push_back({"", [point](const Refresh& refresh) {
                               pushFinger(SDL_FINGERUP, point);
                               refresh(1);
                               return true;
                           }});
        return *this;
    }

    // Text typed on the keyboard, as the input method delivers it: in pieces that fit SDL's text event,
    // never splitting a character's bytes; then one frame.
    GxInputScript& type(std::string text) {
        m_steps.push_back({"", [text = std::move(text)](const Refresh& refresh) {
                               constexpr size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
                               for (size_t start = 0; start < text.size();) {
                                   size_t end = std::min(text.size(), start + kRoom);
                                   // Back to the start of a character: continuation bytes are 10xxxxxx.
                                   while (end < text.size() && end > start &&
                                          (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
                                       --end;
                                   }
                                   SDL_Event event{};
                                   event.type = SDL_TEXTINPUT;
                                   event.text.timestamp = SDL_GetTicks();
                                   text.copy(event.text.text, end - start, start);
                                   SDL_PushEvent(&event);
                                   start = end;
                               }
                               refresh(1);
                               return true;
                           }});
        return *this;
    }

    // A key pressed and let go (the return key ends an edit), then one frame.
    GxInputScript& key(SDL_Keycode code) {
        m_steps.push_back({"", [code](const Refresh& refresh) {
                               for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                                   SDL_Event event{};
                                   event.type = type;
                                   event.key.timestamp = SDL_GetTicks();
                                   event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                                   event.key.keysym.sym = code;
                                   SDL_PushEvent(&event);
                               }
                               refresh(1);
                               return true;
                           }});
        return *this;
    }

    // Runs check at this point of the script (what the game shows meanwhile); a check that answers false
    // fails the script, named by what.
    GxInputScript& check(std::string what, std::function<bool()> holds) {
        m_steps.push_back({std::move(what), [holds = std::move(holds)](const Refresh&) { return holds(); }});
        return *this;
    }

    // Plays the steps through refresh (n display refreshes of the game). False at the first wait whose
    // bound passed; failure() names it.
    bool play(const Refresh& refresh) {
        for (const Step& step : m_steps) {
            if (!step.run(refresh)) {
                m_failure = "gave up waiting for " + step.what;
                return false;
            }
        }
        return true;
    }
    const std::string& failure() const { return m_failure; }

private:
    struct Step {
        std::string what;
        std::function<bool(const Refresh&)> run;
    };

    // SDL gives finger positions as shares of the window; the GL view maps design points to the window's
    // pixels through its viewport and scale.
    static void pushFinger(Uint32 type, GxPoint point) {
        const GxEGLViewProtocol* view = GxDirector::sharedDirector()->getOpenGLView();
        const GxRect& viewport = view->getViewPortRect();
        const GxSize& frame = view->getFrameSize();
        const float fromTop = view->getDesignResolutionSize().height - point.y;
        SDL_Event event{};
        event.type = type;
        event.tfinger.timestamp = SDL_GetTicks();
        event.tfinger.touchId = kTouchDevice;
        event.tfinger.fingerId = kFinger;
        event.tfinger.x = (viewport.origin.x + point.x * view->getScaleX()) / frame.width;
        event.tfinger.y = (viewport.origin.y + fromTop * view->getScaleY()) / frame.height;
        event.tfinger.pressure = 1.0f;
        SDL_PushEvent(&event);
    }

    static constexpr SDL_TouchID kTouchDevice = 1;
    static constexpr SDL_FingerID kFinger = 1;

    std::vector<Step> m_steps;
    std::string m_failure;
};

}  // namespace gx::test
